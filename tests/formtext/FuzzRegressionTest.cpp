// Inputs the fuzz targets found, kept so that they stay fixed.
#include <gtest/gtest.h>

#include <string>

#include "ObjectText.h"

namespace {

// A class name's length byte of 0xF0 or more reads back as a flags byte, so
// such a name is refused rather than written as a stream that cannot be read.
TEST(FuzzRegression, ClassNamesThatWouldReadBackAsFlagsAreRefused) {
  const std::string longest(239, 'T');
  const std::string text = "object S: " + longest + "\nend\n";
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);
  for (const std::string& tooLong : {"object S: " + longest + "T\nend\n", "object " + longest + "T\nend\n"}) {
    try {
      ObjectTextToBinary(tooLong);
      ADD_FAILURE() << "no exception";
    } catch (const EParserError& e) {
      EXPECT_EQ(e.Message(), "Name too long on line 1");
    }
  }
}

}  // namespace
