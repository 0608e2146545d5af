/*
 * Checks the functions that turn resource scripts and binary forms into generated source, feeding
 * them short in-memory texts. String tables become entries or an error with file and line, line
 * ends are unified, and a form stream yields its root class name. GenerateSource is tested for its
 * rule on duplicates alone. Bad input is expected as rc::ScriptError throughout.
 */
#include <gtest/gtest.h>

#include <string>

#include "ResourceScript.h"

namespace {

using namespace std::string_literals;

TEST(StringTable, EntriesEscapesAndComments) {
  const auto entries = rc::ParseStringTable(
      "# heading\n"
      "\n"
      "65520 \"Resource for %s is not found.\"\n"
      "  7\t\"a\\tb\\n\\\\ \\\"q\\\" \\x41\\102\\0end\"  # trailing\r\n"
      "8 \"# kept\"",
      "strings.rc");
  // Five lines give three entries, as the heading and the blank line produce none.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Identifier, 65520u);
  EXPECT_EQ(entries[0].Text, "Resource for %s is not found.");
  EXPECT_EQ(entries[1].Identifier, 7u);
  // \x41 is hexadecimal and \102 octal, giving A and B. The text holds a NUL, so the s suffix is
  // needed; a plain literal would be compared only up to it.
  EXPECT_EQ(entries[1].Text, "a\tb\n\\ \"q\" AB\0end"s);
  EXPECT_EQ(entries[2].Text, "# kept");
}

TEST(StringTable, BadLinesNameFileAndLine) {
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"1 \"ok\"\n\"no id\"", "strings.rc:2: string identifier expected"},
      {"1 unquoted", "strings.rc:1: '\"' expected"},
      {"1 \"open", "strings.rc:1: unterminated string"},
      {"1 \"a\" extra", "strings.rc:1: end of line expected after the string"},
      {"1 \"\\q\"", "strings.rc:1: unknown escape \\q"},
      {"99999999999 \"x\"", "strings.rc:1: string identifier out of range"},
  };
  for (const auto& c : cases) {
    try {
      rc::ParseStringTable(c.Text, "strings.rc");
      ADD_FAILURE() << c.Text;
    } catch (const rc::ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
}

TEST(LineEnds, BecomeCarriageReturnLineFeed) {
  // LF, CRLF and a lone CR each become one CRLF; an existing pair is not doubled, and the two
  // final LFs stay two line ends.
  EXPECT_EQ(rc::NormalizeLineEnds("a\nb\r\nc\rd\n\n"), "a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(rc::NormalizeLineEnds("no end"), "no end");
}

// After TPF0 may come a prefix byte whose low bits add up: 1 inherited, 2 child position, 4
// inline, so F6 is inline with a position. The position starts with a type byte, 02, 03 or 04 for
// one, two or four bytes. Then follows the class name behind its length, which is returned in
// upper case.
TEST(FormClassName, ReadsTheRootObjectPastItsPrefix) {
  const struct {
    std::string Stream;
    const char* Expected;
  } cases[] = {
      {"TPF0\x0ATQzWDialog\x09QzWDialog\0\0"s, "TQZWDIALOG"},
      {"TPF0\xF1\x06TMyBox\x05MyBox1"s, "TMYBOX"},                     // inherited
      {"TPF0\xF2\x02\x03\x06TMyBox\x05MyBox1"s, "TMYBOX"},             // child position as Int8
      {"TPF0\xF6\x04\x01\x02\x03\x04\x06TMyBox\x00"s, "TMYBOX"},       // inline, position as Int32
      {"TPF0\xF3\x03\x01\x02\x06TMyBox\x00"s, "TMYBOX"},               // inherited, position as Int16
  };
  for (const auto& c : cases) EXPECT_EQ(rc::FormClassName(c.Stream, "f.bin"), c.Expected);
}

TEST(FormClassName, RefusesWhatIsNoBinaryForm) {
  // Among these, a length of 6 is followed by three characters, F2 promises a position but a name
  // follows, and T-1 has the right length but is no identifier.
  for (const std::string& stream : {"object Box1: TBox"s, "TPF"s, "TPF0"s, "TPF0\x06TMy"s, "TPF0\xF2\x06TMyBox"s,
                                    "TPF0\x00"s, "TPF0\x03T-1"s}) {
    EXPECT_THROW(rc::FormClassName(stream, "f.bin"), rc::ScriptError) << stream;
  }
}

TEST(GenerateSource, RefusesDuplicates) {
  rc::Resource first, second;
  first.Type = second.Type = rc::Kind::String;
  first.Identifier = second.Identifier = 5;
  EXPECT_THROW(rc::GenerateSource({first, second}, "p"), rc::ScriptError);
  first.Type = second.Type = rc::Kind::Icon;
  first.Name = second.Name = "ICON";
  EXPECT_THROW(rc::GenerateSource({first, second}, "p"), rc::ScriptError);
  // Name and identifier are still equal here, so the type alone keeps the two resources apart.
  second.Type = rc::Kind::Bitmap;  // same name, other type
  EXPECT_NO_THROW(rc::GenerateSource({first, second}, "p"));
}

}  // namespace
