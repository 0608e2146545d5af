// The inspector over the type information: rows, values taken and refused,
// names and handlers.
#include <gtest/gtest.h>

#include "Inspector.h"
#include "Boxes.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Support.h"
#include "WCtlForm.h"

namespace {

// Fixture whose tests begin with Button1 selected, so a row looked up without a further selection
// is that button's.
class Inspector : public DesignerTest {
 protected:
  // The base opens the form and makes designer_, which the inspector is built on, so it has to run
  // first. The button is dropped after the menu because a drop selects what it placed: swapped
  // round, the rows would be the menu's.
  void SetUp() override {
    DesignerTest::SetUp();
    DropAt("TPopupMenu", 280, 8);
    DropAt("TButton", 16, 16);
    inspector_ = std::make_unique<TInspector>(*designer_);
  }
  // An absent row gives "<no row>" instead of an empty optional being read, so a mistyped name
  // fails with a readable text and isn't confused with a row whose value is empty.
  std::string Value(const std::string& row) const {
    std::optional<TInspectorRow> r = inspector_->Row(row);
    return r ? r->Value : "<no row>";
  }
  // Works on designer_, so a test that replaces the designer must build this anew as well. As a
  // member of the derived class it is destroyed before the base's designer_.
  std::unique_ptr<TInspector> inspector_;
};

// A component-valued row's list is kept between inputs: it must follow each
// change that names, adds or removes a component.
TEST_F(Inspector, AComponentRowListsWhatTheFormHoldsAfterEachChange) {
  TComponent* root = designer_->Root();
  // Selects Button1 anew on each call, because the paste and the deletion below move the selection
  // to other components.
  auto menus = [&] {
    designer_->Select(designer_->Root()->FindComponent("Button1"));
    return inspector_->Row("PopupMenu")->Choices;
  };
  TComponent* menu = root->FindComponent("PopupMenu1");
  designer_->Rename(menu, "Menu2");
  EXPECT_EQ(menus(), std::vector<std::string>{"Menu2"});
  designer_->Select(menu);
  designer_->CopySelection();
  designer_->Paste();
  // The pasted component is left selected. Its name is read from it, not written out here, so the
  // test doesn't depend on how a copy is named.
  TComponent* copy = designer_->Selection().front();
  EXPECT_EQ(menus(), (std::vector<std::string>{"Menu2", copy->Name()}));
  designer_->Select(copy);
  designer_->DeleteSelection();
  EXPECT_EQ(menus(), std::vector<std::string>{"Menu2"});
}

TEST_F(Inspector, ShowsThePublishedPropertiesInNameOrderWithSubProperties) {
  const std::vector<TInspectorRow> rows = inspector_->Rows();
  // Only names without a dot are checked for order: sub-rows such as Font.Color stand right after
  // their parent and would break a plain comparison of the whole list.
  std::vector<std::string> topLevel;
  for (const TInspectorRow& r : rows)
    if (r.Name.find('.') == std::string::npos) topLevel.push_back(r.Name);
  // The order ignores case, as Pascal names do.
  EXPECT_TRUE(std::is_sorted(topLevel.begin(), topLevel.end(),
                             [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; }));
  for (const char* name : {"Caption", "Font", "Font.Style", "Font.Color", "Name", "OnClick", "PopupMenu", "Anchors"})
    EXPECT_TRUE(inspector_->Row(name)) << name;
  auto font = std::find_if(rows.begin(), rows.end(), [](const TInspectorRow& r) { return r.Name == "Font"; });
  ASSERT_NE(font, rows.end());
  EXPECT_EQ(font->Value, "(TFont)");
  // The sub-rows must follow their object's row directly, which a lookup by name would not show.
  EXPECT_TRUE((font + 1)->Name.starts_with("Font."));
  EXPECT_EQ(Value("Name"), "Button1");
  EXPECT_EQ(Value("DragKind"), "dkDrag");
  EXPECT_EQ(Value("Anchors"), "[akLeft,akTop]");
  EXPECT_EQ(inspector_->Row("DragKind")->Choices, (std::vector<std::string>{"dkDrag", "dkDock"}));
  EXPECT_EQ(inspector_->Row("PopupMenu")->Choices, std::vector<std::string>{"PopupMenu1"});
  // The root comes first, then the components in the order SetUp dropped them, not by name.
  EXPECT_EQ(inspector_->ComponentNames(), (std::vector<std::string>{"Box1", "PopupMenu1", "Button1"}));
}

TEST_F(Inspector, TakesValuesAsTheLayoutTextWritesThem) {
  // The rows run in order on the same button with nothing reset between them, so each starts from
  // what the last one left: PopupMenu is set to PopupMenu1 and then emptied. Shown differs from
  // Typed where the value has one settled spelling: "true" comes back as "True", and the colour
  // 255 as clRed, while 12345 has no name and stays a number.
  const struct {
    const char* Row;
    const char* Typed;
    const char* Shown;
  } cases[] = {
      {"Caption", "Hello there", "Hello there"},
      {"Caption", "", ""},
      {"Width", "16", "16"},
      {"Left", "-8", "-8"},
      {"DragMode", "dmAutomatic", "dmAutomatic"},
      {"Anchors", "[akLeft,akBottom]", "[akLeft,akBottom]"},
      {"Anchors", "[]", "[]"},
      {"Visible", "False", "False"},
      {"Default", "true", "True"},
      {"Cursor", "crHandPoint", "crHandPoint"},
      {"Font.Color", "clRed", "clRed"},
      {"Font.Color", "255", "clRed"},
      {"Font.Color", "12345", "12345"},
      {"Font.Style", "[fsBold,fsItalic]", "[fsBold,fsItalic]"},
      {"Font.Name", "Arial", "Arial"},
      {"PopupMenu", "PopupMenu1", "PopupMenu1"},
      {"PopupMenu", "", ""},
  };
  for (const auto& c : cases) {
    inspector_->SetValue(c.Row, c.Typed);
    EXPECT_EQ(Value(c.Row), c.Shown) << c.Row << " = " << c.Typed;
  }
  // Reads the font of the component itself, so a row that merely echoed the typed text would fail.
  EXPECT_EQ(static_cast<TButton*>(Find("Button1"))->Font()->Name(), "Arial");
}

// What the inspector shows is taken back as it stands, row by row (every
// kind of property); so is what the layout's writer writes (a set with
// spaces after its commas).
TEST_F(Inspector, EveryValueShownOrWrittenIsTakenBackAsItStands) {
  // A text with both kinds of quote, so that the loop also covers a string that would need
  // escaping in a quoted form. Setting the menu makes it cover a component reference that isn't
  // empty.
  inspector_->SetValue("Hint", "it's \"quoted\"");
  inspector_->SetValue("PopupMenu", "PopupMenu1");
  for (const TInspectorRow& row : inspector_->Rows()) {
    if (row.Value.starts_with("(T")) continue;  // an object's own row: its sub-properties are rows
    // This includes the Name row: giving Button1 its own name again must not be refused as a
    // duplicate.
    EXPECT_NO_THROW(inspector_->SetValue(row.Name, row.Value)) << row.Name << " = " << row.Value;
    EXPECT_EQ(Value(row.Name), row.Value) << row.Name;
  }
  // Sets are shown without the spaces they were written with. A plain string row takes its text
  // literally, so the quotes typed around 'Hello' become part of the caption. Left and Tag are
  // given the lowest and the highest 32-bit integer.
  const struct {
    const char* Row;
    const char* Written;
    const char* Shown;
  } written[] = {
      {"Anchors", "[akLeft, akTop, akRight]", "[akLeft,akTop,akRight]"},
      {"Font.Style", "[fsBold, fsUnderline]", "[fsBold,fsUnderline]"},
      {"Caption", "'Hello'", "'Hello'"},
      {"Left", "-2147483648", "-2147483648"},
      {"Font.Color", "clBtnFace", "clBtnFace"},
      {"Tag", "2147483647", "2147483647"},
  };
  for (const auto& w : written) {
    EXPECT_NO_THROW(inspector_->SetValue(w.Row, w.Written)) << w.Row << " = " << w.Written;
    EXPECT_EQ(Value(w.Row), w.Shown) << w.Row << " = " << w.Written;
  }
}

TEST_F(Inspector, RefusesWhatItCannotTakeAndKeepsTheValue) {
  // Each kind of row has its own grounds for refusal. PopupMenu gets a name that no component has
  // and then Button1, which exists but is no menu. Name gets texts that are no identifier, a name
  // already taken, an empty one and reserved words in either case. OnClick is refused the name of
  // a component.
  const struct {
    const char* Row;
    const char* Typed;
  } cases[] = {
      {"Width", "wide"},         {"Width", "16px"},        {"DragMode", "dmNowhere"},   {"Visible", "Maybe"},
      {"Anchors", "[akNowhere]"}, {"Anchors", "akLeft"},   {"Font.Color", "clRedish"}, {"Font.Style", "[fsBlinking]"},
      {"PopupMenu", "Box9"},     {"PopupMenu", "Button1"}, {"Name", "1Button"},       {"Name", "Popup Menu"},
      {"Name", "PopupMenu1"},    {"Name", ""},             {"OnClick", "Button 1"},    {"Font", "(TFont)"},
      {"NoSuchRow", "1"},        {"TabOrder", "-5"},       {"Name", "begin"},          {"Name", "Begin"},
      {"Name", "delete"},        {"Name", "x__y"},         {"OnClick", "end"},         {"OnClick", "PopupMenu1"},
  };
  for (const auto& c : cases) {
    const std::string before = designer_->LayoutText();
    // For NoSuchRow this is "<no row>" before and after, so the comparison below holds for it too.
    const std::string shown = Value(c.Row);
    try {
      inspector_->SetValue(c.Row, c.Typed);
      ADD_FAILURE() << c.Row << " took '" << c.Typed << "'";
    } catch (const Exception& e) {
      // A refusal must explain itself in a single line of text.
      EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
      EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_EQ(Value(c.Row), shown) << c.Row << " = " << c.Typed;
    // The whole layout is compared, since a refused value could leave the row as it was and still
    // have changed something else.
    EXPECT_EQ(designer_->LayoutText(), before) << c.Row << " = " << c.Typed;
  }
}

TEST_F(Inspector, ARenameChangesTheFieldAndACaptionThatShowedTheName) {
  inspector_->SetValue("Name", "OkButton");
  // The caption still equalled the name, so it follows the rename. Once it is "&OK", the second
  // rename must leave it alone.
  EXPECT_EQ(Value("Caption"), "OkButton");
  const std::string unit = UnitText();
  EXPECT_NE(unit.find("    OkButton: TButton;\r\n"), std::string::npos);
  // Searches the entire unit, so the old name may not survive anywhere in it.
  EXPECT_EQ(unit.find("Button1"), std::string::npos);
  inspector_->SetValue("Caption", "&OK");
  inspector_->SetValue("Name", "AcceptButton");
  EXPECT_EQ(Value("Caption"), "&OK");
}

TEST_F(Inspector, NamingAnEventAddsAnEmptyHandlerAndSeveralSelectedTakeOneValue) {
  inspector_->SetValue("OnClick", "Button1Click");
  const std::string unit = UnitText();
  // The declaration goes at the end of the class's first section, just before private, and the
  // empty body before the unit's final end.
  EXPECT_NE(unit.find("    procedure Button1Click(Sender: TObject);\r\n  private"), std::string::npos) << unit;
  EXPECT_NE(unit.find("procedure TBox1.Button1Click(Sender: TObject);\r\nbegin\r\n\r\nend;\r\n\r\nend."),
            std::string::npos)
      << unit;
  EXPECT_NE(designer_->LayoutText().find("    OnClick = Button1Click\n"), std::string::npos);
  EXPECT_EQ(inspector_->Row("OnClick")->Choices, std::vector<std::string>{"Button1Click"});

  inspector_->SetValue("OnMouseDown", "Button1MouseDown");
  // The parameter list comes from the type of the event, so OnMouseDown gets more than the Sender
  // that OnClick has.
  EXPECT_NE(UnitText().find(
                "procedure TBox1.Button1MouseDown(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);"),
            std::string::npos);
  EXPECT_THROW(inspector_->SetValue("OnMouseUp", "Button1Click"), Exception) << "a handler of other parameters";

  DropAt("TButton", 16, 80);
  // The drop left only Button2 selected; toggling Button1 adds it, so the values below go to both
  // buttons.
  designer_->ToggleSelected(Find("Button1"));
  EXPECT_FALSE(inspector_->Row("Name")) << "several components share no name";
  inspector_->SetValue("OnClick", "Button1Click");
  inspector_->SetValue("Width", "100");
  EXPECT_EQ(ControlNamed("Button1")->Width(), 100);
  EXPECT_EQ(ControlNamed("Button2")->Width(), 100);
  EXPECT_EQ(designer_->HandlerOf(Find("Button2"), "OnClick"), "Button1Click");

  // Clears the event on both buttons. As nothing refers to Button1Click any longer and its body is
  // empty, the declaration and the body both leave the unit.
  inspector_->SetValue("OnClick", "");
  const std::string after = UnitText();
  EXPECT_EQ(after.find("Button1Click"), std::string::npos) << "an empty handler named no more goes";
}

TEST_F(Inspector, AListOfStringsIsTypedAsTheLayoutWritesIt) {
  DropAt("TRadioGroup", 16, 64);
  // The strings may be parted by a space or a comma, and a doubled quote stands for one, so this
  // is three strings. The row shows them with spaces only.
  inspector_->SetValue("Items", "('One' 'It''s two', 'Three')");
  EXPECT_EQ(Value("Items"), "('One' 'It''s two' 'Three')");
  // One button for each string shows that the items reached the control.
  EXPECT_EQ(static_cast<TCustomRadioGroup*>(Find("RadioGroup1"))->ButtonCount(), 3);
  EXPECT_NE(designer_->LayoutText().find("    Items.Strings = (\n      'One'\n      'It''s two'\n      'Three'\n    )\n"),
            std::string::npos)
      << designer_->LayoutText();
  // In turn: no parentheses, no closing parenthesis, a word without quotes, and a quote left open.
  // The check after the loop shows that none of them changed the list.
  for (const char* bad : {"One", "('One'", "('One' Two)", "('One)"})
    EXPECT_THROW(inspector_->SetValue("Items", bad), EDesignError) << bad;
  EXPECT_EQ(Value("Items"), "('One' 'It''s two' 'Three')");
  inspector_->SetValue("Items", "()");
  EXPECT_EQ(Value("Items"), "()");
}

TEST_F(Inspector, ACollectionIsTypedAsTheLayoutWritesItOnOneLine) {
  auto* view = DynCast<TListView>(DropAt("TListView", 16, 64));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Value("Columns"), "<>");
  const std::string two = "<item Caption = 'Name' Width = 80 end item Caption = 'Size' end>";
  // The same text must come back from the row, so the one-line form survives a round trip.
  inspector_->SetValue("Columns", two);
  ASSERT_EQ(view->Columns()->Count(), 2);
  EXPECT_EQ(view->Columns()->Items(0)->Width(), 80);
  EXPECT_EQ(Value("Columns"), two);
  EXPECT_EQ(Value("Items"), "<>") << "the other collection is its own";
  // An unknown property, a text without the angle brackets, and a string that never closes.
  for (const char* bad : {"<item Colour = 1 end>", "item", "<item Caption = 'Open"})
    EXPECT_THROW(inspector_->SetValue("Columns", bad), EDesignError) << bad;
  EXPECT_EQ(Value("Columns"), two);
  // A single undo goes from two columns to none: typing the collection was one step, and the
  // refused texts added none.
  designer_->Undo();
  // The list view is looked up by name again, so nothing after the undo relies on the earlier
  // pointer.
  EXPECT_EQ(DynCast<TListView>(Find("ListView1"))->Columns()->Count(), 0);
  // An item may hold a list of strings of its own, in the same parentheses as a row of strings.
  inspector_->SetValue("Items", "<item Caption = 'a.txt' SubItems.Strings = ('12') end>");
  EXPECT_EQ(DynCast<TListView>(Find("ListView1"))->Items()->Items(0)->SubItems()->Strings(0), "12");
}

TEST_F(Inspector, TheRootsEventsAreNamedLikeAnyComponents) {
  inspector_->SelectComponent("Box1");
  inspector_->SetValue("OnCreate", "Box1Create");
  // A search backwards from position 0 can match only there, so this tests how the layout begins.
  EXPECT_EQ(designer_->LayoutText().rfind("object Box1: TBox1\n", 0), 0u);
  // The event is written after the root's properties and before its first child.
  EXPECT_NE(designer_->LayoutText().find("  Height = 240\n  OnCreate = Box1Create\n  object"), std::string::npos)
      << designer_->LayoutText();
  EXPECT_NE(UnitText().find("procedure TBox1.Box1Create(Sender: TObject);"), std::string::npos);
  inspector_->SelectComponent("Button1");
  // Components and handlers are both members of the form's class, so they share one set of names.
  EXPECT_THROW(inspector_->SetValue("Name", "Box1Create"), EDesignError) << "a handler has that name";
}

TEST_F(Inspector, EditsARowAsTyped) {
  inspector_->BeginEdit("Caption");
  inspector_->Type("Go");
  // Typed text is added to what this edit has so far: "Go" and "!" make "Go!". The first text
  // replaced the old caption and was not appended to it.
  inspector_->Type("!");
  inspector_->Commit();
  EXPECT_EQ(Value("Caption"), "Go!");
  inspector_->BeginEdit("Caption");
  inspector_->Type("Stop");
  inspector_->Cancel();
  EXPECT_EQ(Value("Caption"), "Go!");
  // Cancel ended the edit, so there is no row left to type into.
  EXPECT_THROW(inspector_->Type("x"), Exception);
  inspector_->SelectComponent("Box1");
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Box1"});
  EXPECT_THROW(inspector_->SelectComponent("Nobody"), Exception);
}

// A module inherited from another: the ancestor's components keep their
// names, and a save writes only what differs from the ancestor.
TEST_F(Inspector, AnInheritedComponentsNameIsReadOnly) {
  // The unit declares only Edit1 as its own; Button1 comes from the layout of TBox2 given as
  // ancestry below.
  const TUnitDeclaration unit{"TBox3", "TBox2", {{"Edit1", "TEdit"}}, {}, "Unit3"};
  designer_ = std::make_unique<TFormDesigner>(
      TBox::StaticClass(), TWinControlCustomModule::StaticClass(), unit,
      "inherited Box3: TBox3\n  inherited Button1: TButton\n    Caption = 'Go'\n  end\n"
      "  object Edit1: TEdit\n    Left = 8\n    Top = 40\n  end\nend\n",
      TAncestry{"TBox", {"object Box2: TBox2\n  object Button1: TButton\n    Left = 8\n    Top = 8\n    Caption = 'OK'\n"
                         "  end\nend\n"},
                ""});
  // Has to follow the change of designer, as the inspector from SetUp was built on the one just
  // replaced.
  inspector_ = std::make_unique<TInspector>(*designer_);
  inspector_->SelectComponent("Button1");
  EXPECT_TRUE(inspector_->Row("Name")->ReadOnly);
  EXPECT_EQ(Value("Left"), "8") << "the ancestor's layout is read first";
  EXPECT_THROW(inspector_->SetValue("Name", "Button9"), EDesignError);
  inspector_->SetValue("Left", "16");
  inspector_->SelectComponent("Edit1");
  EXPECT_FALSE(inspector_->Row("Name")->ReadOnly);
  inspector_->SetValue("Name", "NameEdit");
  // Left is written because 16 differs from the ancestor's 8, and Caption because 'Go' differs
  // from 'OK'. Top is still the ancestor's 8 and is left out. Edit1 has no ancestor to differ from
  // and is written as an object of its own.
  EXPECT_EQ(designer_->LayoutText(),
            "inherited Box3: TBox3\n  inherited Button1: TButton\n    Left = 16\n    Caption = 'Go'\n  end\n"
            "  object NameEdit: TEdit\n    Left = 8\n    Top = 40\n  end\nend\n");
  const TUnitDesign design = designer_->UnitDesign();
  ASSERT_EQ(design.Fields.size(), 1u) << "the ancestor declares Button1";
  EXPECT_EQ(design.Fields[0].Name, "NameEdit");
}

// A set's members follow its row, nested sets too (Font.Style), and each
// row names the dialog its … button opens.
TEST_F(Inspector, ASetsMembersAreRowsOfTheirOwnAndRowsNameTheirEditor) {
  // The memo becomes the selection, so the rows below are its own. Its lines start out holding its
  // name.
  DropAt("TMemo", 16, 64);
  const struct {
    const char* Row;
    const char* Value;
    TRowEditor Editor;
  } cases[] = {
      {"Anchors.akLeft", "True", TRowEditor::None},  {"Anchors.akBottom", "False", TRowEditor::None},
      {"Font.Style.fsBold", "False", TRowEditor::None}, {"Font", "(TFont)", TRowEditor::Font},
      {"Lines", "('Memo1')", TRowEditor::Strings},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Value(c.Row), c.Value) << c.Row;
    // A missing row has already failed the comparison above; the test then goes on to the next
    // case without reading it.
    if (const auto row = inspector_->Row(c.Row)) {
      EXPECT_EQ(row->Editor, c.Editor) << c.Row;
    }
  }
  const auto member = inspector_->Row("Anchors.akRight");
  ASSERT_TRUE(member);
  EXPECT_TRUE(member->SetMember);
  EXPECT_EQ(member->Choices, (std::vector<std::string>{"False", "True"}));
  EXPECT_TRUE(inspector_->Row("Anchors")->Unfolds);
  EXPECT_TRUE(inspector_->Row("Font")->Unfolds);

