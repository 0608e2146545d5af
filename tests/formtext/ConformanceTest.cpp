// The converter against the reference converter: the binary form of every
// fixture, the text written for it, and generated layouts of the kinds that
// stress wrapping, nesting and float digits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ObjectText.h"
#include "Support.h"

using namespace formtext;

namespace {

#define REQUIRE_REFERENCE() \
  if (!HaveReference()) GTEST_SKIP() << "fpc is not installed: the reference converter was not built"

class FixtureConformance : public testing::TestWithParam<std::string> {};

TEST_P(FixtureConformance, BinaryEqualsReference) {
  REQUIRE_REFERENCE();
  std::string text = Fixture(GetParam());
  std::optional<std::string> reference = Reference("txt2bin", text);
  ASSERT_TRUE(reference) << "the reference refuses the fixture";
  EXPECT_EQ(ObjectTextToBinary(text), *reference);
}

TEST_P(FixtureConformance, TextReadsBackToTheSameBinary) {
  std::string binary = ObjectTextToBinary(Fixture(GetParam()));
  std::string text = ObjectBinaryToText(binary);
  EXPECT_EQ(ObjectTextToBinary(text), binary);
  REQUIRE_REFERENCE();
  EXPECT_EQ(Reference("txt2bin", text), binary);
  // Indentation, wrapping and number layout as the reference writes them.
  EXPECT_EQ(Reference("bin2txt", binary), text);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureConformance, testing::ValuesIn(FixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

void ExpectBothWaysLikeReference(const std::string& text) {
  std::optional<std::string> binary = Reference("txt2bin", text);
  ASSERT_TRUE(binary) << "the reference refuses the layout";
  EXPECT_TRUE(ObjectTextToBinary(text) == *binary) << "binary differs from the reference";
  std::string written = ObjectBinaryToText(*binary);
  EXPECT_TRUE(Reference("bin2txt", *binary) == written) << "text differs from the reference";
}

TEST(GeneratedConformance, LargeBinaryDeepNestingAndManyProperties) {
  REQUIRE_REFERENCE();
  std::mt19937 random(11);
  std::string hex;
  static constexpr char Digits[] = "0123456789ABCDEF";
  for (int i = 0; i < 100000; ++i) hex += Digits[random() % 16], hex += Digits[random() % 16];
  std::string text = "object Root: TRoot\n  Data = {" + hex + "}\n";
  for (int i = 0; i < 1000; ++i) text += "  P" + std::to_string(i) + " = " + std::to_string(int(random())) + "\n";
  text += "  Lists = " + std::string(60, '(') + "'x'" + std::string(60, ')') + "\n";
  for (int i = 0; i < 60; ++i) text += "object C" + std::to_string(i) + ": TC [" + std::to_string(i) + "] Tag = 1\n";
  for (int i = 0; i < 60; ++i) text += "end\n";
  text += "end\n";
  ExpectBothWaysLikeReference(text);
}

// Every float the converter writes must name the same extended value the
// reference writes for it, digit for digit, and read back to it.
TEST(GeneratedConformance, ExtendedValuesWrittenAndReadLikeReference) {
  REQUIRE_REFERENCE();
  std::mt19937_64 random(3);
  std::string props;
  for (int i = 0; i < 2000; ++i) {
    std::uint64_t mantissa = random() | (std::uint64_t(1) << 63);
    std::uint16_t exponent = i % 2 ? std::uint16_t(random() % 0x7FFE + 1) : std::uint16_t(0x3FFF - 70 + random() % 140);
    if (random() % 2) exponent |= 0x8000;
    props += bin::Prop("P" + std::to_string(i), '\x05' + bin::Le(mantissa, 8) + bin::Le(exponent, 2));
  }
  std::string binary = bin::Form(bin::Component("TF", "F", {props}));
  std::string text = ObjectBinaryToText(binary);
  EXPECT_TRUE(Reference("bin2txt", binary) == text);
  EXPECT_TRUE(ObjectTextToBinary(text) == binary);
}

TEST(GeneratedConformance, DecimalNumbersReadLikeReference) {
  REQUIRE_REFERENCE();
  std::mt19937 random(5);
  std::string text = "object F: TF\n";
  for (int i = 0; i < 2000; ++i) {
    std::string digits;
    for (int n = 1 + int(random() % 30); n > 0; --n) digits += char('0' + random() % 10);
    std::string number = random() % 2 ? "-" : "";
    if (random() % 4 == 0) {
      number += digits.substr(0, 18);  // an integer
    } else {
      std::size_t dot = 1 + random() % digits.size();
      number += digits.substr(0, dot) + "." + digits.substr(dot);
      // Exponents stay inside the extended range (denormals included): the
      // reference turns an overflow into zero where this converter refuses it.
      if (random() % 2) number += "E" + std::to_string(int(random() % 9000) - 4945);
    }
    text += "  P" + std::to_string(i) + " = " + number + "\n";
  }
  text += "end\n";
  std::optional<std::string> reference = Reference("txt2bin", text);
  ASSERT_TRUE(reference);
  EXPECT_TRUE(ObjectTextToBinary(text) == *reference);
}

}  // namespace
