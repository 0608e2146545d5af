// The designer's tools over the selection: lining up, one size, tab order,
// stepping with Tab, and the default event handler. Each is one step of
// undo; each refuses what it cannot do and changes nothing then.
#include <gtest/gtest.h>

#include "DesignTools.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// Drops three buttons on the designer, runs one selection tool on them and compares the bounds,
// tab orders, names or handlers that result. The tests work through the shared designer_ and its
// current selection, so what is selected, and in which order, is part of each tool's input. Undo
// replaces the components, so a pointer taken before it must not be used after it; the accessors
// look the buttons up again, and SelectAll has to be called again where a test needs all three.
class Tools : public DesignerTest {
 protected:
  // Three buttons of different sizes, selected in the order A, B, C.
  void SetUp() override {
    DesignerTest::SetUp();
    for (TPoint at : {TPoint{16, 16}, TPoint{120, 64}, TPoint{40, 160}}) DropAt("TButton", at.X, at.Y);
    // SetBounds takes left, top, width and height, while the expected rectangles hold left, top,
    // right and bottom: this one reads back as {16, 16, 96, 40}.
    A()->SetBounds(16, 16, 80, 24);
    B()->SetBounds(120, 64, 40, 40);
    C()->SetBounds(40, 160, 100, 16);
    SelectAll();
  }
  // Looked up by name: an undo makes the components anew.
  TControl* A() const { return ControlNamed("Button1"); }
  TControl* B() const { return ControlNamed("Button2"); }
  TControl* C() const { return ControlNamed("Button3"); }
  // Select starts a new selection with A alone and the toggles add to it, which makes A the first
  // chosen, the one the others line up on.
  void SelectAll() {
    designer_->Select(A());
    designer_->ToggleSelected(B());
    designer_->ToggleSelected(C());
  }
  // Returns copies of the rectangles, so a list taken before an edit can still be compared after
  // an undo.
  std::vector<TRect> Bounds() const { return {A()->BoundsRect(), B()->BoundsRect(), C()->BoundsRect()}; }
};

TEST_F(Tools, AlignLinesTheSelectionUpOnTheFirstChosen) {
  // For HCenter, A's centre is (16 + 96) / 2 = 56, so B, 40 wide, goes to 36 and C, 100 wide, to
  // 6. Right puts C at 96 - 100 = -4, as the result is not held inside the root. HSpace spreads
  // the left edges, not the gaps: by position the order is A, C, B, so C lands midway between 16
  // and 120, at 68.
  const struct {
    TAlignEdge Edge;
    std::vector<TRect> Expected;
  } cases[] = {
      {TAlignEdge::Left, {{16, 16, 96, 40}, {16, 64, 56, 104}, {16, 160, 116, 176}}},
      {TAlignEdge::Right, {{16, 16, 96, 40}, {56, 64, 96, 104}, {-4, 160, 96, 176}}},
      {TAlignEdge::Top, {{16, 16, 96, 40}, {120, 16, 160, 56}, {40, 16, 140, 32}}},
      {TAlignEdge::Bottom, {{16, 16, 96, 40}, {120, 0, 160, 40}, {40, 24, 140, 40}}},
      {TAlignEdge::HCenter, {{16, 16, 96, 40}, {36, 64, 76, 104}, {6, 160, 106, 176}}},
      {TAlignEdge::VCenter, {{16, 16, 96, 40}, {120, 8, 160, 48}, {40, 20, 140, 36}}},
      // Spread between the outermost two, in the order they lie.
      {TAlignEdge::HSpace, {{16, 16, 96, 40}, {120, 64, 160, 104}, {68, 160, 168, 176}}},
      {TAlignEdge::VSpace, {{16, 16, 96, 40}, {120, 88, 160, 128}, {40, 160, 140, 176}}},
  };
  const std::vector<TRect> before = Bounds();
  for (const auto& c : cases) {
    AlignSelection(*designer_, c.Edge);
    EXPECT_EQ(Bounds(), c.Expected) << int(c.Edge);
    designer_->Undo();
    EXPECT_EQ(Bounds(), before) << "one step of undo: " << int(c.Edge);
    // The undo made new components, so the next case needs them selected afresh.
    SelectAll();
  }
  // One control alone has nothing to line up with, so the call must throw.
  designer_->Select(A());
  EXPECT_THROW(AlignSelection(*designer_, TAlignEdge::Left), EDesignError);
}

