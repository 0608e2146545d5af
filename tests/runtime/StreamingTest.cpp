#include <regex>
#include <sstream>

#include "DesignedBoxes.h"
#include "ObjectText.h"
#include "Support.h"

namespace {

class OwnedComponentStreaming : public DesignedPackageTest {
 protected:
  template <class T = TComponentsBox>
  static Owned<T> Create(const char* className, TComponent* owner = nullptr,
                         const std::function<void(TComponent&)>& prepare = {}) {
    return Owned<T>(static_cast<T*>(CreateComponent(FixtureClass(className), owner, prepare)));
  }
  static Owned<TComponentsBox> CreateEmpty() {
    return Create("TComponentsBox", nullptr, [](TComponent& c) { c.SetDesignInstance(true); });
  }
};

// The root's layout in text form, written by the platform's writer.
std::string LayoutText(TComponent* root, TComponent* ancestor = nullptr) {
  TStringStream stream;
  stream.WriteDescendent(root, ancestor);
  return ObjectBinaryToText(stream.DataString());
}

void ReadLayoutText(const std::string& text, TComponent* root) {
  TStringStream stream(ObjectTextToBinary(text));
  stream.ReadComponent(root);
}

// The names of the root's direct children in a layout's text, in order.
std::vector<std::string> ChildrenInLayout(const std::string& text) {
  static const std::regex child(R"(^  (?:object|inherited|inline) (\w+):)");
  std::vector<std::string> names;
  std::istringstream lines(text);
  std::smatch m;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, m, child)) names.push_back(m[1]);
  return names;
}

std::vector<std::string> ControlNames(const TWinControl* parent) {
  std::vector<std::string> names;
  for (int i = 0; i < parent->ControlCount(); ++i) names.push_back(parent->Controls(i)->Name());
  return names;
}

using Names = std::vector<std::string>;

TEST_F(OwnedComponentStreaming, AsItsOwnRootAContainerWritesItsControlsThenItsOtherComponents) {
  // Owned in the order button, timer, label, table.
  Owned<TComponentsBox> box = Create("TComponentsBox");
  const std::string text = LayoutText(box.get());
  EXPECT_EQ(ChildrenInLayout(text), (Names{"Button1", "Label1", "Timer1", "Table1"})) << text;

  // What was written reads back into a container of the class.
  Owned<TComponentsBox> copy = CreateEmpty();
  ReadLayoutText(text, copy.get());
  EXPECT_EQ(ComponentNames(copy.get()), (Names{"Button1", "Label1", "Timer1", "Table1"}));
  ASSERT_TRUE(copy->Table1 && copy->Timer1);
  EXPECT_EQ(copy->Table1->TableName, "CUSTOMER");
  EXPECT_EQ(copy->Timer1->Interval(), 250u);
  EXPECT_EQ(copy->Timer1->DesignInfo(), box->Timer1->DesignInfo());

  // A component with a parent is left to that parent even when it is no
  // control: the test is HasParent, not the class.
  CreateComponent(FixtureClass("TParentedThing"), box.get())->SetName("Thing");
  EXPECT_EQ(ChildrenInLayout(LayoutText(box.get())), (Names{"Button1", "Label1", "Timer1", "Table1"}));

  // The other two containers do the same.
  for (const char* name : {"TDesignedGroupBox", "TDesignedScrollBox"}) {
    Owned<TWinControl> container = Create<TWinControl>(name);
    TComponent* clock = Construct<TTimer>(container.get());
    clock->SetName("Clock");
    clock->SetComponentIndex(0);  // ownership order, not the order of the controls, places it
    EXPECT_EQ(ChildrenInLayout(LayoutText(container.get())), (Names{"Inner", "Clock"})) << name;
  }
}

TEST_F(OwnedComponentStreaming, InAnotherRootsLayoutAContainerWritesNoneOfItsOwnComponents) {
  Owned<TForm> form{Construct<TForm>(nullptr)};
  form->SetName("HostForm");
  Owned<TComponentsBox> owned = Create("TComponentsBox", form.get());
  TComponentsBox* box = owned.release();  // the form frees it
  box->SetName("Box");
  box->SetParent(form.get());
  auto* outer = Construct<TButton>(form.get());
  outer->SetName("Outer");
  outer->SetParent(box);

  const std::string text = LayoutText(form.get());
  EXPECT_EQ(ChildrenInLayout(text), (Names{"Box"})) << text;
  EXPECT_NE(text.find("    object Outer: TButton"), std::string::npos) << text;
  for (const char* own : {"Button1", "Timer1", "Label1", "Table1"})
    EXPECT_EQ(text.find(own), std::string::npos) << own << " was written into the form's layout:\n" << text;
}

TEST_F(OwnedComponentStreaming, TheReaderPutsAComponentAtThePositionTheLayoutGives) {
  struct Case {
    const char* Child;
    int Position;
    Names Components;  // the box's components afterwards
    Names Controls;    // and its child controls
  };
  const Names unchanged{"Button1", "Timer1", "Label1", "Table1"};
  const Names controls{"Button1", "Label1"};
  const Case cases[] = {
      {"Timer1: TTimer", 3, {"Button1", "Label1", "Table1", "Timer1"}, controls},
      {"Timer1: TTimer", 2, unchanged, controls},  // where it already is
      {"Table1: TTable", 2, {"Button1", "Table1", "Timer1", "Label1"}, controls},
      {"Timer1: TTimer", 1, unchanged, controls},   // a position among the controls
      {"Timer1: TTimer", 4, unchanged, controls},   // past the last parentless component
      {"Timer1: TTimer", -1, unchanged, controls},
      {"Button1: TButton", 1, unchanged, {"Label1", "Button1"}},  // controls are the base class's
  };
  for (const Case& c : cases) {
    Owned<TComponentsBox> box = Create("TComponentsBox");
    ASSERT_EQ(ComponentNames(box.get()), unchanged);
    const std::string text = std::string("inherited ComponentsBox: TComponentsBox\n  inherited ") + c.Child + " [" +
                             std::to_string(c.Position) + "]\n  end\nend\n";
    ReadLayoutText(text, box.get());
    EXPECT_EQ(ComponentNames(box.get()), c.Components) << text;
    EXPECT_EQ(ControlNames(box.get()), c.Controls) << text;
  }
}

TEST_F(OwnedComponentStreaming, AParentedComponentThatIsNoControlIsPlacedAmongTheParentlessOnes) {
  Owned<TComponentsBox> box = Create("TComponentsBox");
  CreateComponent(FixtureClass("TParentedThing"), box.get())->SetName("Thing");
  ReadLayoutText("inherited ComponentsBox: TComponentsBox\n  inherited Thing: TParentedThing [3]\n  end\nend\n",
                 box.get());
  // Position 3 is the second parentless component: the table, at index 3.
  EXPECT_EQ(ComponentNames(box.get()), (Names{"Button1", "Timer1", "Label1", "Thing", "Table1"}));
}

TEST_F(OwnedComponentStreaming, AnOrderChangedInADescendantSurvivesWritingAndReading) {
  Owned<TComponentsBox> ancestor = Create("TComponentsBox");
  Owned<TComponentsBox> changed = Create("TComponentsBox");
  changed->Table1->SetComponentIndex(1);  // the table now comes before the timer
  const std::string text = LayoutText(changed.get(), ancestor.get());

  Owned<TComponentsBox> fresh = Create("TComponentsBox");
  ReadLayoutText(text, fresh.get());
  EXPECT_EQ(ComponentNames(fresh.get()), ComponentNames(changed.get())) << text;
}

}  // namespace
