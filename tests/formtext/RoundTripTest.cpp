// Binary streams whose values the text form writes in another kind, and the
// forms only this converter reads: what text each gives and what it reads
// back to.
#include <gtest/gtest.h>

#include "ObjectText.h"
#include "Support.h"

using namespace formtext;
using namespace formtext::bin;

namespace {

struct TValueCase {
  const char* Name;
  std::string Binary;     // the value bytes of property P
  std::string Text;       // what follows "P = "
  std::string ReadsBack;  // the value bytes the text converts to
};

std::string Line(const std::string& text) { return "object F: TF\n  P = " + text + "\nend\n"; }

void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Name; }

class ValueKinds : public testing::TestWithParam<TValueCase> {};

TEST_P(ValueKinds, WrittenAndReadBack) {
  const TValueCase& c = GetParam();
  std::string text = ObjectBinaryToText(OneValue(c.Binary));
  EXPECT_EQ(text, Line(c.Text));
  EXPECT_EQ(ObjectTextToBinary(text), OneValue(c.ReadsBack));
  if (HaveReference()) {
    EXPECT_EQ(Reference("txt2bin", text), OneValue(c.ReadsBack)) << "the reference reads it otherwise";
  }
}

const std::string OnePointFive = Hex("05 00 00 00 00 00 00 00 C0 FF 3F");

INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueKinds,
    testing::Values(
        TValueCase{"Single", Hex("0F") + Le(0x3FC00000, 4), " 1.50000000000000000000E+0000", OnePointFive},
        TValueCase{"Double", Hex("15") + Le(0x3FB999999999999A, 8), " 1.00000000000000005551E-0001",
                   Hex("05 00 D0 CC CC CC CC CC CC FB 3F")},
        TValueCase{"Date", Hex("11") + Le(0x3FF8000000000000, 8), " 1.50000000000000000000E+0000", OnePointFive},
        TValueCase{"Currency", Hex("10") + Le(15000, 8), " 1.50000000000000000000E+0000", OnePointFive},
        TValueCase{"NegativeCurrency", Hex("10") + Le(std::uint64_t(-7500), 8), "-7.50000000000000000000E-0001",
                   Hex("05 00 00 00 00 00 00 00 C0 FE BF")},
        TValueCase{"Int32Small", Hex("04") + Le(5, 4), "5", Hex("02 05")},
        TValueCase{"Int64Small", Hex("13") + Le(std::uint64_t(-300), 8), "-300", Hex("03 D4 FE")},
        TValueCase{"LStringShort", Hex("0C") + Le(3, 4) + "abc", "'abc'", Hex("06 03") + "abc"},
        TValueCase{"WStringPlain", Hex("12") + Le(2, 4) + Hex("61 00 27 00"), "'a'''", Hex("06 02") + "a'"},
        TValueCase{"WStringLatin", Hex("12") + Le(2, 4) + Hex("E9 00 0D 00"), "#233#13",
                   Hex("12") + Le(2, 4) + Hex("E9 00 0D 00")},
        TValueCase{"UTF8", Hex("14") + Le(4, 4) + Hex("C3 A9") + "ab", "#233'ab'",
                   Hex("12") + Le(3, 4) + Hex("E9 00 61 00 62 00")},
        TValueCase{"UTF8Supplementary", Hex("14") + Le(5, 4) + "x" + Hex("F0 9F 98 80"), "'x'#55357#56832",
                   Hex("12") + Le(3, 4) + Hex("78 00 3D D8 00 DE")},
        TValueCase{"UTF8Invalid", Hex("14") + Le(4, 4) + Hex("FF C3 28 C0"), "#65533#65533'('#65533",
                   Hex("12") + Le(4, 4) + Hex("FD FF FD FF 28 00 FD FF")},
        TValueCase{"UTF8Empty", Hex("14") + Le(0, 4), "''", Hex("06 00")},
        // Bytes from 128 up stay in the quotes, so the string stays single-byte.
        TValueCase{"SingleByteHigh", Hex("06 04 61 E9 01 FF"), "'a\xE9'#1'\xFF'", Hex("06 04 61 E9 01 FF")},
        TValueCase{"IdentNamedTrue", Hex("07 04") + "True", "True", Hex("09")}),
    [](const testing::TestParamInfo<TValueCase>& info) { return std::string(info.param.Name); });

