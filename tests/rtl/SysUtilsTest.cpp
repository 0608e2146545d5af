/*
 * Runs the string helpers over tables of inputs and expected results: FormatV, StringReplace,
 * AnsiCompareText and SameText. The loops stream the input into failure messages where the table
 * row would otherwise be hard to find.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SysUtils.h"

namespace {

struct FormatCase {
  const char* Format;
  std::vector<TVarRec> Args;
  const char* Expected;
};

TEST(Format, Directives) {
  // An index also moves the position for what follows: in "%1:s %s %0:s" the plain %s takes
  // argument 2, giving b c a. Ties round to the even digit, so 2.25 gives 2.2 and -1234.5 gives
  // -1,234. For %e the precision counts all digits, so %.3e shows two decimals.
  const FormatCase cases[] = {
      {"Class %s not found", {"TMyBox"}, "Class TMyBox not found"},
      {"%d|%5d|%-5d|%.3d", {-7, 42, 42, 5}, "-7|   42|42   |005"},
      {"%d %d", {INT64_MIN, INT64_MAX}, "-9223372036854775808 9223372036854775807"},
      {"%x %.4x %u", {255, 10, -1}, "FF 000A 4294967295"},
      {"%1:s %s %0:s", {"a", "b", "c"}, "b c a"},
      {"%6s|%-6s|%.2s", {"abc", "abc", "abc"}, "   abc|abc   |ab"},
      {"100%% %S", {"done"}, "100% done"},
      {"%f %.1f %.0f", {3.14159, 2.25, 7}, "3.14 2.2 7"},
      {"%n %.0n %n", {1234567.891, -1234.5, 999.0}, "1,234,567.89 -1,234 999.00"},
      {"%e|%.3e|%e", {1234.5, -0.000123, 0}, "1.23450000000000E+003|-1.23E-004|0.00000000000000E+000"},
      {"%g|%.3g", {0.5, 2.0 / 3}, "0.5|0.667"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatV(c.Format, c.Args), c.Expected) << c.Format;
}

TEST(Format, BadDirectivesRaiseConvertError) {
  // Covers a wrong argument type in both directions, too few arguments, a percent sign at the end,
  // an index past the arguments and an unknown letter.
  const FormatCase cases[] = {
      {"%d", {"text"}, ""}, {"%s", {5}, ""}, {"%s %s", {"one"}, ""}, {"50%", {}, ""}, {"%3:s", {"a"}, ""}, {"%q", {1}, ""},
  };
  for (const FormatCase& c : cases) EXPECT_THROW(FormatV(c.Format, c.Args), EConvertError) << c.Format;
}

// With no flags only the first match changes, so a-b-c becomes a+b-c. In "aaaa" the matches at 0
// and 2 each become a, giving aa; a rescan would shrink it further.
TEST(StringReplace, Flags) {
  struct Case {
    const char *Text, *Old, *New;
    unsigned Flags;
    const char* Expected;
  } cases[] = {
      {"a-b-c", "-", "+", 0, "a+b-c"},
      {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
      {"Box BOX box", "box", "Panel", rfReplaceAll | rfIgnoreCase, "Panel Panel Panel"},
      {"Box BOX box", "box", "Panel", rfReplaceAll, "Box BOX Panel"},
      {"aaaa", "aa", "a", rfReplaceAll, "aa"},  // no rescan of replaced text
      {"%ClassName% = class(%Ancestor%)", "%ClassName%", "TBox1", rfReplaceAll, "TBox1 = class(%Ancestor%)"},
      {"unchanged", "", "x", rfReplaceAll, "unchanged"},
      {"", "a", "b", rfReplaceAll, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StringReplace(c.Text, c.Old, c.New, c.Flags), c.Expected) << c.Text;
}

TEST(CompareText, IgnoresCaseAndOrdersByLength) {
  struct Case {
    const char *A, *B;
    int Sign;
  } cases[] = {
      {"TBox", "tbox", 0}, {"TBox", "TBoxes", -1}, {"TFrame", "tform", 1}, {"", "", 0}, {"a", "", 1}, {"ABC", "abd", -1},
  };
  // Reduces a result to -1, 0 or 1, as the tests rely on its sign and not on its size.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(AnsiCompareText(c.A, c.B)), c.Sign) << c.A << " vs " << c.B;
    // Swapping the arguments must flip the sign, which a sort with this comparison depends on.
    EXPECT_EQ(sign(AnsiCompareText(c.B, c.A)), -c.Sign) << c.B << " vs " << c.A;
    EXPECT_EQ(SameText(c.A, c.B), c.Sign == 0);
  }
}

}  // namespace
