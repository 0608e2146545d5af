// The unit as the designer keeps it: its own declarations and bodies
// change, nothing else does.
#include <gtest/gtest.h>

#include "Support.h"
#include "CppUnitSource.h"
#include "UnitSource.h"

namespace {

// Takes out every carriage return, so a CR LF line end becomes a plain LF and text without CR
// comes back unchanged.
std::string Lf(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Holds one case of each kind that an update has to tell apart: a handler with code
// (Button1Click), one with a blank body (OldLabelClick) and one with an empty body that the design
// below still names (UsedClick). FCount under private and the comment between the fields and
// methods belong to the developer.
const char* const HandWritten =
    "unit Unit3;\n"
    "\n"
    "interface\n"
    "\n"
    "uses\n"
    "  Classes, { the platform }\n"
    "  Boxes;\n"
    "\n"
    "type\n"
    "  TBox3 = class(TBox)\n"
    "    OldLabel: TLabel;\n"
    "    Button1: TButton;\n"
    "    { kept by hand }\n"
    "    procedure Button1Click(Sender: TObject);\n"
    "    procedure OldLabelClick(Sender: TObject);\n"
    "    procedure UsedClick(Sender: TObject);\n"
    "  private\n"
    "    FCount: Integer;\n"
    "  end;\n"
    "\n"
    "implementation\n"
    "\n"
    "procedure TBox3.Button1Click(Sender: TObject);\n"
    "begin\n"
    "  Inc(FCount);\n"
    "end;\n"
    "\n"
    "procedure TBox3.OldLabelClick(Sender: TObject);\n"
    "begin\n"
    "\n"
    "end;\n"
    "\n"
    "procedure TBox3.UsedClick(Sender: TObject);\n"
    "begin\n"
    "end;\n"
    "\n"
    "initialization\n"
    "  RegisterClass(TBox3);\n"
    "end.\n";

TEST(UnitSource, ReadsTheClassItsFieldsAndHandlers) {
  const TUnitSource unit(HandWritten);
  EXPECT_EQ(unit.ClassName(), "TBox3");
  EXPECT_EQ(unit.AncestorName(), "TBox");
  // Two and not three, because FCount stands below private and is not counted among the designer's
  // fields.
  ASSERT_EQ(unit.Fields().size(), 2u);
  EXPECT_EQ(unit.Fields()[0].Name, "OldLabel");
  EXPECT_EQ(unit.Fields()[1].TypeName, "TButton");
  ASSERT_EQ(unit.Handlers().size(), 3u);
  // The parameter list is kept as the text between the brackets, without the brackets themselves.
  EXPECT_EQ(unit.Handlers()[2].Params, "Sender: TObject");
}

// Merges a changed design into the unit and compares the whole text, so a stray blank line or a
// moved comment fails the test as surely as a wrong declaration.
TEST(UnitSource, RewritesOnlyItsOwnDeclarationsUsesAndBodies) {
  TUnitDesign design;
  design.Fields = {{"Button1", "TButton"}, {"Timer1", "TTimer"}};
  // Boxes is already in the clause, and stdctrls repeats StdCtrls in other letters. Four names
  // therefore add just two, StdCtrls and ExtCtrls, behind the last unit listed.
  design.Units = {"Boxes", "StdCtrls", "ExtCtrls", "stdctrls"};
  design.Handlers = {{"UsedClick", "Sender: TObject", "TNotifyEvent"}, {"Timer1Timer", "Sender: TObject", "TNotifyEvent"}};
  // Former components tell the designer's fields from the developer's. OldLabel is listed here but
  // missing from Fields, so its declaration goes; Button1 is in both and stays. Timer1 is new and
  // is put behind Button1, ahead of the comment.
  design.FormerComponents = {"OldLabel", "Button1"};
  // Button1Click is named no more but has code: it stays. OldLabelClick is
  // empty and named no more: it goes. The comment stays where it was.
  EXPECT_EQ(TUnitSource(HandWritten).Updated(design),
            "unit Unit3;\n"
            "\n"
            "interface\n"
            "\n"
            "uses\n"
            "  Classes, { the platform }\n"
            "  Boxes, StdCtrls, ExtCtrls;\n"
            "\n"
            "type\n"
            "  TBox3 = class(TBox)\n"
            "    Button1: TButton;\n"
            "    Timer1: TTimer;\n"
            "    { kept by hand }\n"
            "    procedure Button1Click(Sender: TObject);\n"
            "    procedure UsedClick(Sender: TObject);\n"
            "    procedure Timer1Timer(Sender: TObject);\n"
            "  private\n"
            "    FCount: Integer;\n"
            "  end;\n"
            "\n"
            "implementation\n"
            "\n"
            "procedure TBox3.Button1Click(Sender: TObject);\n"
            "begin\n"
            "  Inc(FCount);\n"
            "end;\n"
            "\n"
            "procedure TBox3.UsedClick(Sender: TObject);\n"
            "begin\n"
            "end;\n"
            "\n"
            "procedure TBox3.Timer1Timer(Sender: TObject);\n"
            "begin\n"
            "\n"
            "end;\n"
            "\n"
            "initialization\n"
            "  RegisterClass(TBox3);\n"
            "end.\n");
}

TEST(UnitSource, DeclarationsAreMatchedWhateverTheirLetterCase) {
  // Every name the design uses is spelled here in other letters, as Pascal allows, so a comparison
  // by exact bytes would declare Label1, its handler and StdCtrls a second time.
  const std::string unit =
      "unit Unit1;\n\ninterface\n\nuses\n  classes, stdctrls;\n\ntype\n  TBox1 = class(TBox)\n"
      "    label1: TLabel;\n    OLDLABEL: TLabel;\n    procedure label1click(Sender: TObject);\n  end;\n\n"
      "implementation\n\nprocedure TBox1.label1click(Sender: TObject);\nbegin\nend;\n\nend.\n";
  TUnitDesign design;
  design.Fields = {{"Label1", "TLabel"}};
  design.Handlers = {{"Label1Click", "Sender: TObject", "TNotifyEvent"}};
  design.Units = {"StdCtrls"};
  design.FormerComponents = {"OldLabel"};
  std::string expected = unit;
  // The one change expected is the loss of the OLDLABEL line. What stays keeps the unit's
  // spelling: label1 is not rewritten as Label1.
  expected.erase(expected.find("    OLDLABEL: TLabel;\n"), std::string("    OLDLABEL: TLabel;\n").size());
  EXPECT_EQ(TUnitSource(unit).Updated(design), expected);
}

TEST(UnitSource, AnUnchangedDesignLeavesTheWizardsUnitAsItWasAndCrLfStays) {
  const std::string wizard = ReadFixture("Unit1.pas");
  // Checks the fixture itself first. If its line ends had been converted to plain LF, the
  // comparison of counts below would fail for a reason that has nothing to do with the update.
  ASSERT_NE(wizard.find("\r\n"), std::string::npos);
  TUnitDesign design;
  design.Units = {"Boxes"};
  // Boxes is the sole unit asked for and there are no fields or handlers to add, so the result has
  // to equal the fixture byte for byte.
  EXPECT_EQ(TUnitSource(wizard).Updated(design), wizard);
  design.Fields = {{"Button1", "TButton"}};
  const std::string updated = TUnitSource(wizard).Updated(design);
  EXPECT_EQ(Lf(updated).find('\r'), std::string::npos);
  // An inserted line that ended in a plain LF would leave one more LF than CR. Equal counts show
  // that the new field took over the line end of the unit around it.
  EXPECT_EQ(std::count(updated.begin(), updated.end(), '\n'), std::count(updated.begin(), updated.end(), '\r'));
}

TEST(UnitSource, AUnitWithoutUsesClauseGetsOne) {
  TUnitDesign design;
  design.Units = {"StdCtrls"};
  // The new clause goes directly behind the interface line with a blank line before it, and the
  // type keyword follows without one.
  EXPECT_EQ(TUnitSource("unit U;\ninterface\ntype\n  TB = class(TBox)\n  end;\nimplementation\nend.\n").Updated(design),
            "unit U;\ninterface\n\nuses\n  StdCtrls;\ntype\n  TB = class(TBox)\n  end;\nimplementation\nend.\n");
}

// What the developer wrote stays byte for byte: only the designer's own
// declarations, bodies and units come and go.
TEST(UnitSource, KeepsEveryByteTheDesignerDoesNotOwn) {
  // Several rows share this one handler. Where the unit lacks it, the update has to add both a
  // declaration in the class and an empty body in the implementation.
  const std::vector<TUnitHandler> click = {{"Button1Click", "Sender: TObject", "TNotifyEvent"}};
  // The designs are filled by position: fields, units, handlers, former components. The second and
  // the fourth are both lists of names, so a swapped pair is easy to overlook. In the first row
  // FCount is not a former component and therefore stays, although it stands where the designer's
  // fields go, and Button1 is placed before it.
  const struct {
    const char* Why;
    std::string Unit;
    // A rename shows up as a former name that is gone and a new name among the fields. With A,
    // Button1, C before and A, OK, C now, OK takes the line of Button1 and is not appended behind
    // C.
    TUnitDesign Design;
    // The complete text expected after the update. In the row with mixed line ends the class
    // header ends in CR LF but the field below it in LF, and the inserted lines follow the field,
    // with its two tabs.
    std::string Saved;
  } cases[] = {
      {"the developer's own method and field after the header",
       "unit U;\ninterface\nuses Boxes;\ntype\n  TB = class(TBox)\n    FCount: Integer;\n    procedure Recalculate;\n"
       "  end;\nimplementation\nprocedure TB.Recalculate;\nbegin\nend;\nend.\n",
       {{{"Button1", "TButton"}}, {"Boxes"}, {}, {"Button1"}},
       "unit U;\ninterface\nuses Boxes;\ntype\n  TB = class(TBox)\n    Button1: TButton;\n    FCount: Integer;\n"
       "    procedure Recalculate;\n  end;\nimplementation\nprocedure TB.Recalculate;\nbegin\nend;\nend.\n"},
      {"comments and directives among the fields stay in place",
       "unit U;\ninterface\ntype\n  TB = class(TBox)\n    Label1: TLabel;\n    { the caption }\n{$IFDEF DEBUG}\n"
       "    Trace: TMemo;\n{$ENDIF}\n    Edit1: TEdit; // typed into\n  end;\nimplementation\nend.\n",
       {{{"Label1", "TLabel"}, {"Edit1", "TEdit"}, {"Button1", "TButton"}}, {}, {}, {"Label1", "Trace", "Edit1"}},
       "unit U;\ninterface\ntype\n  TB = class(TBox)\n    Label1: TLabel;\n    { the caption }\n{$IFDEF DEBUG}\n"
       "{$ENDIF}\n    Edit1: TEdit; // typed into\n    Button1: TButton;\n  end;\nimplementation\nend.\n"},
      {"a unit named in a comment of the uses clause is not used",
       "unit U;\ninterface\nuses\n  Controls, { StdCtrls; }\n  Boxes;\ntype\n  TB = class(TBox)\n  end;\n"
       "implementation\nend.\n",
       {{}, {"Boxes", "StdCtrls", "controls"}, {}, {}},
       "unit U;\ninterface\nuses\n  Controls, { StdCtrls; }\n  Boxes, StdCtrls;\ntype\n  TB = class(TBox)\n  end;\n"
       "implementation\nend.\n"},
      {"each line keeps its own line end, and tabs stay",
       "unit U;\ninterface\ntype\n\tTB = class(TBox)\r\n\t\tEdit1: TEdit;\n\tend;\nimplementation\nend.\n",
       {{{"Edit1", "TEdit"}, {"Button1", "TButton"}}, {}, click, {"Edit1"}},
       "unit U;\ninterface\ntype\n\tTB = class(TBox)\r\n\t\tEdit1: TEdit;\n\t\tButton1: TButton;\n"
       "\t\tprocedure Button1Click(Sender: TObject);\n\tend;\nimplementation\n"
       "procedure TB.Button1Click(Sender: TObject);\nbegin\n\nend;\n\nend.\n"},
      {"a comment that begins with implementation is a comment",
       "unit U;\ninterface\n{ implementation notes: none }\n// implementation\ntype\n  TB = class(TBox)\n  end;\n"
       "implementation\nend.\n",
       {{{"Button1", "TButton"}}, {}, {}, {}},
       "unit U;\ninterface\n{ implementation notes: none }\n// implementation\ntype\n  TB = class(TBox)\n"
       "    Button1: TButton;\n  end;\nimplementation\nend.\n"},
      {"a unit that ends in begin ... end. gets new bodies before its begin",
       "unit U;\ninterface\ntype\n  TB = class(TBox)\n  end;\nimplementation\nprocedure P;\nbegin\n  if True then\n"
       "  begin\n  end;\nend;\n\nbegin\n  P;\nend.\n",
       {{}, {}, click, {}},
       "unit U;\ninterface\ntype\n  TB = class(TBox)\n    procedure Button1Click(Sender: TObject);\n  end;\n"
       "implementation\nprocedure P;\nbegin\n  if True then\n  begin\n  end;\nend;\n\n"
       "procedure TB.Button1Click(Sender: TObject);\nbegin\n\nend;\n\nbegin\n  P;\nend.\n"},
      {"a renamed component keeps its field's place; an empty handler named no more goes with its body",
       "unit U;\ninterface\ntype\n  TB = class(TBox)\n    A: TLabel;\n    Button1: TButton;\n    C: TEdit;\n"
       "    procedure Button1Click(Sender: TObject);\n  private\n  end;\nimplementation\n"
       "procedure TB.Button1Click(Sender: TObject);\nbegin\n\nend;\n\nend.\n",
       {{{"A", "TLabel"}, {"OK", "TButton"}, {"C", "TEdit"}}, {}, {}, {"A", "Button1", "C"}},
       "unit U;\ninterface\ntype\n  TB = class(TBox)\n    A: TLabel;\n    OK: TButton;\n    C: TEdit;\n"
       "  private\n  end;\nimplementation\nend.\n"},
      {"strings and comments that look like code are not read as code",
       "unit U;\ninterface\ntype\n  TB = class(TBox) (* TX = class(TY) *)\n  end;\nimplementation\n"
       "const S = 'procedure TB.Button1Click; end.';\n{ end. }\nend.\n",
       {{}, {}, click, {}},
       "unit U;\ninterface\ntype\n  TB = class(TBox) (* TX = class(TY) *)\n    procedure Button1Click(Sender: TObject);\n"
       "  end;\nimplementation\nconst S = 'procedure TB.Button1Click; end.';\n{ end. }\n"
       "procedure TB.Button1Click(Sender: TObject);\nbegin\n\nend;\n\nend.\n"},
  };
  // A new TUnitSource is built for each row, so no row depends on the one before, and a failure
  // prints the row's description.
  for (const auto& c : cases) EXPECT_EQ(TUnitSource(c.Unit).Updated(c.Design), c.Saved) << c.Why;
}

// A line far longer than any pattern matcher's stack can follow.
TEST(UnitSource, ReadsAUnitWithAVeryLongLine) {
  // The run of 200000 characters sits inside a string constant, behind everything the update has
  // to find and in front of the closing end.
  const std::string text = "unit U;\ninterface\ntype\n  TB = class(TBox)\n  end;\nimplementation\nconst S = '" +
                           std::string(200000, 'x') + "';\nend.\n";
  TUnitDesign design;
  design.Fields = {{"Button1", "TButton"}};
  // Looks for the run in one piece, which fails if the long line was cut, wrapped or dropped while
  // the field was added.
  EXPECT_NE(TUnitSource(text).Updated(design).find(std::string(200000, 'x')), std::string::npos);
  // The brace opens a comment that is never closed, so reading runs on to the end of the text.
  // That has to finish with the unit's own exception and not by exhausting the stack.
  EXPECT_THROW(TUnitSource("unit U;\ninterface\n{" + std::string(200000, ' ')), EUnitSourceError);
}

TEST(UnitSource, RefusesUnitsItCannotKeep) {
  // Apart from the empty text, each row is a small unit with a single thing wrong, so a row that
  // is accepted points at the one check that did not act.
  const struct {
    const char* Text;
    const char* Why;
  } cases[] = {
      {"", "empty"},
      {"unit U;\ntype\n  TB = class(TBox)\n  end;\nimplementation\nend.\n", "no interface"},
      {"unit U;\ninterface\ntype\n  TB = record\n  end;\nimplementation\nend.\n", "no class header"},
      {"unit U;\ninterface\ntype\n  TB = class(TBox)\n  end;\nend.\n", "no implementation"},
      {"unit U;\ninterface\ntype\n  TB = class(TBox)\n  end;\nimplementation\n", "no end."},
      {"unit U;\ninterface\ntype\n  TB = class(TBox)\n    X: Integer;\nimplementation\nend.\n", "a class without end"},
      {"unit U;\ninterface\nuses Classes\ntype\n  TB = class(TBox)\n  end;\nimplementation\nend.\n", "uses without ;"},
  };
  // The constructor itself refuses, so a text whose parts cannot be located is turned away before
  // a design can be merged into it.
  for (const auto& c : cases) EXPECT_THROW(TUnitSource{c.Text}, EUnitSourceError) << c.Why;
}

}  // namespace

namespace {

// The class body has the TBox1_LAYOUT macro in place of fields and declares no handlers itself, so
// a reader of this text finds the class and its ancestor but no members.
const char* const CppHeader =
    "#pragma once\n\n#include \"Boxes.h\"\n#include \"Unit1.layout.h\"\n\n"
    "class TBox1 : public TBox {\n  DECLARE_CLASS(TBox1, TBox)\n  TBox1_LAYOUT\n public:\n};\n";
// The three bodies differ in what an update may do with them: OldClick is empty and will not be
// named, Box1Create has code, and UsedClick is empty but still named.
const char* const CppSource =
    "#include \"Unit1.h\"\n"
    "\n"
    "void TBox1::OldClick(TObject*) {}\n"
    "\n"
    "void TBox1::Box1Create(TObject*) { Caption = \"made\"; }\n"
    "\n"
    "void TBox1::UsedClick(TObject*) {}\n";

TEST(CppUnitSource, TheHeaderNamesTheClassAndTheSourceItsHandlers) {
  const TCppUnitSource unit(CppHeader, CppSource);
  EXPECT_EQ(unit.Declaration().ClassName, "TBox1");
  EXPECT_EQ(unit.Declaration().AncestorName, "TBox");
  EXPECT_TRUE(unit.Declaration().Fields.empty()) << "the fields are the layout's";
  // The handlers are gathered from the bodies in the source and keep their order there, which puts
  // Box1Create at index 1.
  ASSERT_EQ(unit.Declaration().Handlers.size(), 3u);
  EXPECT_EQ(unit.Declaration().Handlers[1].Name, "Box1Create");
  // The parameters stay as the C++ source writes them, here a bare type without a name.
  EXPECT_EQ(unit.Declaration().Handlers[1].Params, "TObject*");
  // A struct without an ancestor does not pass for the unit's class, even though its name fits the
  // bodies in the source.
  EXPECT_THROW(TCppUnitSource("struct TBox1 {};\n", CppSource), EUnitSourceError);
}

TEST(CppUnitSource, AddsEmptyBodiesForNewHandlersAndTakesOutEmptyOnesNamedNoMore) {
  TUnitDesign design;
  // The field leaves no trace in the expected source, since fields belong to the layout.
  design.Fields = {{"Button1", "TButton"}};
  // The parameters of a new body follow from the event type: TMouseEvent gives the five C++ types
  // although the text in the middle is empty, and TNotifyEvent gives TObject* although that text
  // is Pascal. UsedClick needs no type because its body is already there.
  design.Handlers = {{"UsedClick", "TObject*", ""},
                     {"Button1MouseDown", "", "TMouseEvent"},
                     {"Timer1Timer", "Sender: TObject", "TNotifyEvent"}};
  // OldClick goes together with the blank line behind it. Box1Create is not named either but stays
  // because it has code. New bodies are appended in the order of the design, with a blank line
  // before each.
  EXPECT_EQ(TCppUnitSource(CppHeader, CppSource).UpdatedSource(design),
            "#include \"Unit1.h\"\n"
            "\n"
            "void TBox1::Box1Create(TObject*) { Caption = \"made\"; }\n"
            "\n"
            "void TBox1::UsedClick(TObject*) {}\n"
            "\n"
            "void TBox1::Button1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}\n"
            "\n"
            "void TBox1::Timer1Timer(TObject*) {}\n");
}

}  // namespace