TEST_F(Tools, SizeMakesTheSelectionTheLargestsOrTheSmallestsSize) {
  SizeSelection(*designer_, TSizeSide::Width, TSizeTo::Largest);
  EXPECT_EQ(A()->Width(), 100);
  EXPECT_EQ(B()->Width(), 100);
  EXPECT_EQ(C()->Height(), 16) << "heights stay";
  designer_->Undo();
  EXPECT_EQ(B()->Width(), 40);
  designer_->Select(A());
  designer_->ToggleSelected(B());
  // Of A's 24 and B's 40 the smaller is 24; C's 16 does not count, as C is not selected.
  SizeSelection(*designer_, TSizeSide::Height, TSizeTo::Smallest);
  EXPECT_EQ(B()->Height(), 24);
  EXPECT_EQ(C()->Height(), 16) << "only the selection";
}

TEST_F(Tools, TabOrderFollowsTheNamesGivenAndRefusesWhatItCannotOrder) {
  SetTabOrder(*designer_, {C()->Name(), A()->Name(), B()->Name()});
  // TabOrder belongs to TWinControl, and the cast is unchecked, so pass only windowed controls
  // such as the buttons, not the label dropped below.
  auto order = [](TControl* c) { return static_cast<TWinControl*>(c)->TabOrder(); };
  EXPECT_EQ(order(C()), 0);
  EXPECT_EQ(order(A()), 1);
  EXPECT_EQ(order(B()), 2);
  EXPECT_NE(designer_->LayoutText().find("TabOrder = 0"), std::string::npos);
  designer_->Undo();
  EXPECT_EQ(order(A()), 0);

  DropAt("TLabel", 200, 200);
  TComponent* panel = DropAt("TPanel", 200, 8);
  DynCast<TControl>(panel)->SetBounds(200, 8, 100, 40);
  // One name that no component has, and one of a label, which has no place in the tab order.
  const std::vector<std::vector<std::string>> refused = {{"Nobody"}, {"Label1"}};
  for (const auto& names : refused) {
    EXPECT_THROW(SetTabOrder(*designer_, names), EDesignError) << names.back();
    EXPECT_EQ(order(A()), 0);
  }
  designer_->Select(panel);
  TComponent* inner = DropAt("TButton", 208, 16);
  // The drop point 208, 16 lies within the panel's 200, 8 to 300, 48. Were the button not the
  // panel's child, the refusal below would prove nothing about containers.
  ASSERT_EQ(DynCast<TControl>(inner)->Parent(), panel);
  EXPECT_THROW(SetTabOrder(*designer_, {A()->Name(), inner->Name()}), EDesignError) << "another container";
}

TEST_F(Tools, TabStepsThroughTheComponentsBothWaysAroundTheRoot) {
  designer_->Select(designer_->Root());
  std::vector<std::string> forward, backward;
  // Four steps make a full round: three buttons and then the root.
  for (int i = 0; i < 4; ++i) {
    StepSelection(*designer_, true);
    forward.push_back(SelectedNames().front());
  }
  // The first loop ended on the root, so this one starts there without a new Select, and its first
  // step back is to Button3.
  for (int i = 0; i < 4; ++i) {
    StepSelection(*designer_, false);
    backward.push_back(SelectedNames().front());
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"Button1", "Button2", "Button3", "Box1"}));
  EXPECT_EQ(backward, (std::vector<std::string>{"Button3", "Button2", "Button1", "Box1"}));
}

TEST_F(Tools, TheDefaultHandlerIsNamedAsTheIDENamesItAndKeptOnceMade) {
  const struct {
    const char* ClassName;
    const char* Event;
  } cases[] = {{"TButton", "OnClick"}, {"TEdit", "OnChange"}, {"TMemo", "OnChange"}, {"TTimer", "OnTimer"},
               {"TCheckBox", "OnClick"}};
  for (const auto& c : cases) {
    TComponent* dropped = DropAt(c.ClassName, 200, 120);
    EXPECT_EQ(DefaultEventOf(*designer_, dropped), c.Event) << c.ClassName;
    const std::string handler = AddDefaultHandler(*designer_, dropped);
    EXPECT_EQ(handler, HandlerNameFor(dropped, c.Event));
    EXPECT_EQ(designer_->HandlerOf(dropped, c.Event), handler);
    EXPECT_EQ(AddDefaultHandler(*designer_, dropped), handler) << "a second double click keeps it";
  }
  // The name is the component's name and the event's without its "On". Asking for it adds nothing
  // to the unit, as the next check shows.
  EXPECT_EQ(HandlerNameFor(A(), "OnClick"), A()->Name() + "Click");
  EXPECT_EQ(UnitText().find("procedure " + A()->Name() + "Click"), std::string::npos) << "none made unasked";
}

}  // namespace
