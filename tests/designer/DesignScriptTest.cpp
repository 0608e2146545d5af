// Reading design scripts: what each line means, and where a bad one is.
#include <gtest/gtest.h>

#include "DesignScript.h"
#include "Messages.h"

namespace {

// Runs script text through ParseDesignScript and checks the list of TDesignStep it returns. The
// verb of a step decides which fields hold its values, such as From and To for a drag or Name and
// Text for a property, so the checks read different members from step to step. Two tests cover
// lines that parse, and the last covers lines that end in EDesignScriptError. Only text goes in:
// no designer or window is needed.
TEST(DesignScript, ReadsEachKindOfLine) {
  const std::vector<TDesignStep> steps = ParseDesignScript(
      "# a comment\n"
      "palette TButton\n"
      "\n"
      "Shift+at 10 -4\r\n"
      "drag 1 2 30 40\n"
      "select Button1\n"
      "set Caption  two words \n"
      "set Caption\n"
      "key Ctrl+Shift+z\n"
      "key Shift+Left\n"
      "key Delete\n"
      "text abc\n"
      "save\nundo\nredo\n");
  // Fifteen lines give thirteen steps, as the comment and the blank line give none. This is an
  // ASSERT because the indexes below would run past the end of a shorter list.
  ASSERT_EQ(steps.size(), 13u);
  EXPECT_EQ(steps[0].Kind, TDesignVerb::Palette);
  EXPECT_EQ(steps[0].Name, "TButton");
  EXPECT_EQ(steps[0].Line, 2);
  EXPECT_EQ(steps[1].Kind, TDesignVerb::At);
  EXPECT_EQ(steps[1].From, (TPoint{10, -4}));
  EXPECT_TRUE(steps[1].Shift.Contains(ssShift));
  EXPECT_EQ(steps[1].Line, 4);
  EXPECT_EQ(steps[2].To, (TPoint{30, 40}));
  // A Shift+ prefix holds for its own line only; the one on the line before does not carry over.
  EXPECT_FALSE(steps[2].Shift.Contains(ssShift));
  EXPECT_EQ(steps[3].Name, "Button1");
  EXPECT_EQ(steps[4].Name, "Caption");
  EXPECT_EQ(steps[4].Text, " two words") << "one blank separates the value; the line's end is trimmed";
  EXPECT_EQ(steps[5].Text, "");
  // The script has a small z, but a letter's key code is that of its capital.
  EXPECT_EQ(steps[6].Key, Word('Z'));
  EXPECT_TRUE(steps[6].Shift.Contains(ssCtrl));
  EXPECT_TRUE(steps[6].Shift.Contains(ssShift));
  EXPECT_EQ(steps[7].Key, VK_LEFT);
  EXPECT_TRUE(steps[7].Shift.Contains(ssShift));
  EXPECT_EQ(steps[8].Key, VK_DELETE);
  EXPECT_EQ(steps[9].Text, "abc");
  EXPECT_EQ(steps[12].Kind, TDesignVerb::Redo);
}

TEST(DesignScript, ReadsTheWindowsToolsAndEditors) {
  const std::vector<TDesignStep> steps = ParseDesignScript(
      "dblclick 4 5\n"
      "edit Font.Style\n"
      "pick Color clRed\n"
      "tree Panel1\n"
      "align VCenter\n"
      "size height smallest\n"
      "taborder Edit1 Button1\n"
      "open Lines\n"
      "item StyleGroup Bold Italic\n");
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[0].Kind, TDesignVerb::DblClick);
  EXPECT_EQ(steps[0].From, (TPoint{4, 5}));
  EXPECT_EQ(steps[1].Name, "Font.Style");
  EXPECT_EQ(steps[2].Name, "Color");
  EXPECT_EQ(steps[2].Text, "clRed");
  EXPECT_EQ(steps[3].Kind, TDesignVerb::Tree);
  // The words' case does not matter here: VCenter is read although the parser's own message lists
  // vcenter.
  EXPECT_EQ(steps[4].Edge, TAlignEdge::VCenter);
  EXPECT_EQ(steps[5].Side, TSizeSide::Height);
  EXPECT_EQ(steps[5].SizeTo, TSizeTo::Smallest);
  EXPECT_EQ(steps[6].Names, (std::vector<std::string>{"Edit1", "Button1"}));
  EXPECT_EQ(steps[7].Kind, TDesignVerb::Open);
  EXPECT_EQ(steps[7].Name, "Lines");
  // The input queue's own lines, for a dialog.
  EXPECT_EQ(steps[8].Kind, TDesignVerb::Input);
  EXPECT_EQ(steps[8].Input.Kind, TInputKind::ItemClick);
  EXPECT_EQ(steps[8].Input.Control, "StyleGroup");
  // The first word after the verb is the control and the rest of the line is the item, so an item
  // with blanks needs no quotes.
  EXPECT_EQ(steps[8].Input.ItemText, "Bold Italic");
}

TEST(DesignScript, NamesTheLineThatCannotBeRead) {
  const struct {
    const char* Script;
    const char* Message;
  } cases[] = {
      {"save\nsave now\n", "line 2: 'save' takes nothing more"},
      {"at 1\n", "line 1: 2 numbers are needed"},
      {"at 1 2 3\n", "line 1: only 2 numbers are needed"},
      {"drag 1 2 3 x\n", "line 1: 'x' is not a number"},
      {"at 99999999 1\n", "line 1: '99999999' is not a number"},
      {"Shift+select Button1\n", "line 1: Shift+ goes before 'at' or 'drag'"},
      {"palette\n", "line 1: a class name is needed"},
      {"select two names\n", "line 1: a component name is needed"},
      {"set\n", "line 1: a property is needed"},
      {"key Ctrl+Hyper\n", "line 1: unknown key 'Hyper'"},
      {"\n\n\nwiggle Button1\n", "line 4: expected palette"},
      {"menu Edit\n", "line 1: a path such as Edit|Undo is needed"},
      {"choose\n", "line 1: an item is needed"},
      {"item Items\n", "line 1: Bad input 'item Items': a control and an item are needed"},
      {"rightclick 1 2 3\n", "line 1: only 2 numbers are needed"},
      {"open\n", "line 1: a property is needed"},
      {"align middle\n", "line 1: 'middle' is none of left, right, top, bottom, hcenter, vcenter, hspace, vspace"},
      {"size width\n", "line 1: '' is none of largest, smallest"},
      {"size width largest more\n", "line 1: 'size' takes a side and largest or smallest"},
      {"taborder\n", "line 1: component names are needed"},
      {"pick\n", "line 1: a property is needed"},
      {"dblclick 1\n", "line 1: 2 numbers are needed"},
  };
  for (const auto& c : cases) {
    try {
      ParseDesignScript(c.Script);
      // Reached only when the parser accepts the script; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << c.Script;
    } catch (const EDesignScriptError& e) {
      // rfind from position 0 can match only at the start, so the table may give just the
      // beginning of a longer message.
      EXPECT_EQ(e.Message().rfind(c.Message, 0), 0u) << e.Message();
    }
  }
}

}  // namespace
