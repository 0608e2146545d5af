/*
 * Checks CompileLayout, which turns the text of a form layout into a C++ header, and
 * ClassesDefinedIn, which finds the names of the classes that a header defines. One small layout
 * is compared with its complete header, while others are searched for parts that must or must not
 * appear. Faulty layouts have to end in an EParserError whose message gives the line. A class that
 * the unit itself defines is passed to CompileLayout by name as the third argument; a class known
 * from nowhere is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutCompiler.h"

namespace {

TEST(LayoutCompiler, ASmallBoxGivesItsFieldsHandlersAndTable) {
  // Box1 is the root: it gives the macro and the table their names but becomes no field itself.
  // OkButton becomes the one field, and StdCtrls.h is included for its class. The two events have
  // the same type, so their handlers share one declaration and each gets its own entry in Methods.
  const std::string header = CompileLayout(
      "object Box1: TBox1\n"
      "  OnCreate = Box1Create\n"
      "  object OkButton: TButton\n"
      "    Caption = 'OK'\n"
      "    OnClick = OkButtonClick\n"
      "  end\n"
      "end\n",
      "Unit1.dfm");
  // The full text is compared, including the padding before each backslash, so any change to the
  // generator's wording or layout has to be made here too. The macro opens with public and closes
  // with private, so members written after TBox1_LAYOUT in the class body are private again. Its
  // last line has no backslash, which is what ends the macro.
  EXPECT_EQ(header,
            "// The part of TBox1 that its layout Unit1.dfm gives, written by\n"
            "// kalbrin-layoutc at build time: change the layout, not this file.\n"
            "#pragma once\n"
            "\n"
            "#include <cstddef>\n"
            "\n"
            "#include \"StdCtrls.h\"\n"
            "#include \"TypInfo.h\"\n"
            "\n"
            "// In the body of class TBox1: the layout's components, which reading the\n"
            "// layout sets, and the handlers its events name, which the unit defines.\n"
            "// The fields start null as the class record's factory makes the instance\n"
            "// (an initialiser each would cost the compiler more than the rest).\n"
            "#define TBox1_LAYOUT                                                           \\\n"
            " public:                                                                       \\\n"
            "  TButton *OkButton;                                                           \\\n"
            "  EventHandler<TNotifyEvent> Box1Create,                                       \\\n"
            "                             OkButtonClick;                                    \\\n"
            "                                                                               \\\n"
            " private:\n"
            "\n"
            "// The published fields and methods of the layout: TBox1::Published\n"
            "// derives from TBox1_LayoutTable<TBox1>. A field is data, its\n"
            "// place in the instance; the compiler accepts offsetof of a class without\n"
            "// virtual bases.\n"
            "#pragma GCC diagnostic push\n"
            "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n"
            "template <class C>\n"
            "struct TBox1_LayoutTable {\n"
            "  static constexpr TFieldInfo Fields[] = {\n"
            "      {\"OkButton\", &TButton::ClassRecord, nullptr, nullptr, offsetof(C, OkButton)},\n"
            "  };\n"
            "  static constexpr TMethodInfo Methods[] = {\n"
            "      PublishedMethod<TNotifyEvent, &C::Box1Create>(\"Box1Create\", TypeInfo(TNotifyEvent)),\n"
            "      PublishedMethod<TNotifyEvent, &C::OkButtonClick>(\"OkButtonClick\", TypeInfo(TNotifyEvent)),\n"
            "  };\n"
            "};\n"
            "#pragma GCC diagnostic pop\n");
}

// A layout with parts its header must contain and parts it must lack. The parts are plain
// substrings and may span several lines, in which case they also fix the order of those lines.
// What describes the case and is printed on failure.
struct TCompiledCase {
  const char* What;
  const char* Layout;
  std::vector<const char*> Contains;
  std::vector<const char*> Lacks;
};

class CompiledLayouts : public ::testing::TestWithParam<TCompiledCase> {};

TEST_P(CompiledLayouts, HeaderHasWhatTheLayoutNames) {
  const TCompiledCase& c = GetParam();
  // TNoteGroup is the developer's own, as the unit being compiled defines it.
  const std::string header = CompileLayout(c.Layout, "Layout.dfm", {"TNoteGroup"});
  // A failure prints the whole header after the missing or unwanted part, since the part alone
  // would not show what was generated instead.
  for (const char* part : c.Contains) EXPECT_NE(header.find(part), std::string::npos) << c.What << ": " << part << "\n" << header;
  for (const char* part : c.Lacks) EXPECT_EQ(header.find(part), std::string::npos) << c.What << ": " << part << "\n" << header;
}

// Includes come sorted and once each. An event's type depends on the component's class: OnChange
// is a TTVChangedEvent for the tree but a TNotifyEvent for the edit. AnyMouseDown serves two
// components and is declared once, and an event set to nil gives no handler. A layout without
// handlers gets no Methods table. The strings 'object X: TY' and 'end' inside a list are values,
// so they must neither start a component nor close one. An inherited component such as Label1 gets
// no field, as the ancestor class has it already.
INSTANTIATE_TEST_SUITE_P(
    LayoutCompiler, CompiledLayouts,
    ::testing::Values(
        TCompiledCase{"each kind of component, its class's header included once",
                      "object Box1: TBox1\n"
                      "  object Label1: TLabel\n  end\n"
                      "  object Label2: TLabel\n  end\n"
                      "  object Timer1: TTimer\n  end\n"
                      "  object BitBtn1: TBitBtn\n  end\n"
                      "  object Tree: TTreeView\n  end\n"
                      "  object Menu: TPopupMenu\n  end\n"
                      "  object Inner: TBox\n  end\n"
                      "  object Notes: TNoteGroup\n  end\n"
                      "end\n",
                      {"#include \"Boxes.h\"\n#include \"Buttons.h\"\n#include \"ComCtrls.h\"\n#include \"ExtCtrls.h\"\n"
                       "#include \"Menus.h\"\n#include \"StdCtrls.h\"\n#include \"TypInfo.h\"\n",
                       "  TLabel *Label1,", "        *Label2;", "  TTimer *Timer1;",
                       "  TBitBtn *BitBtn1;", "  TTreeView *Tree;", "  TPopupMenu *Menu;",
                       "  TBox *Inner;",
                       // A developer's own class: its header is the unit's to include.
                       "  TNoteGroup *Notes;",
                       "{\"Notes\", &TNoteGroup::ClassRecord, nullptr, nullptr, offsetof(C, Notes)}"},
                      {"Methods[]", "NoteGroup.h"}},
        TCompiledCase{"nested components are all fields of the root, in layout order",
                      "object Form1: TForm1\n"
                      "  object Panel1: TPanel\n"
                      "    object Group1: TGroupBox\n"
                      "      object Edit1: TEdit\n"
                      "        Text = 'end'\n"
                      "      end\n"
                      "    end\n"
                      "    object Edit2: TEdit\n    end\n"
                      "  end\n"
                      "end\n",
                      {"  TPanel *Panel1;", "  TGroupBox *Group1;", "  TEdit *Edit1,", "       *Edit2;",
                       "offsetof(C, Panel1)},\n      {\"Group1\", &TGroupBox::ClassRecord, nullptr, nullptr, offsetof(C, Group1)},\n"
                       "      {\"Edit1\", &TEdit::ClassRecord, nullptr, nullptr, offsetof(C, Edit1)},\n"
                       "      {\"Edit2\""},
                      {"*Form1"}},
        TCompiledCase{"handlers take their event's type, one declaration per type; one shared by two events "
                      "is declared once",
                      "object Box1: TBox1\n"
                      "  OnCreate = Box1Create\n"
                      "  OnMouseDown = AnyMouseDown\n"
                      "  object Tree: TTreeView\n"
                      "    OnChange = TreeChange\n"
                      "    OnMouseDown = AnyMouseDown\n"
                      "    OnClick = nil\n"
                      "  end\n"
                      "  object Edit1: TEdit\n"
                      "    OnChange = EditChange\n"
                      "  end\n"
                      "  object Notes: TNoteGroup\n"
                      "    OnCreate = NotesCreate\n"
                      "  end\n"
                      "end\n",
                      {"  EventHandler<TNotifyEvent> Box1Create,                                       \\\n"
                       "                             EditChange,                                       \\\n"
                       "                             NotesCreate;                                      \\\n"
                       "  EventHandler<TMouseEvent> AnyMouseDown;                                      \\\n"
                       "  EventHandler<TTVChangedEvent> TreeChange;",
                       "PublishedMethod<TMouseEvent, &C::AnyMouseDown>(\"AnyMouseDown\", TypeInfo(TMouseEvent)),\n"
                       "      PublishedMethod<TTVChangedEvent, &C::TreeChange>"},
                      {"AnyMouseDown,", "nil"}},
        TCompiledCase{"values of every kind are passed over on the way to the next component",
                      "object Box1: TBox1\n"
                      "  object Bar: TStatusBar\n"
                      "    Font.Style = [fsBold, fsItalic]\n"
                      "    Font.Height = -11\n"
                      "    Panels = <\n"
                      "      item\n        Text = 'one'\n        Width = 50\n      end\n"
                      "      item\n        Width = 60\n      end>\n"
                      "    Tag = 2147483647\n"
                      "  end\n"
                      "  object List: TListBox\n"
                      "    Items.Strings = (\n      'object X: TY'\n      'end')\n"
                      "    OnClick = ListClick\n"
                      "  end\n"
                      "  object Image1: TImage\n"
                      "    Picture.Data = {09544269746D6170}\n"
                      "  end\n"
                      "  object Last: TButton\n"
                      "    Caption = 'A' + \n      'B'\n"
                      "  end\n"
                      "end\n",
                      {"  TStatusBar *Bar;", "  TListBox *List;", "  TImage *Image1;",
                       "  TButton *Last;", "  EventHandler<TNotifyEvent> ListClick;"},
                      {"TY *"}},
        TCompiledCase{"an inherited layout declares only what its class adds",
                      "inherited Box2: TBox2\n"
                      "  OnCreate = Box2Create\n"
                      "  inherited Label1: TLabel\n"
                      "    Caption = 'Changed'\n"
                      "  end\n"
                      "  object Extra: TEdit\n  end\n"
                      "end\n",
                      {"  TEdit *Extra;", "  EventHandler<TNotifyEvent> Box2Create;"},
                      {"Label1"}}));

// A faulty layout and the complete message it must give. Messages end with the line of the fault,
// counted from 1, so adding a line to a layout means changing the number here as well.
struct TRefusedCase {
  const char* What;
  const char* Layout;
  const char* Message;
};

class RefusedLayouts : public ::testing::TestWithParam<TRefusedCase> {};

// No class names are passed here, so a class must be known from the platform or a package to be
// accepted; TKnobDial is not and is refused.
TEST_P(RefusedLayouts, NameTheFaultAndItsLine) {
  const TRefusedCase& c = GetParam();
  try {
    CompileLayout(c.Layout, "Layout.dfm");
    // Reached only when CompileLayout returns normally. Without this a layout that is wrongly
    // accepted would let the test pass, as nothing else would be checked.
    ADD_FAILURE() << c.What << ": compiled";
  } catch (const EParserError& e) {
    // The comparison is exact, not a search, so wording and line number are both fixed. An
    // exception of another type is not caught here and makes googletest fail the case.
    EXPECT_EQ(e.Message(), c.Message) << c.What;
  }
}

INSTANTIATE_TEST_SUITE_P(
    LayoutCompiler, RefusedLayouts,
    ::testing::Values(
        TRefusedCase{"text the reader refuses", "object Box1: TBox1\n  Left = \nend\n",
                     "'end' expected on line 4"},
        TRefusedCase{"a binary layout", "TPF0\x06TBox1\x04Box1\x00\x00", "'object' expected on line 1"},
        TRefusedCase{"a component name used twice, letter case ignored",
                     "object Box1: TBox1\n  object Edit1: TEdit\n  end\n  object Panel1: TPanel\n"
                     "    object EDIT1: TEdit\n    end\n  end\nend\n",
                     "The component name EDIT1 is used on line 2 already on line 5"},
        TRefusedCase{"a component named by a C++ keyword",
                     "object Box1: TBox1\n  object delete: TButton\n  end\nend\n",
                     "The component name delete cannot be a C++ name on line 2"},
        TRefusedCase{"a reserved class name", "object Box1: __TBox1\nend\n",
                     "The class name __TBox1 cannot be a C++ name on line 1"},
        TRefusedCase{"a handler named by a C++ keyword",
                     "object Box1: TBox1\n  Left = 0\n  OnCreate = switch\nend\n",
                     "The handler name switch cannot be a C++ name on line 3"},
        TRefusedCase{"an event the component's class lacks",
                     "object Box1: TBox1\n  object B: TButton\n    Caption = 'x'\n    OnFrobnicate = BFrob\n  end\nend\n",
                     "TButton has no event OnFrobnicate on line 4"},
        TRefusedCase{"an event of an unknown class that no container class has",
                     "object Box1: TBox1\n  OnFrobnicate = BoxFrob\nend\n",
                     "The type of event OnFrobnicate of TBox1 is not known: no container class has it on line 2"},
        TRefusedCase{"one handler for events of two types",
                     "object Box1: TBox1\n  OnClick = Any\n  object B: TButton\n    OnMouseDown = Any\n  end\nend\n",
                     "The handler Any serves a TNotifyEvent on line 2 and cannot serve a TMouseEvent on line 4"},
        TRefusedCase{"a class that nothing declares, however deep",
                     "object Box1: TBox1\n  object P: TPanel\n    object Dial: TKnobDial\n    end\n  end\nend\n",
                     "Class TKnobDial is not declared by the platform, a package or the unit on line 3"},
        TRefusedCase{"a handler named like a component",
                     "object Box1: TBox1\n  OnCreate = Edit1\n  object Edit1: TEdit\n  end\nend\n",
                     "The handler Edit1 has the name of the component on line 3 on line 2"}));

// What a unit's header defines, not what it only names.
TEST(LayoutCompiler, ClassesDefinedInAHeader) {
  // TLater is only declared ahead and has no body. The word subclass ends in class but stands in a
  // comment, TRecord is a struct, and TKind follows the word class but is an enumeration. TPlain
  // has a tab before its name and its brace on the next line, so other white space than a single
  // blank must be accepted.
  const std::string header =
      "class TLater;\nclass TAddressBox : public TBox {\n};\nclass\tTPlain\n{\n};\n"
      "// subclass TNot : x\nstruct TRecord {};\nenum class TKind : int { A };\n";
  // The result is a set, so the order of the classes in the header plays no part in the
  // comparison.
  EXPECT_EQ(ClassesDefinedIn(header), (std::set<std::string>{"TAddressBox", "TPlain"}));
}

}  // namespace
