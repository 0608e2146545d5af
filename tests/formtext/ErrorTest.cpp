// Malformed text and corrupt or hostile binary streams end in the
// platform's exception with a message that says what is wrong, never in a
// crash, a hang or a runaway allocation.
#include <gtest/gtest.h>

#include <random>

#include "Classes.h"
#include "ObjectText.h"
#include "Support.h"

using namespace formtext;
using namespace formtext::bin;

namespace {

// Feeds broken layouts to both converters and compares the exception's message with the expected
// one. Text faults have to surface as EParserError, with the line, and stream faults as
// EReadError. Tables cover single faults; further tests go to the limits on name length and
// nesting, cut streams at each length, and damage valid input at random. Damaged input that still
// converts must survive a round trip.
template <class E, class F>
std::string MessageOf(F convert) {
  try {
    // An exception of another type is not caught here; it leaves the function and fails the test.
    convert();
  } catch (const E& e) {
    return e.Message();
  }
  // Equals no expected message, so a conversion that wrongly succeeds shows up as a plain
  // mismatch.
  return "<no exception>";
}

struct TTextCase {
  const char* Text;
  const char* Message;
};

std::string Body(const char* lines) { return std::string("object F: TF\n") + lines + "end\n"; }

TEST(MalformedText, RaisesParserErrorNamingTheFaultAndLine) {
  const TTextCase cases[] = {
      {"", "'object' expected on line 1"},
      {"obj F: T end", "'object' expected on line 1"},
      {"object : T\nend\n", "Identifier expected on line 1"},
      {"object F.G: T\nend\n", "Identifier expected on line 1"},
      {"object F: T.U\nend\n", "Identifier expected on line 1"},
      {"object F: T [1.5]\nend\n", "Number expected on line 1"},
      {"object F: T [1\nend\n", "']' expected on line 2"},
      {"object F: T\n  P = 1\n", "'end' expected on line 3"},
      {"object F: T\n  object G: U end\n  P = 1\nend\n", "'end' expected on line 3"},
      {"object F: T\nend\ngarbage\n", "Text after the end of the layout on line 3"},
      {"object F: T\n  P 1\nend\n", "'=' expected on line 2"},
      {"object F: T\n  P. = 1\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  1P = 1\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  inherited.Tag = 1\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  End.Tag = 1\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  P = )\nend\n", "Invalid property value on line 2"},
      {"object F: T\n  P = +5\nend\n", "Invalid property value on line 2"},
      {"object F: T\n  P = .5\nend\n", "Invalid property value on line 2"},
      {"object F: T\n  P = 'abc\nend\n", "Unterminated string on line 2"},
      {"object F: T\n  P = 'abc", "Unterminated string on line 2"},
      {"object F: T\n  P = 'a' +\nend\n", "String expected on line 3"},
      {"object F: T\n  P = 'a' + b\nend\n", "String expected on line 2"},
      {"object F: T\n  P = 'a'#\nend\n", "Number expected on line 2"},
      {"object F: T\n  P = #65536\nend\n", "Number out of range on line 2"},
      {"object F: T\n  P = 18446744073709551616\nend\n", "Number out of range on line 2"},
      {"object F: T\n  P = -9223372036854775809\nend\n", "Number out of range on line 2"},
      {"object F: T\n  P = $\nend\n", "Number expected on line 2"},
      {"object F: T\n  P = $10000000000000000\nend\n", "Number out of range on line 2"},
      {"object F: T\n  P = 1.5E\nend\n", "Number expected on line 2"},
      {"object F: T\n  P = 5e\nend\n", "Number expected on line 2"},
      {"object F: T\n  P = 1E5000\nend\n", "Number out of range on line 2"},
      {"object F: T\n  P = [a,]\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  P = [a b]\nend\n", "']' expected on line 2"},
      {"object F: T\n  P = [a.b]\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  P = [1]\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  P = (1, 2)\nend\n", "Invalid property value on line 2"},
      {"object F: T\n  P = (1\n", "Invalid property value on line 3"},
      {"object F: T\n  P = <obj end>\nend\n", "'item' expected on line 2"},
      {"object F: T\n  P = <item>\nend\n", "Identifier expected on line 2"},
      {"object F: T\n  P = <item end\n", "'item' expected on line 3"},
      {"object F: T\n  P = <item [x] end>\nend\n", "Number expected on line 2"},
      {"object F: T\n  P = {0}\nend\n", "Invalid binary value on line 2"},
      {"object F: T\n  P = {0g}\nend\n", "Invalid binary value on line 2"},
      {"object F: T\n  P = {\n    0102\n", "Invalid binary value on line 4"},
      {"object F: T\r\n  P = 1\r\n  Q = @\r\nend\r\n", "Invalid property value on line 3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf<EParserError>([&] { ObjectTextToBinary(c.Text); }), c.Message) << c.Text;
}

TEST(MalformedText, NamesLongerThanAShortStringAreRefused) {
  // A short string has one byte for its length, so 255 is the most it can hold and 256 the first
  // length refused.
  std::string name(256, 'N');
  EXPECT_EQ(MessageOf<EParserError>([&] { ObjectTextToBinary("object " + name + ": T\nend\n"); }),
            "Name too long on line 1");
  // The same limit holds for an identifier used as a value, here on the line behind the header.
  EXPECT_EQ(MessageOf<EParserError>([&] { ObjectTextToBinary(Body(("  P = " + name + "\n").c_str())); }),
            "Name too long on line 2");
  // 255 is still a short string.
  EXPECT_NO_THROW(ObjectTextToBinary(Body(("  " + name.substr(1) + " = 1\n").c_str())));
}

TEST(MalformedText, DeepNestingIsRefusedNotFollowed) {
  // None of the three texts is ever closed, so each would be malformed at its end as well.
  // Expecting the nesting message shows that the parser stops at the limit instead of running on
  // to the end.
  std::string objects;
  for (int i = 0; i < 300; ++i) objects += "object C: T\n";
  // A parser that recursed once for each of these 100000 brackets without a limit could exhaust
  // the stack.
  std::string lists = Body(("  P = " + std::string(100000, '(')).c_str());
  std::string items = "object F: T\n  P = ";
  for (int i = 0; i < 300; ++i) items += "<item P = ";
  for (const std::string& text : {objects, lists, items})
    EXPECT_NE(MessageOf<EParserError>([&] { ObjectTextToBinary(text); }).find("Nesting too deep"), std::string::npos);
  // Moderate depth is fine.
  std::string fine = std::string(60, '(') + std::string(60, ')');
  EXPECT_NO_THROW(ObjectTextToBinary(Body(("  P = " + fine + "\n").c_str())));
}

// Objects nested `depth` deep, as the writer writes them.
std::string NestedObjects(int depth) {
  std::string text;
  // The result is compared with the writer's output, so the indent has to be exact: depth 2 gives
  // "object C0: T", "  object C1: T", "  end", "end".
  for (int i = 0; i < depth; ++i) text += std::string(std::size_t(2 * i), ' ') + "object C" + std::to_string(i) + ": T\n";
  // Counts from depth - 1 down to 0, closing the innermost object first.
  for (int i = depth; i-- > 0;) text += std::string(std::size_t(2 * i), ' ') + "end\n";
  return text;
}

// Both forms nest as deep as each other: 200 levels go there and back, and
// where the text form stops, the binary form stops too.
TEST(MalformedText, BothFormsShareOneNestingLimitBeyond200) {
  const std::string deep = NestedObjects(200);
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(deep)), deep);
  int depth = 200;
  std::string binary;
  // Searches for the deepest text that still converts. Each round tries depth + 1; when that is
  // refused the break skips the increment, so `depth` and `binary` both stay at the last level
  // accepted. The first round tries 201, and it has to succeed, or `binary` would still be empty
  // below.
  for (;; ++depth) {
    try {
      // When the conversion throws, the assignment does not take place and the previous stream is
      // kept.
      binary = ObjectTextToBinary(NestedObjects(depth + 1));
    } catch (const EParserError& e) {
      EXPECT_NE(e.Message().find("Nesting too deep"), std::string::npos);
      break;
    }
    // Ends the search if the converter has no limit at all.
    ASSERT_LT(depth, 100000);
  }
  EXPECT_EQ(ObjectBinaryToText(binary), NestedObjects(depth));
  // Builds a stream one level deeper without the text parser: the signature, a new root T named X,
  // a zero for its empty property list, the old root as its child, and a zero that closes the
  // child list.
  EXPECT_EQ(MessageOf<EReadError>([&] { ObjectBinaryToText(binary.substr(0, 4) + Short("T") + Short("X") + '\0' +
                                                          binary.substr(4) + '\0'); }),
            "Nesting too deep");
}

struct TBinaryCase {
  const char* Name;
  // A std::string and not a C string, because the streams contain zero bytes.
  std::string Binary;
  const char* Message;
};

TEST(CorruptBinary, RaisesReadErrorNamingTheFault) {
  // The largest 32-bit count; a reader that allocated before checking what is left of the stream
  // would ask for gigabytes.
  const std::string huge = Le(0xFFFFFFFF, 4);
  // A component T named F takes 10 bytes with its signature: 4, 2 for each short string, and two
  // closing zeros; cutting at 9 drops the zero that ends the children. The overflow case claims
  // 0x80000000 wide characters, which is 2^32 bytes and would wrap to 0 in 32 bits. The names are
  // refused because the text form could not carry them: a property called `end` would close its
  // object when read back.
  const TBinaryCase cases[] = {
      {"empty", "", "Invalid stream format"},
      {"signature", "TPF1" + Component("T", "F", {}), "Invalid stream format"},
      {"short signature", "TP", "Invalid stream format"},
      {"signature only", "TPF0", "Stream read error"},
      {"trailing byte", Form(Component("T", "F", {})) + "x", "Invalid stream format"},
      {"no end of children", Form(Component("T", "F", {})).substr(0, 9), "Stream read error"},
      {"value kind 22", OneValue(Hex("16")), "Invalid property type: 22"},
      {"value kind 255", OneValue(Hex("FF")), "Invalid property type: 255"},
      {"null as a value", OneValue(Hex("00")), "Invalid property type: 0"},
      {"binary past the end", OneValue(Hex("0A") + huge), "Stream read error"},
      {"long string past the end", OneValue(Hex("0C") + Le(5, 4) + "abc"), "Stream read error"},
      {"wide string count overflow", OneValue(Hex("12") + Le(0x80000000, 4) + "ab"), "Stream read error"},
      {"wide string past the end", OneValue(Hex("12") + huge), "Stream read error"},
      {"UTF-8 string past the end", OneValue(Hex("14") + huge), "Stream read error"},
      {"short string past the end", OneValue(Hex("06 09") + "abc"), "Stream read error"},
      {"truncated extended", OneValue(Hex("05 00 00")), "Stream read error"},
      {"NaN", OneValue(Hex("05 00 00 00 00 00 00 00 C0 FF 7F")), "Invalid property value"},
      {"infinity", OneValue(Hex("05 00 00 00 00 00 00 00 80 FF FF")), "Invalid property value"},
      {"child position not an integer", Form(Component("T", "F", {}, "", Hex("F2 06 01 31"))),
       "Invalid stream format"},
      {"collection item without list", OneValue(Hex("0E 02 01 02")), "Invalid stream format"},
      {"empty class name", Form(Component("", "F", {})), "Invalid stream format"},
      {"component name with a blank", Form(Component("T", "a b", {})), "Invalid stream format"},
      {"property name not an identifier", Form(Component("T", "F", {Prop("1a", Hex("02 01"))})),
       "Invalid stream format"},
      {"property name that ends an object", Form(Component("T", "F", {Prop("end", Hex("02 01"))})),
       "Invalid stream format"},
      {"property name that opens an object", Form(Component("T", "F", {Prop("Object.X", Hex("02 01"))})),
       "Invalid stream format"},
      {"identifier with a blank", OneValue(Hex("07 03") + "a b"), "Invalid stream format"},
      {"set element with a dot", OneValue(Hex("0B 03") + "a.b" + Hex("00")), "Invalid stream format"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageOf<EReadError>([&] { ObjectBinaryToText(c.Binary); }), c.Message) << c.Name;
}

TEST(CorruptBinary, DeepNestingIsRefusedNotFollowed) {
  std::string components = "TPF0";
  // Each component has an empty property list and no closing zero, so the next becomes its child.
  for (int i = 0; i < 300; ++i) components += Short("T") + Short("C") + '\0';
  // Each byte 01 opens a list inside the one before it.
  std::string lists = Form(Short("TF") + Short("F") + Short("P") + std::string(100000, '\x01'));
  for (const std::string& binary : {components, lists})
    EXPECT_EQ(MessageOf<EReadError>([&] { ObjectBinaryToText(binary); }), "Nesting too deep");
}

TEST(CorruptBinary, EveryTruncationRaisesReadError) {
  for (const std::string& binary : {ObjectTextToBinary(Fixture("values")), ObjectTextToBinary(Fixture("structure"))}) {
    // The full stream has to convert first, so that a failure below can only come from the cut.
    ASSERT_NO_THROW(ObjectBinaryToText(binary));
    // Only the exception type is checked, as the message depends on the cut: within the signature
    // it is "Invalid stream format", directly behind it "Stream read error".
    for (std::size_t n = 0; n < binary.size(); ++n)
      EXPECT_THROW(ObjectBinaryToText(std::string_view(binary).substr(0, n)), EReadError) << "cut at " << n;
  }
}

// Damaged bytes either are refused with EReadError or give text that reads
// back into a stream that gives the same text again.
TEST(CorruptBinary, DamagedStreamsAreRefusedOrGiveReadableText) {
  std::string original = ObjectTextToBinary(Fixture("values"));
  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(17);
  int converted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string binary = original;
    // Overwrites one to three bytes; the length stays the same, so this complements the truncation
    // test.
    for (int n = 1 + int(random() % 3); n > 0; --n) binary[random() % binary.size()] = char(random());
    std::string text;
    try {
      text = ObjectBinaryToText(binary);
    } catch (const EReadError&) {
      continue;
    }
    ++converted;
    // Outside the try on purpose: text the converter wrote has to be readable, and a parser error
    // here fails the test.
    std::string again = ObjectTextToBinary(text);
    // Texts are compared and not streams, since a damaged stream may encode a value differently
    // from the way the text parser does.
    ASSERT_EQ(ObjectBinaryToText(again), text);
  }
  // If every round were refused, the loop would have checked nothing and still passed.
  EXPECT_GT(converted, 0);
}

TEST(MalformedText, DamagedTextIsRefusedOrReadsBackUnchanged) {
  std::string original = Fixture("values");
  std::mt19937 random(23);
  // Mostly characters with a meaning in the syntax, so that damage hits the parser's decisions
  // more often than random bytes would.
  static constexpr char Alphabet[] = "'#+-$.,:=()[]<>{}0aE \n";
  for (int round = 0; round < 3000; ++round) {
    std::string text = original;
    // sizeof counts the closing zero of the literal; subtracting 1 keeps it from being picked.
    for (int n = 1 + int(random() % 3); n > 0; --n) text[random() % text.size()] = Alphabet[random() % (sizeof Alphabet - 1)];
    std::string binary;
    try {
      binary = ObjectTextToBinary(text);
    } catch (const EParserError&) {
      continue;
    }
    // Here the streams are compared, because the damaged text may be laid out in a way the writer
    // would not choose.
    ASSERT_EQ(ObjectTextToBinary(ObjectBinaryToText(binary)), binary) << text;
  }
}

}  // namespace
