// The edits between two texts the platform wrote, made to the text a
// layout was read from: every line not edited stays as it was.
#include <gtest/gtest.h>

#include "LayoutText.h"

namespace {

// Each test hands small layout texts to the merge and kept-text functions and compares the whole
// string that comes back, so a lost blank, line end or unknown line fails it. The table test
// replays one edit per case: the difference between Before and After has to turn up in Source, and
// lines that the written texts lack have to survive. The later tests cover a merge without an
// edit, then reading, setting and renaming directly in a source.
struct TMergeCase {
  const char* What;
  // May hold what neither written text shows: extra properties, CRLF line ends, `inherited` or
  // `inline` openers, or another nesting.
  const char* Source;
  // Before and After come from the same writer, so a difference between them is an edit; a
  // difference between Source and Before is not, and must be kept.
  const char* Before;
  const char* After;
  const char* Merged;
};

TEST(MergeEdits, MakesEachEditInTheSourceAndLeavesTheRest) {
  // Expected texts follow from where the edit lands in the source. In the added property case Top
  // comes after Left in After, and the source has X = 2 behind Left; the result is Left, Top, X,
  // Width, because the new line goes directly behind its predecessor and not directly before
  // Width. An object that is taken out goes with the lines only the source knows, as Odd = 1 does
  // when Q moves to another parent.
  const TMergeCase cases[] = {
      {"a changed value keeps the lines the writer does not know",
       "object F: TF\n  Unknown = 1\n  Caption = 'a'\n  Tag = 5\nend\n",
       "object F: TF\n  Caption = 'a'\n  Tag = 5\nend\n",
       "object F: TF\n  Caption = 'b'\n  Tag = 5\nend\n",
       "object F: TF\n  Unknown = 1\n  Caption = 'b'\n  Tag = 5\nend\n"},
      {"a value of several lines is replaced whole",
       "object F: TF\n  L.Strings = (\n    'a'\n    'b')\n  Tag = 1\nend\n",
       "object F: TF\n  L.Strings = (\n    'a'\n    'b')\nend\n",
       "object F: TF\n  L.Strings = (\n    'c')\nend\n",
       "object F: TF\n  L.Strings = (\n    'c')\n  Tag = 1\nend\n"},
      {"an added property goes behind the one before it",
       "object F: TF\n  Left = 1\n  X = 2\n  Width = 3\nend\n",
       "object F: TF\n  Left = 1\n  Width = 3\nend\n",
       "object F: TF\n  Left = 1\n  Top = 9\n  Width = 3\nend\n",
       "object F: TF\n  Left = 1\n  Top = 9\n  X = 2\n  Width = 3\nend\n"},
      {"a property taken out, and an object",
       "object F: TF\n  Tag = 1\n  object A: TA\n    Q = 1\n  end\n  object B: TB\n  end\nend\n",
       "object F: TF\n  Tag = 1\n  object A: TA\n  end\n  object B: TB\n  end\nend\n",
       "object F: TF\n  object B: TB\n  end\nend\n",
       "object F: TF\n  object B: TB\n  end\nend\n"},
      {"an added object goes behind its sibling, at the source's indent",
       "object F: TF\r\n  object A: TA\r\n    Odd = 1\r\n  end\r\n  object C: TC\r\n  end\r\nend\r\n",
       "object F: TF\n  object A: TA\n  end\n  object C: TC\n  end\nend\n",
       "object F: TF\n  object A: TA\n  end\n  object B: TB\n    Tag = 2\n  end\n  object C: TC\n  end\nend\n",
       "object F: TF\r\n  object A: TA\r\n    Odd = 1\r\n  end\r\n  object B: TB\r\n    Tag = 2\r\n  end\r\n"
       "  object C: TC\r\n  end\r\nend\r\n"},
      {"objects are matched by name at any depth, inherited and inline ones too",
       "inherited F: TF\n  inline R: TR\n    inherited P: TP\n      Caption = 'x'\n      More = 1\n    end\n  end\nend\n",
       "object F: TF\n  object R: TR\n    object P: TP\n      Caption = 'x'\n    end\n  end\nend\n",
       "object F: TF\n  object R: TR\n    object P: TP\n      Caption = 'y'\n    end\n  end\nend\n",
       "inherited F: TF\n  inline R: TR\n    inherited P: TP\n      Caption = 'y'\n      More = 1\n    end\n  end\nend\n"},
      {"an object's name is matched whatever its letter case",
       "object F: TF\n  object btn: TB\n    Odd = 1\n    Tag = 1\n  end\n  object C: TC\n  end\nend\n",
       "object F: TF\n  object Btn: TB\n    Tag = 1\n  end\n  object C: TC\n  end\nend\n",
       "object F: TF\n  object Btn: TB\n    Tag = 2\n  end\nend\n",
       "object F: TF\n  object btn: TB\n    Odd = 1\n    Tag = 2\n  end\nend\n"},
      {"an object the source holds where the platform does not write it is edited there",
       "object F: TF\n  object P: TP\n    object Q: TQ\n      Left = 1\n    end\n  end\nend\n",
       "object F: TF\n  object P: TP\n  end\n  object Q: TQ\n    Left = 1\n  end\nend\n",
       "object F: TF\n  object P: TP\n  end\n  object Q: TQ\n    Left = 2\n  end\nend\n",
       "object F: TF\n  object P: TP\n    object Q: TQ\n      Left = 2\n    end\n  end\nend\n"},
      {"and taken out from there",
       "object F: TF\n  object P: TP\n    object Q: TQ\n      Left = 1\n    end\n  end\nend\n",
       "object F: TF\n  object P: TP\n  end\n  object Q: TQ\n    Left = 1\n  end\nend\n",
       "object F: TF\n  object P: TP\n  end\nend\n",
       "object F: TF\n  object P: TP\n  end\nend\n"},
      {"a component moved to another parent leaves its old place",
       "object F: TF\n  object P: TP\n    object Q: TQ\n      Odd = 1\n    end\n  end\nend\n",
       "object F: TF\n  object P: TP\n    object Q: TQ\n    end\n  end\nend\n",
       "object F: TF\n  object P: TP\n  end\n  object Q: TQ\n  end\nend\n",
       "object F: TF\n  object P: TP\n  end\n  object Q: TQ\n  end\nend\n"},
  };
  for (const TMergeCase& c : cases) {
    // All cases share one expectation, so the trace is what names the failing case.
    SCOPED_TRACE(c.What);
    EXPECT_EQ(MergeEdits(c.Source, c.Before, c.After), c.Merged);
  }
}

TEST(MergeEdits, NoEditGivesTheSourceByteForByte) {
  // The source differs from the written text in its byte order mark, CRLF ends, an unknown
  // property and a missing final line end. The escape \xBF stops at the `o` of `object` because
  // that is no hex digit.
  const std::string source = "\xEF\xBB\xBFobject F: TF\r\n  Caption = 'a'\r\n  Odd.Thing = <>\r\nend";
  const std::string written = "object F: TF\n  Caption = 'a'\nend\n";
  EXPECT_EQ(MergeEdits(source, written, written), source);
}

TEST(KeptText, PropertiesAreReadAndSetInTheirPlace) {
  const std::string source = "object F: TF\r\n  object A: TA\r\n    Odd = (\r\n      1\r\n      2)\r\n    Tag = 1\r\n  end\r\nend\r\n";
  using TProperties = std::vector<std::pair<std::string, std::string>>;
  // The lookup ignores letter case, and a value of several lines comes back as one, its line ends
  // and indentation reduced to single blanks.
  EXPECT_EQ(PropertiesOf(source, "a"), (TProperties{{"Odd", "( 1 2)"}, {"Tag", "1"}}));
  // The three lines of the old value give way to one, which takes over the indent and the CRLF.
  EXPECT_EQ(WithProperty(source, "A", "Odd", "3"), "object F: TF\r\n  object A: TA\r\n    Odd = 3\r\n    Tag = 1\r\n  end\r\nend\r\n");
  // Only the name changes; the class TA and the property lines stay.
  EXPECT_EQ(WithObjectRenamed(source, "A", "B"), "object F: TF\r\n  object B: TA\r\n    Odd = (\r\n      1\r\n      2)\r\n    Tag = 1\r\n  end\r\nend\r\n");
  // B, which has only a Left, is not in the set, while A with a Width and the root F are.
  EXPECT_EQ(PlacedObjects("object F: TF\n  object A: TA\n    Width = 1\n  end\n  object B: TB\n    Left = 2\n  end\nend\n"),
            (std::set<std::string>{"A", "F"}));
}

}  // namespace