  // Setting a member's row rewrites the set it belongs to: the empty Font.Style becomes
  // [fsItalic]. The text may be in either case, but it must be True or False, so "1" is refused.
  inspector_->SetValue("Font.Style.fsItalic", "true");
  EXPECT_EQ(Value("Font.Style"), "[fsItalic]");
  EXPECT_EQ(Value("Font.Style.fsItalic"), "True");
  EXPECT_THROW(inspector_->SetValue("Font.Style.fsItalic", "1"), EDesignError);
}

// Several values taken as one change: all or none.
TEST_F(Inspector, SeveralValuesAreOneChange) {
  const std::size_t steps = designer_->UndoCount();
  inspector_->SetValues({{"Font.Name", "DejaVu Serif"}, {"Font.Size", "12"}, {"Font.Style", "[fsBold]"}});
  EXPECT_EQ(ControlNamed("Button1")->Font()->Name(), "DejaVu Serif");
  EXPECT_EQ(ControlNamed("Button1")->Font()->Size(), 12);
  EXPECT_EQ(designer_->UndoCount(), steps + 1);
  // The size is acceptable and comes before the style that is refused, so keeping 12 proves that
  // the 9 was taken back or never applied.
  EXPECT_THROW(inspector_->SetValues({{"Font.Size", "9"}, {"Font.Style", "bold"}}), EDesignError);
  EXPECT_EQ(ControlNamed("Button1")->Font()->Size(), 12) << "a refused value takes the others back";
  EXPECT_THROW(inspector_->SetValues({{"Name", "Other"}}), EDesignError);
  // Neither refused change may leave a step behind, or the next undo would appear to do nothing.
  EXPECT_EQ(designer_->UndoCount(), steps + 1);
}

}  // namespace
