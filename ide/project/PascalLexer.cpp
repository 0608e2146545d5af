/*
 * Cuts Pascal text into tokens in one forward pass. Tokens notes the position, lets Next recognise
 * one token by its first characters and move at_ past it, and records the stretch between. Since
 * each token starts where the last ended, no byte is lost. Next must therefore move at_ on every
 * call, or the loop would not end.
 */
#include "PascalLexer.h"

namespace {

bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

class TScanner {
 public:
  explicit TScanner(std::string_view text) : text_(text) {}

  std::vector<TPascalToken> Tokens() {
    std::vector<TPascalToken> tokens;
    while (at_ < text_.size()) {
      const std::size_t start = at_;
      const TPascalTokenKind kind = Next();
      tokens.push_back({kind, start, at_ - start});
    }
    return tokens;
  }

 private:
  // Gives '\0' past the end, so lookahead needs no bounds checks of its own.
  char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

  void SkipWhile(bool (*test)(char)) {
    while (at_ < text_.size() && test(text_[at_])) ++at_;
  }

  // Past `close`, or to the end of the text when it never comes.
  void SkipPast(std::string_view close) {
    const std::size_t found = text_.find(close, at_);
    at_ = found == std::string_view::npos ? text_.size() : found + close.size();
  }

  TPascalTokenKind Next() {
    const char c = Peek();
    if (c == ' ' || c == '\t') {
      SkipWhile([](char x) { return x == ' ' || x == '\t'; });
      return TPascalTokenKind::Space;
    }
    if (c == '\n' || c == '\r') {
      at_ += c == '\r' && Peek(1) == '\n' ? 2 : 1;
      return TPascalTokenKind::LineEnd;
    }
    if (c == '{') {
      const bool directive = Peek(1) == '$';
      SkipPast("}");
      return directive ? TPascalTokenKind::Directive : TPascalTokenKind::Comment;
    }
    if (c == '(' && Peek(1) == '*') {
      const bool directive = Peek(2) == '$';
      // Steps over the opener first, so that the star in "(*)" is not also taken as part of the
      // closer.
      at_ += 2;
      SkipPast("*)");
      return directive ? TPascalTokenKind::Directive : TPascalTokenKind::Comment;
    }
    if (c == '/' && Peek(1) == '/') {
      SkipWhile([](char x) { return x != '\n' && x != '\r'; });
      return TPascalTokenKind::Comment;
    }
    if (IsWordStart(c) || (c == '&' && IsWordStart(Peek(1)))) {
      ++at_;
      SkipWhile(IsWordChar);
      return TPascalTokenKind::Word;
    }
    if (c == '\'' || c == '#') return String();
    if (IsDigit(c)) {
      SkipWhile(IsDigit);
      // The point needs a digit after it: "1..5" is the number 1, the symbol ".." and the number
      // 5, while "1.5" is one number.
      if (Peek() == '.' && IsDigit(Peek(1))) {
        ++at_;
        SkipWhile(IsDigit);
      }
      if ((Peek() == 'e' || Peek() == 'E') && (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
        // Passes the "e" and the sign or first digit, which the test above has checked: in
        // "1.5e-3" that is "e-", leaving "3" to the loop.
        at_ += 2;
        SkipWhile(IsDigit);
      }
      return TPascalTokenKind::Number;
    }
    if (c == '$' && IsHexDigit(Peek(1))) {
      ++at_;
      SkipWhile(IsHexDigit);
      return TPascalTokenKind::Number;
    }
    const char n = Peek(1);
    const bool pair = (c == ':' && n == '=') || (c == '<' && (n == '=' || n == '>')) || (c == '>' && n == '=') ||
                      (c == '.' && n == '.');
    // Whatever no earlier case took ends here as a symbol, so an unexpected byte still moves the
    // scan on.
    at_ += pair ? 2 : 1;
    return TPascalTokenKind::Symbol;
  }

  // Quoted parts ('' inside one is a quote) and #nn characters, run together.
  TPascalTokenKind String() {
    for (;;) {
      if (Peek() == '\'') {
        ++at_;
        for (;;) {
          const char c = Peek();
          // A NUL byte inside the text also reads as '\0', so only the position tells the real
          // end.
          if (c == '\0' && at_ >= text_.size()) return TPascalTokenKind::String;
          if (c == '\n' || c == '\r') return TPascalTokenKind::String;
          ++at_;
          if (c == '\'') {
            // In 'it''s' the quote after "it" is followed by another, so both are passed and the
            // string goes on; the last quote has none after it and closes the part.
            if (Peek() != '\'') break;
            ++at_;
          }
        }
      } else if (Peek() == '#') {
        ++at_;
        if (Peek() == '$') {
          ++at_;
          SkipWhile(IsHexDigit);
        } else {
          SkipWhile(IsDigit);
        }
      } else {
        return TPascalTokenKind::String;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<TPascalToken> PascalTokens(std::string_view text) { return TScanner(text).Tokens(); }
