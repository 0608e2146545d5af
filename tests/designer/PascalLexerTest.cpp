// The unit's tokens: every byte in one, and each the kind the compiler
// sees it as.
#include <gtest/gtest.h>

#include "PascalLexer.h"

namespace {

using K = TPascalTokenKind;

// Each token must start where the one before it ended, and the last must end with the text, so no
// byte is skipped or shared. The cases sit where tokens are easily cut wrongly: '#13#10' and the
// quoted text after it form one string, "1..$FF" is a number, a symbol and a number, and "\r\n" is
// a single line end. An open string stops at the end of its line, while an open comment runs to
// the end of the text.
TEST(PascalLexer, CutsEveryByteIntoTokensOfTheirKind) {
  const struct {
    const char* Text;
    std::vector<K> Kinds;
  } cases[] = {
      {"Name := 'it''s' + #13#10'x';", {K::Word, K::Space, K::Symbol, K::Space, K::String, K::Space, K::Symbol,
                                         K::Space, K::String, K::Symbol}},
      {"{ a } (* b *) // c\r\nend.", {K::Comment, K::Space, K::Comment, K::Space, K::Comment, K::LineEnd, K::Word,
                                      K::Symbol}},
      {"{$IFDEF X}(*$R *.dfm*){$ENDIF}\n", {K::Directive, K::Directive, K::Directive, K::LineEnd}},
      {"x[1..$FF] := 1.5e3;\r", {K::Word, K::Symbol, K::Number, K::Symbol, K::Number, K::Symbol, K::Space,
                                 K::Symbol, K::Space, K::Number, K::Symbol, K::LineEnd}},
      {"'open\n{ open", {K::String, K::LineEnd, K::Comment}},
      {"&begin <> (x)", {K::Word, K::Space, K::Symbol, K::Space, K::Symbol, K::Word, K::Symbol}},
  };
  for (const auto& c : cases) {
    const std::string_view text = c.Text;
    const std::vector<TPascalToken> tokens = PascalTokens(text);
    std::vector<K> kinds;
    std::size_t at = 0;
    for (const TPascalToken& t : tokens) {
      EXPECT_EQ(t.Offset, at) << c.Text;
      at = t.End();
      kinds.push_back(t.Kind);
    }
    EXPECT_EQ(at, text.size()) << c.Text;
    EXPECT_EQ(kinds, c.Kinds) << c.Text;
  }
}

}  // namespace