TEST(Structure, FlagsAndNamesWrittenAndReadBack) {
  struct {
    std::string Binary, Text, ReadsBack;
  } cases[] = {
      // A flags byte without flags says nothing.
      {Form(Component("T", "F", {}, "", Hex("F0"))), "object F: T\nend\n", Form(Component("T", "F", {}))},
      // Inherited wins over inline.
      {Form(Component("T", "F", {}, "", Hex("F7 02 05"))), "inherited F: T[5]\nend\n",
       Form(Component("T", "F", {}, "", Hex("F3 02 05")))},
      {Form(Component("T", "F", {}, "", Hex("F2 13") + Le(std::uint64_t(-5), 8))), "object F: T[-5]\nend\n",
       Form(Component("T", "F", {}, "", Hex("F2 02 FB")))},
      {Form(Component("T", "", {})), "object T\nend\n", Form(Component("T", "", {}))},
  };
  for (const auto& c : cases) {
    std::string text = ObjectBinaryToText(c.Binary);
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(ObjectTextToBinary(text), c.ReadsBack) << text;
  }
}

// A text layout saved with a UTF-8 byte order mark reads as the same layout;
// the mark counts only at the very start.
TEST(Structure, LeadingByteOrderMarkIsSkipped) {
  const std::string text = "object F: TF\n  Caption = 'x'\nend\n";
  EXPECT_EQ(ObjectTextToBinary("\xEF\xBB\xBF" + text), ObjectTextToBinary(text));
  EXPECT_THROW(ObjectTextToBinary("\xEF\xBB\xBF\xEF\xBB\xBF" + text), EParserError);
}

// Collection items may carry an order value; the reference knows no text for
// it, this converter writes and reads "item[n]".
TEST(Structure, OrderedCollectionItems) {
  std::string text = "object F: TF\n  Items = <\n    item [3]\n      X = 1\n    end\n    item[300]\n    end\n"
                     "    item [-1]\n    end\n    item\n    end>\nend\n";
  std::string value = Hex("0E  02 03 01 01 58 02 01 00  03 2C 01 01 00  02 FF 01 00  01 00  00");
  std::string binary = Form(Component("TF", "F", {Prop("Items", value)}));
  EXPECT_EQ(ObjectTextToBinary(text), binary);
  std::string written = ObjectBinaryToText(binary);
  EXPECT_EQ(written, "object F: TF\n  Items = <  \n    item[3]\n      X = 1\n    end  \n    item[300]\n    end  \n"
                     "    item[-1]\n    end  \n    item\n    end>\nend\n");
  EXPECT_EQ(ObjectTextToBinary(written), binary);
}

// A layout source with Latin-1 text in its quotes (as a designer saves it)
// keeps those bytes in single-byte strings through both converters.
TEST(Structure, RawBytesInQuotesStaySingleByte) {
  std::string text = "object F: TF\n  Caption = '\xA9 caf\xE9'\n  Mixed = '\xE9'#300\nend\n";
  std::string binary = Form(Component(
      "TF", "F", {Prop("Caption", Hex("06 06 A9 20 63 61 66 E9")), Prop("Mixed", Hex("12") + Le(2, 4) + Hex("E9 00 2C 01"))}));
  EXPECT_EQ(ObjectTextToBinary(text), binary);
  std::string written = ObjectBinaryToText(binary);
  EXPECT_EQ(written, "object F: TF\n  Caption = '\xA9 caf\xE9'\n  Mixed = #233#300\nend\n");
  if (HaveReference()) {
    EXPECT_EQ(Reference("txt2bin", text), binary);
    EXPECT_EQ(Reference("txt2bin", written), binary);
  }
}

// Each printable ASCII character in a string, alone and among the others,
// comes back from text through binary as it was written.
TEST(Structure, EveryPrintableCharacterInAStringComesBackAsWritten) {
  std::string all;
  for (char c = ' '; c <= '~'; ++c) {
    const std::string quoted = c == '\'' ? "''" : std::string(1, c);
    all += quoted;
    const std::string text = "object F: TF\n  S = '" + quoted + "'\nend\n";
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text) << "character " << int(c);
  }
  const std::string text = "object F: TF\n  S = '" + all + "'\nend\n";
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);
}

TEST(Streams, ConvertTheRestOfTheInputAtTheOutputsPosition) {
  std::string text = "object F: TF\n  P = 1\nend\n";
  TStringStream input("skipped" + text);
  input.SetPosition(7);
  TStringStream output("kept");
  output.Seek(0, soEnd);
  ObjectTextToBinary(input, output);
  EXPECT_EQ(output.DataString(), "kept" + ObjectTextToBinary(text));

  TStringStream binary(ObjectTextToBinary(text));
  TStringStream back;
  ObjectBinaryToText(binary, back);
  EXPECT_EQ(back.DataString(), text);

  TStringStream bad("object F: TF\n  P = \n");
  TStringStream untouched;
  EXPECT_THROW(ObjectTextToBinary(bad, untouched), EParserError);
  EXPECT_EQ(untouched.Size(), 0);
}

}  // namespace
