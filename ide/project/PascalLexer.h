// PascalLexer: a unit's text cut into tokens that cover every byte, so that
// an edit can work on what the compiler sees (words, symbols, strings) and
// still give back each space, comment, directive and line end untouched.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

enum class TPascalTokenKind : unsigned char {
  Word,       // an identifier or a reserved word: "TBox1", "begin"
  Number,     // 42, $FF, 1.5e3
  String,     // 'it''s', #13#10, and runs of both
  Symbol,     // one character, or := <= >= <> .. (* is never one
  Comment,    // { ... }, (* ... *), // to the line end
  Directive,  // {$IFDEF X}, (*$R *.dfm*)
  Space,      // spaces and tabs
  LineEnd,    // LF, CR LF or a lone CR
};

struct TPascalToken {
  TPascalTokenKind Kind;
  std::size_t Offset;
  std::size_t Length;

  std::size_t End() const { return Offset + Length; }
  // What the compiler reads: no space, line end, comment or directive.
  bool IsCode() const { return Kind <= TPascalTokenKind::Symbol; }
};

// The tokens of `text`, in order, end to end. A comment or string left open
// runs to the end of the text (a string: to its line's end).
std::vector<TPascalToken> PascalTokens(std::string_view text);
