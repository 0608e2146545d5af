/*
 * Exercises the base behaviour of windowed and graphic controls: parenting, window handles,
 * layout, inherited properties, published property tables, tab order, focus, hit tests and
 * painting. Most tests build a small tree with the fixture's Make, change one control and then
 * look at what its parent, its children or the window records show. One component owns what Make
 * builds, while SetParent arranges it, so ownership and parenting can be tested apart. Windows
 * come into being on demand, and a tree needs SetParentWindow on its top control before a handle
 * can be asked for. The property tests read the class tables directly and need no tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChangeCounter.h"
#include "Controls.h"
#include "Forms.h"
#include "ObjectText.h"
#include "StdCtrls.h"

namespace {

// Windowed and graphic controls that show what the protected side does.
class TProbe : public TWinControl {
  DECLARE_CLASS(TProbe, TWinControl)
 public:
  using TWinControl::CreateParams;
};

class TSwatch : public TGraphicControl {
  DECLARE_CLASS(TSwatch, TGraphicControl)
 public:
  // Read at each paint, so a test can change it at any time before painting.
  TColor Fill = clLime;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Fill);
    // Coordinates are the control's own: the fill starts at 0, 0 wherever the control stands in
    // its parent.
    Canvas()->FillRect(TRect{0, 0, Width(), Height()});
  }
};

}  // namespace

DEFINE_PLAIN_CLASS(TProbe, "ControlsTest")
DEFINE_PLAIN_CLASS(TSwatch, "ControlsTest")

namespace {

struct ControlsTest : ::testing::Test {
  // Owns what Make builds. A control that is freed earlier leaves this list by itself, so tests
  // may free some controls and leave the rest to the end of the test.
  Owned<TComponent> owner{Construct<TComponent>(nullptr)};

  // Builds a control that the fixture owns and the given parent shows. A null parent leaves it
  // loose, for tests of controls without one. Bounds takes left, top, width and height, while a
  // TRect in braces takes left, top, right and bottom; the expected values below use both forms.
  template <class T = TProbe>
  T* Make(TWinControl* parent, TRect bounds, const char* name = "") {
    T* c = Construct<T>(owner.get());
    c->SetName(name);
    c->SetBoundsRect(bounds);
    // The parent comes after name and bounds, so a control is complete when it enters the parent's
    // list and the parent's layout.
    if (parent) c->SetParent(parent);
    return c;
  }
};

// ---------------------------------------------------------------------------
// Parenting and ownership

TEST_F(ControlsTest, ChildrenKeepInsertionOrderAndMoveBetweenParents) {
  TProbe* a = Make(nullptr, Bounds(0, 0, 100, 100));
  TProbe* b = Make(nullptr, Bounds(0, 0, 100, 100));
  TProbe* x = Make(a, Bounds(0, 0, 10, 10));
  TSwatch* y = Make<TSwatch>(a, Bounds(0, 0, 10, 10));
  ASSERT_EQ(a->ControlCount(), 2);
  EXPECT_EQ(a->Controls(0), x);
  EXPECT_EQ(a->Controls(1), y);
  EXPECT_EQ(x->GetParentComponent(), a);
  EXPECT_TRUE(x->HasParent());

  // Setting a new parent takes the control out of the old list and appends it to the new one. In
  // a, y moves down from index 1 to index 0.
  x->SetParent(b);
  EXPECT_EQ(a->ControlCount(), 1);
  EXPECT_EQ(a->Controls(0), y);
  EXPECT_EQ(b->Controls(0), x);
  EXPECT_TRUE(a->ContainsControl(y));
  EXPECT_FALSE(a->ContainsControl(x));
  // Index 1 was valid before x left; now it equals the count and is out of range.
  EXPECT_THROW(a->Controls(1), EListError);
  try {
    a->Controls(-1);
    ADD_FAILURE() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
}

TEST_F(ControlsTest, AControlCannotContainItself) {
  TProbe* a = Make(nullptr, Bounds(0, 0, 100, 100));
  TProbe* b = Make(a, Bounds(0, 0, 10, 10));
  // The first round offers a itself, the second its own child b. Both would close a loop in the
  // tree and are refused with the same message.
  for (TWinControl* bad : {static_cast<TWinControl*>(a), static_cast<TWinControl*>(b)}) {
    try {
      a->SetParent(bad);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), "A control cannot have itself as its parent");
    }
  }
  // The refused calls must leave the old state, here no parent at all.
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(ControlsTest, FreeingAParentFreesItsChildrenWhoeverOwnsThem) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  Make(parent, Bounds(0, 0, 10, 10), "Child1");
  Make<TSwatch>(parent, Bounds(0, 0, 10, 10), "Child2");
  // All three belong to the fixture's owner; the parent only shows the two children. That lets the
  // next step tell freeing by parent from freeing by owner.
  ASSERT_EQ(owner->ComponentCount(), 3);
  parent->Free();
  // Zero means the parent and both children are gone, and each has left the owner's list.
  EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(ControlsTest, FreeingAChildTakesItOutOfItsParent) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  TProbe* child = Make(parent, Bounds(0, 0, 10, 10));
  child->Free();
  EXPECT_EQ(parent->ControlCount(), 0);
}

// ---------------------------------------------------------------------------
// Windows

TEST_F(ControlsTest, CreationParametersFollowTheControlAndItsParent) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 200, 100), "Parent1");
  // A control without a parent control needs a window to hang under. The application's own window
  // serves as that host in these tests.
  parent->SetParentWindow(Application->Handle());
  TProbe* child = Make(parent, Bounds(5, 6, 70, 80), "Child1");
  child->SetCaption("Hello");
  child->SetTabStop(true);

  TCreateParams params;
  // CreateParams only fills in the record that a window would be made from, so the values can be
  // checked before the child has a window.
  child->CreateParams(params);
  EXPECT_EQ(params.WndParent, parent->Handle());
  EXPECT_EQ(params.Caption, "Hello");
  EXPECT_EQ((params.X), 5);
  EXPECT_EQ((params.Y), 6);
  EXPECT_EQ((params.Width), 70);
  EXPECT_EQ((params.Height), 80);
  EXPECT_EQ(params.Style & (WS_CHILD | WS_VISIBLE | WS_TABSTOP), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  EXPECT_EQ(params.WinClassName, "TProbe");

  TProbe* loose = Make(nullptr, Bounds(0, 0, 10, 10), "Loose1");
  // The same record is used again, so the parent handle left from the child must be overwritten
  // with zero, not just left alone.
  loose->CreateParams(params);
  EXPECT_EQ(params.WndParent, HWND(0));
}

TEST_F(ControlsTest, AChildWindowWithoutParentWindowCannotBeCreated) {
  TProbe* loose = Make(nullptr, Bounds(0, 0, 10, 10), "Loose1");
  int before = WindowCount();
  try {
    // Asking for the handle is what starts creation. It has to fail before a window is recorded,
    // which the count taken above shows.
    loose->Handle();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'Loose1' has no parent window");
  }
  EXPECT_FALSE(loose->HandleAllocated());
  EXPECT_EQ(WindowCount(), before);
}

TEST_F(ControlsTest, HandleCreatesTheParentsWindowFirstAndRecordsTheWindow) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 200, 100), "Parent1");
  parent->SetParentWindow(Application->Handle());
  TProbe* child = Make(parent, Bounds(5, 6, 70, 80), "Child1");
  child->SetCaption("Text");

  // Only the child is asked. Its window needs the parent's handle, so the parent's window is made
  // on the way.
  HWND h = child->Handle();
  ASSERT_TRUE(parent->HandleAllocated());
  auto record = FindWindowRecord(h);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Parent, parent->Handle());
  // The record leads from a window back to its control, the same way FindControl goes.
  EXPECT_EQ(record->Control, child);
  EXPECT_EQ(record->Rect, Bounds(5, 6, 70, 80));
  EXPECT_EQ(record->Caption, "Text");
  EXPECT_EQ(FindControl(h), child);
  EXPECT_EQ(FindWindowRecord(parent->Handle())->Parent, Application->Handle());
  EXPECT_EQ(ChildWindows(parent->Handle()), std::vector<HWND>{h});

  // The record follows later changes.
  child->SetBounds(1, 2, 3, 4);
  // Neither change may make a new window: the old handle h is still used for the lookups that
  // follow.
  child->SetCaption("Other");
  EXPECT_EQ(FindWindowRecord(h)->Rect, Bounds(1, 2, 3, 4));
  EXPECT_EQ(FindWindowRecord(h)->Caption, "Other");
}

TEST_F(ControlsTest, DestroyHandleTakesTheChildWindowsAndHandleMakesThemAgain) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 200, 100), "Parent1");
  parent->SetParentWindow(Application->Handle());
  TProbe* child = Make(parent, Bounds(0, 0, 10, 10), "Child1");
  TProbe* grandchild = Make(child, Bounds(0, 0, 5, 5), "Grandchild1");
  // Taken while none of the three has a window, so the grandchild's handle below accounts for all
  // three new ones.
  int before = WindowCount();
  HWND old = grandchild->Handle();
  EXPECT_EQ(WindowCount(), before + 3);

  // Destroying the top window takes the lower ones with it. The controls stay alive and only lose
  // their handles, and the old handle no longer finds a record.
  parent->DestroyHandle();
  EXPECT_FALSE(child->HandleAllocated());
  EXPECT_FALSE(grandchild->HandleAllocated());
  EXPECT_FALSE(FindWindowRecord(old));
  EXPECT_EQ(WindowCount(), before);

  // Creating the parent's window again brings back the visible children's.
  parent->HandleNeeded();
  EXPECT_TRUE(child->HandleAllocated());
  EXPECT_TRUE(grandchild->HandleAllocated());
  EXPECT_EQ(FindWindowRecord(grandchild->Handle())->Parent, child->Handle());
}

TEST_F(ControlsTest, AWindowFollowsItsControlToANewParentOrIsMadeThereAfterDestruction) {
  TProbe* first = Make(nullptr, Bounds(0, 0, 100, 100), "First1");
  TProbe* second = Make(nullptr, Bounds(0, 0, 100, 100), "Second1");
  first->SetParentWindow(Application->Handle());
  second->SetParentWindow(Application->Handle());
  TProbe* child = Make(first, Bounds(0, 0, 10, 10), "Child1");

  HWND h = child->Handle();
  // A live window is moved, not made again: the handle stays the same and only the parent in its
  // record changes.
  child->SetParent(second);
  EXPECT_EQ(child->Handle(), h);
  EXPECT_EQ(FindWindowRecord(h)->Parent, second->Handle());

  child->DestroyHandle();
  // Without a window there is nothing to move, so this changes the tree only. The window is made
  // under the first parent when Handle is next called.
  child->SetParent(first);
  EXPECT_FALSE(child->HandleAllocated());
  EXPECT_EQ(FindWindowRecord(child->Handle())->Parent, first->Handle());

  // With no parent window to hang under, the window goes.
  child->SetParent(nullptr);
  EXPECT_FALSE(child->HandleAllocated());
}

TEST_F(ControlsTest, FreeingAControlRemovesItsWindows) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100), "Parent1");
  parent->SetParentWindow(Application->Handle());
  Make(parent, Bounds(0, 0, 10, 10), "Child1")->Handle();
  // The child's Handle call made the parent's window too, so this count includes both, and freeing
  // the parent must lower it by 2.
  int before = WindowCount();
  parent->Free();
  EXPECT_EQ(WindowCount(), before - 2);
}

// ---------------------------------------------------------------------------
// Bounds, alignment, anchors and constraints

TEST_F(ControlsTest, AlignedChildrenShareTheClientAreaInThePlatformsOrder) {
  // In 200 x 100, top and bottom take the full width first: rows 0 to 20 and 90 to 100. Left and
  // right share the height between them, 0 to 30 and 160 to 200, and the client control gets the
  // rest, 30 to 160. Of each proposed size only the part across its edge counts, such as the 20 of
  // the top strip; the ones are replaced.
  TProbe* parent = Make(nullptr, Bounds(0, 0, 200, 100));
  struct Case {
    TAlign Align;
    TRect Proposed;
    TRect Expected;
  };
  // Created client first, so the order of placing is not the order of creation.
  const Case cases[] = {
      {alClient, Bounds(0, 0, 1, 1), TRect{30, 20, 160, 90}},
      {alRight, Bounds(0, 0, 40, 1), TRect{160, 20, 200, 90}},
      {alLeft, Bounds(0, 0, 30, 1), TRect{0, 20, 30, 90}},
      {alBottom, Bounds(0, 0, 1, 10), TRect{0, 90, 200, 100}},
      {alTop, Bounds(0, 0, 1, 20), TRect{0, 0, 200, 20}},
  };
  std::vector<TProbe*> children;
  for (const Case& c : cases) {
    TProbe* child = Make(parent, c.Proposed);
    child->SetAlign(c.Align);
    children.push_back(child);
  }
  // Compared only after all are aligned, because each later SetAlign moves the children placed
  // before it.
  for (std::size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(children[i]->BoundsRect(), cases[i].Expected) << GetEnumName(TypeInfo(TAlign), cases[i].Align);

  // Resizing the parent re-aligns; a hidden child gives up its room.
  parent->SetBounds(0, 0, 300, 150);
  EXPECT_EQ(children[0]->BoundsRect(), (TRect{30, 20, 260, 140}));
  // Child 4 is the top strip of 20, so the client control's top goes from 20 to 0.
  children[4]->Hide();
  EXPECT_EQ(children[0]->BoundsRect(), (TRect{30, 0, 260, 140}));
}

TEST_F(ControlsTest, ControlsOfOneAlignmentStackFromTheirEdge) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  TProbe* lower = Make(parent, Bounds(0, 50, 10, 10));
  TProbe* upper = Make(parent, Bounds(0, 0, 10, 20));
  // Lower is created and aligned first, which takes it from 50 to the top edge. Aligning upper,
  // whose top is 0, still puts it above and pushes lower down to 20. Both stretch to the parent's
  // width and keep their own height.
  lower->SetAlign(alTop);
  upper->SetAlign(alTop);
  EXPECT_EQ(upper->BoundsRect(), (TRect{0, 0, 100, 20}));
  EXPECT_EQ(lower->BoundsRect(), (TRect{0, 20, 100, 30}));
}

TEST_F(ControlsTest, AnchorsDecideHowChildrenFollowTheirParentsSize) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  struct Case {
    TAnchors Anchors;
    TRect Expected;  // after the parent grows by 20 and 10
  };
  // The parent grows by 20 across and 10 down. Anchored right and bottom, a child moves by the
  // full growth, from 10, 10 to 30, 20. Anchored on all four sides it stays and grows to 50 x 40.
  // With no anchors it moves by half the growth, to 20, 15.
  const Case cases[] = {
      {TAnchors{akLeft, akTop}, Bounds(10, 10, 30, 30)},
      {TAnchors{akRight, akBottom}, Bounds(30, 20, 30, 30)},
      {TAnchors{akLeft, akTop, akRight, akBottom}, Bounds(10, 10, 50, 40)},
      {TAnchors{}, Bounds(20, 15, 30, 30)},
  };
  std::vector<TProbe*> children;
  for (const Case& c : cases) {
    TProbe* child = Make(parent, Bounds(10, 10, 30, 30));
    child->SetAnchors(c.Anchors);
    children.push_back(child);
  }
  // One resize of the shared parent drives all four cases, so the anchors have to be set before
  // it.
  parent->SetBounds(0, 0, 120, 110);
  for (std::size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(children[i]->BoundsRect(), cases[i].Expected) << SetToString(TypeInfo(TAnchors), cases[i].Anchors.Bits());
}

TEST_F(ControlsTest, ConstraintsLimitEverySizeChange) {
  TProbe* c = Make(nullptr, Bounds(0, 0, 50, 50));
  c->Constraints()->SetMinWidth(20);
  c->Constraints()->SetMaxWidth(80);
  c->Constraints()->SetMaxHeight(60);
  // Both directions are limited in one call: 10 is raised to the minimum of 20 and 100 is cut to
  // the maximum of 60.
  c->SetBounds(0, 0, 10, 100);
  EXPECT_EQ(c->Width(), 20);
  EXPECT_EQ(c->Height(), 60);
  c->SetWidth(500);
  EXPECT_EQ(c->Width(), 80);
  // A new limit applies to the size the control has.
  c->Constraints()->SetMaxWidth(40);
  EXPECT_EQ(c->Width(), 40);
}

// A control's constraints are made when first asked for: a layout that sets
// them limits the control it is read into, and a control that has none
// writes none.
TEST(SizeConstraintsTest, ALayoutsConstraintsLimitTheControlAndUnsetOnesAreNotWritten) {
  // Writes the component to a stream and turns the binary form into text, so that a property can
  // be searched for by name.
  auto written = [](TComponent* c) {
    TStringStream stream;
    stream.WriteComponent(c);
    return ObjectBinaryToText(stream.DataString());
  };
  Owned<TButton> limited(Construct<TButton>(nullptr));
  // The width stands before the limit in the text, so 300 is read while no limit is known yet and
  // still has to end as 80.
  TStringStream layout(ObjectTextToBinary("object B: TButton\n  Width = 300\n  Constraints.MaxWidth = 80\nend\n"));
  layout.ReadComponent(limited.get());
  EXPECT_EQ(limited->Width(), 80);
  EXPECT_NE(written(limited.get()).find("Constraints.MaxWidth = 80"), std::string::npos);
  Owned<TButton> plain(Construct<TButton>(nullptr));
  // The test must not call Constraints() on this button, since asking is what makes them.
  EXPECT_EQ(written(plain.get()).find("Constraints"), std::string::npos);
}

TEST(SizeConstraintsTest, ALimitThatCrossesItsPairMovesTheOtherEnd) {
  using Setter = void (TSizeConstraints::*)(TConstraintSize);
  struct Case {
    Setter Set;
    // What follows Value is the full expected state, so a case also shows that the other direction
    // is untouched.
    TConstraintSize Value, MinWidth, MaxWidth, MinHeight, MaxHeight;
    bool Changed;
  };
  // Each case starts from 10..50 both ways.
  const Case cases[] = {
      {&TSizeConstraints::SetMinWidth, 70, 70, 70, 10, 50, true},
      {&TSizeConstraints::SetMaxWidth, 5, 5, 5, 10, 50, true},
      {&TSizeConstraints::SetMinHeight, 70, 10, 50, 70, 70, true},
      {&TSizeConstraints::SetMaxHeight, 5, 10, 50, 5, 5, true},
      {&TSizeConstraints::SetMaxWidth, 0, 10, 0, 10, 50, true},  // no upper limit: the lower stays
      {&TSizeConstraints::SetMinWidth, -3, 0, 50, 10, 50, true},
      {&TSizeConstraints::SetMaxHeight, 50, 10, 50, 10, 50, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Fresh limits for each case, so that no case builds on the result of another.
    TSizeConstraints limits;
    for (Setter set : {&TSizeConstraints::SetMaxWidth, &TSizeConstraints::SetMaxHeight}) (limits.*set)(50);
    for (Setter set : {&TSizeConstraints::SetMinWidth, &TSizeConstraints::SetMinHeight}) (limits.*set)(10);
    TChangeCounter counter;
    // Attached only after the 10..50 start is set up, so those four changes are not counted.
    limits.OnChange = counter.Event();
    (limits.*c.Set)(c.Value);
    EXPECT_EQ(limits.MinWidth(), c.MinWidth) << "case " << i;
    EXPECT_EQ(limits.MaxWidth(), c.MaxWidth) << "case " << i;
    EXPECT_EQ(limits.MinHeight(), c.MinHeight) << "case " << i;
    EXPECT_EQ(limits.MaxHeight(), c.MaxHeight) << "case " << i;
    // One event even when both ends move: a minimum of 70 against a maximum of 50 changes two
    // values but reports once. Setting the value already held reports nothing.
    EXPECT_EQ(counter.Count, c.Changed ? 1 : 0) << "case " << i;
  }
}

TEST_F(ControlsTest, SizeChangesRaiseOnResizeOnce) {
  TChangeCounter counter;
  TProbe* c = Make(nullptr, Bounds(0, 0, 50, 50));
  c->OnResize = counter.Event();
  // A move without a new size is not a resize, so the count stays at 0.
  c->SetLeft(10);
  EXPECT_EQ(counter.Count, 0);
  // Width and height both change here, and one call still gives one event.
  c->SetBounds(10, 0, 60, 70);
  EXPECT_EQ(counter.Count, 1);
}

// A layout sets the bounds one by one; what they set off comes once, when
// the control's read is done, and its window is where the layout put it.
TEST_F(ControlsTest, BoundsReadFromALayoutRaiseOnResizeOnceAndMoveTheWindow) {
  TProbe* c = Make(nullptr, Bounds(0, 0, 50, 50), "Probe");
  c->SetParentWindow(Application->Handle());
  // The window is made before the layout is read, so the read has to move an existing window
  // rather than create one in the right place.
  HWND h = c->Handle();
  TChangeCounter counter;
  c->OnResize = counter.Event();
  TStringStream layout(ObjectTextToBinary("object Probe: TProbe\n  Left = 5\n  Top = 6\n  Width = 70\n"
                                          "  Height = 80\nend\n"));
  layout.ReadComponent(c);
  EXPECT_EQ(c->BoundsRect(), Bounds(5, 6, 70, 80));
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(FindWindowRecord(h)->Rect, Bounds(5, 6, 70, 80));
}

// ---------------------------------------------------------------------------
// Inherited colour, font and flags

TEST_F(ControlsTest, ParentColorAndParentFontFollowTheParent) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  parent->SetColor(clRed);
  parent->Font()->SetName("Arial");
  // Made after the parent got its colour and font, so the values come with SetParent. The changes
  // further down test the other way, passing on to children already there.
  TProbe* child = Make(parent, Bounds(0, 0, 10, 10));
  TProbe* grandchild = Make(child, Bounds(0, 0, 5, 5));
  EXPECT_EQ(child->Color(), clRed);
  EXPECT_EQ(grandchild->Font()->Name(), "Arial");

  // The change has to travel two levels, as only the grandchild's values are checked afterwards.
  parent->SetColor(clBlue);
  parent->Font()->SetHeight(-20);
  EXPECT_EQ(grandchild->Color(), clBlue);
  EXPECT_EQ(grandchild->Font()->Height(), -20);
  EXPECT_TRUE(child->ParentColor());
  EXPECT_TRUE(child->ParentFont());

  // An own value ends the inheritance below it too.
  child->SetColor(clYellow);
  child->Font()->SetName("Courier New");
  EXPECT_FALSE(child->ParentColor());
  EXPECT_FALSE(child->ParentFont());
  parent->SetColor(clBlack);
  EXPECT_EQ(child->Color(), clYellow);
  EXPECT_EQ(grandchild->Color(), clYellow);
  EXPECT_EQ(grandchild->Font()->Name(), "Courier New");

  // Switching the flag on again takes the parent's present value: black, set while the child was
  // not following, and not the earlier blue.
  child->SetParentColor(true);
  child->SetParentFont(true);
  EXPECT_EQ(grandchild->Color(), clBlack);
  EXPECT_EQ(grandchild->Font()->Name(), "Arial");
}

TEST_F(ControlsTest, StoredTestsFollowTheParentFlags) {
  TProbe* c = Make(nullptr, Bounds(0, 0, 10, 10));
  // Pairs each stored test with a change that gives the control its own value. The answer must be
  // false before the change and true after it.
  struct Case {
    const char* Test;
    bool (TControl::*Stored)() const;
    void (*MakeOwn)(TControl*);
  };
  const Case cases[] = {
      {"IsColorStored", &TControl::IsColorStored, [](TControl* x) { x->SetColor(clRed); }},
      {"IsFontStored", &TControl::IsFontStored, [](TControl* x) { x->Font()->SetHeight(-20); }},
      {"IsShowHintStored", &TControl::IsShowHintStored, [](TControl* x) { x->SetShowHint(true); }},
      {"IsBiDiModeStored", &TControl::IsBiDiModeStored, [](TControl* x) { x->SetBiDiMode(bdRightToLeft); }},
      {"IsCtl3DStored", &TControl::IsCtl3DStored, [](TControl* x) { x->SetCtl3D(false); }},
  };
  // One control runs through all cases, which works because each change leaves the flags of the
  // later cases alone.
  for (const Case& k : cases) {
    EXPECT_FALSE((c->*k.Stored)()) << k.Test;
    k.MakeOwn(c);
    EXPECT_TRUE((c->*k.Stored)()) << k.Test;
  }
  EXPECT_FALSE(c->IsAnchorsStored());
  c->SetAlign(alTop);  // the anchors an alignment implies are not stored
  EXPECT_FALSE(c->IsAnchorsStored());
  // Left and top are the plain default, yet they differ from what alTop implies, so choosing them
  // here counts as an own value.
  c->SetAnchors(AnchorsLeftTop);
  EXPECT_TRUE(c->IsAnchorsStored());
}

// ---------------------------------------------------------------------------
// Published base properties

TEST(ControlProperties, TControlPublishesTheBaseSetInOrder) {
  // Order matters as well as content, since the two vectors are compared element by element.
  std::vector<std::string> expected = {"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor",
                                       "Hint", "HelpType", "HelpKeyword", "HelpContext"};
#if KALBRIN_FLAVOUR == 100
  // Goes in at index 2, right behind Name and Tag, while Margins is added at the end.
  expected.insert(expected.begin() + 2, "AlignWithMargins");
  expected.push_back("Margins");
#endif
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(TControl::StaticClass())) names.push_back(p->Name);
  EXPECT_EQ(names, expected);
  // Only the number is compared: these two classes publish nothing beyond what TControl does.
  EXPECT_EQ(GetPropList(TWinControl::StaticClass()).size(), expected.size());
  EXPECT_EQ(GetPropList(TCustomControl::StaticClass()).size(), expected.size());
}

TEST(ControlProperties, BaseDefaultsAndValuesThroughTheTables) {
  Owned<TProbe> c{Construct<TProbe>(nullptr)};
  struct Case {
    const char* Name;
    // Wide enough for the ordinal form in which the tables keep a default, whatever the property's
    // type.
    std::int64_t Default;
  };
  const Case cases[] = {{"Cursor", crDefault}, {"HelpType", htContext}, {"HelpContext", 0},
#if KALBRIN_FLAVOUR == 100
                        {"AlignWithMargins", 0},
#endif
  };
  for (const Case& k : cases) {
    const TPropInfo* p = GetPropInfo(c.get(), k.Name);
    ASSERT_TRUE(p) << k.Name;
    // The table's default and the value of a fresh control must agree. If they differed, a control
    // nobody touched would count as changed.
    EXPECT_EQ(p->Default, k.Default) << k.Name;
    EXPECT_TRUE(IsDefaultPropertyValue(c.get(), p)) << k.Name;
  }
  // Position and size have no default to compare with, which the table marks with NoDefault.
  for (const char* always : {"Left", "Top", "Width", "Height"})
    EXPECT_EQ(GetPropInfo(c.get(), always)->Default, NoDefault) << always;

  // Writes by table entry and reads back through the ordinary getter, so both ways must reach the
  // same state.
  SetOrdProp(c.get(), GetPropInfo(c.get(), "Width"), 77);
  EXPECT_EQ(c->Width(), 77);
  SetOrdProp(c.get(), GetPropInfo(c.get(), "Cursor"), crDrag);
  EXPECT_EQ(c->Cursor(), crDrag);
  std::string ident;
  ASSERT_TRUE(FindIntToIdent(TypeInfo(TCursor)));
  // The type's registered function turns the number into its name and returns whether it knew the
  // number.
  EXPECT_TRUE(FindIntToIdent(TypeInfo(TCursor))(crDrag, ident));
  EXPECT_EQ(ident, "crDrag");
#if KALBRIN_FLAVOUR == 100
  auto* margins = static_cast<TMargins*>(GetObjectProp(c.get(), GetPropInfo(c.get(), "Margins")));
  // The table has to return the control's own margins object, not a copy. Each published property
  // of it starts at 3.
  ASSERT_EQ(margins, c->Margins());
  for (const TPropInfo* p : GetPropList(TMargins::StaticClass())) EXPECT_EQ(GetOrdProp(margins, p), 3) << p->Name;
#endif
}

TEST(ControlProperties, CommonEntriesCarryTheirStoredTests) {
  struct Case {
    TPropInfo Info;
    const char* StoredName;
  };
  const Case cases[] = {
      {Publish::Anchors(), "IsAnchorsStored"}, {Publish::BiDiMode(), "IsBiDiModeStored"},
      {Publish::Caption(), "IsCaptionStored"}, {Publish::Color(), "IsColorStored"},
      {Publish::Ctl3D(), "IsCtl3DStored"},     {Publish::Enabled(), "IsEnabledStored"},
      {Publish::Font(), "IsFontStored"},       {Publish::ShowHint(), "IsShowHintStored"},
      {Publish::Visible(), "IsVisibleStored"}, {Publish::OnClick(), "IsOnClickStored"},
  };
  Owned<TProbe> c{Construct<TProbe>(nullptr)};
  for (const Case& k : cases) {
    // Asserted rather than expected, because the string comparison below reads through this
    // pointer.
    ASSERT_TRUE(k.Info.StoredName) << k.Info.Name;
    EXPECT_STREQ(k.Info.StoredName, k.StoredName);
    ASSERT_TRUE(k.Info.Stored) << k.Info.Name;
  }
  c->SetColor(clRed);
  // Index 3 is the Color entry, so changing the order of the table above would make these two
  // checks test another property.
  EXPECT_TRUE(cases[3].Info.Stored(c.get()));
  c->SetParentColor(true);
  EXPECT_FALSE(cases[3].Info.Stored(c.get()));
  EXPECT_EQ(Publish::Anchors().Default, 3);
  // Defaults are signed ordinals, which is why clBtnFace shows up as a negative number.
  EXPECT_EQ(Publish::Color(clBtnFace).Default, -16777201);
  EXPECT_EQ(Publish::DragCursor().Default, -12);
  EXPECT_EQ(Publish::TabOrder().Default, -1);
}

// ---------------------------------------------------------------------------
// Tab order, focus and the streaming hooks

TEST_F(ControlsTest, TabOrderPlacesAControlAmongItsSiblings) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  TProbe* a = Make(parent, Bounds(0, 0, 1, 1));
  TProbe* b = Make(parent, Bounds(0, 0, 1, 1));
  TProbe* c = Make(parent, Bounds(0, 0, 1, 1));
  EXPECT_EQ(c->TabOrder(), 2);
  // Place 0 puts c in front and shifts a and b back by one.
  c->SetTabOrder(0);
  EXPECT_EQ(parent->TabList(), (std::vector<TWinControl*>{c, a, b}));
  a->SetTabOrder(-1);  // to the end
  EXPECT_EQ(parent->TabList(), (std::vector<TWinControl*>{c, b, a}));
  // Past the end is clamped to the last place, which is 2 among three controls.
  a->SetTabOrder(99);
  EXPECT_EQ(a->TabOrder(), 2);
  EXPECT_EQ(parent->Controls(0), a);  // the child order stays
}

// Each control's TabOrder is its place in TabList, whatever inserts, moves
// and removals came before, among its siblings, from the front or the end.
TEST_F(ControlsTest, TabOrderFollowsInsertsMovesAndRemovals) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  // A plain vector kept in step by hand: each operation on the controls is repeated here, and then
  // the two orders are compared.
  std::vector<TWinControl*> expected;
  auto add = [&] {
    expected.push_back(Make(parent, Bounds(0, 0, 1, 1)));
    return expected.back();
  };
  // Checks both directions, the list as a whole and each control's own answer. ASSERT inside a
  // lambda leaves only the lambda, so the test goes on with the next step; the step's name tells
  // which one failed.
  auto expectOrder = [&](const char* step) {
    ASSERT_EQ(parent->TabList(), expected) << step;
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(expected[i]->TabOrder(), TTabOrder(i)) << step;
  };
  auto remove = [&](std::size_t at) {
    TWinControl* gone = expected[at];
    // The entry is taken out before the control is freed, so the vector holds no pointer to a
    // freed control.
    expected.erase(expected.begin() + std::ptrdiff_t(at));
    gone->Free();
  };
  for (int i = 0; i < 40; ++i) add();
  expectOrder("inserted");
  remove(0);
  // Indexes count in the shortened list: after the first removal this is the control created at
  // position 18.
  remove(17);
  remove(expected.size() - 1);
  expectOrder("removed");
  TWinControl* moved = expected[30];
  moved->SetTabOrder(2);
  // The vector takes the entry out first and then inserts it, so that 2 means the place in the
  // final order.
  expected.erase(expected.begin() + 30);
  expected.insert(expected.begin() + 2, moved);
  expectOrder("moved forward");
  moved->SetTabOrder(-1);
  expected.erase(expected.begin() + 2);
  expected.push_back(moved);
  expectOrder("moved to the end");
  TWinControl* last = add();
  // Leaving the parent takes the control off the tab list. There were 38 controls, so it was at
  // 37, which is also the number left after the pop.
  last->SetParent(nullptr);
  expected.pop_back();
  EXPECT_EQ(last->TabOrder(), TTabOrder(expected.size()));  // kept where it was
  // With no parent the number is just remembered. It takes effect when the control is put back,
  // where it shifts the siblings from place 5 on.
  last->SetTabOrder(5);
  last->SetParent(parent);
  expected.insert(expected.begin() + 5, last);
  expectOrder("taken back at its place");
  add();
  // Place 5 holds last, so this frees it; the pointer must not be used after this line.
  remove(5);
  expectOrder("inserted and removed again");
}

TEST_F(ControlsTest, FocusMovesWithEnterAndExitAndNeedsAShownEnabledControl) {
  // Both handlers write to one list, so the order of exit and enter between two controls can be
  // checked, not only that each happened.
  struct Log : TObject {
    std::vector<std::string> Lines;
    void Enter(TObject* s) { Lines.push_back("enter " + static_cast<TComponent*>(s)->Name()); }
    void Exit(TObject* s) { Lines.push_back("exit " + static_cast<TComponent*>(s)->Name()); }
  } log;
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100), "Parent1");
  TProbe* a = Make(parent, Bounds(0, 0, 1, 1), "A");
  TProbe* b = Make(parent, Bounds(0, 0, 1, 1), "B");
  for (TProbe* p : {a, b}) {
    p->OnEnter = MakeEvent<TNotifyEvent, &Log::Enter>(&log);
    p->OnExit = MakeEvent<TNotifyEvent, &Log::Exit>(&log);
  }
  a->SetFocus();
  // The control losing the focus hears of it before the new one gets its event.
  b->SetFocus();
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"enter A", "exit A", "enter B"}));

  a->SetEnabled(false);
  EXPECT_THROW(a->SetFocus(), EInvalidOperation);
  // The focused control b is itself still visible; a hidden parent is enough to make it unable to
  // take focus.
  parent->Hide();
  EXPECT_FALSE(b->CanFocus());
  b->Free();  // a freed control leaves no focus behind
  EXPECT_EQ(FocusedControl(), nullptr);
}

TEST_F(ControlsTest, GetChildrenDeliversTheChildrenTheRootOwns) {
  TProbe* parent = Make(nullptr, Bounds(0, 0, 100, 100));
  TProbe* mine = Make(parent, Bounds(0, 0, 1, 1));
  Owned<TComponent> other{Construct<TComponent>(nullptr)};
  TProbe* foreign = Construct<TProbe>(other.get());
  // Foreign stands between mine and mine2 in the parent but has another owner, so GetChildren must
  // pass over it.
  foreign->SetParent(parent);
  TSwatch* mine2 = Make<TSwatch>(parent, Bounds(0, 0, 1, 1));

  std::vector<TComponent*> seen;
  parent->GetChildren([&](TComponent* c) { seen.push_back(c); }, owner.get());
  EXPECT_EQ(seen, (std::vector<TComponent*>{mine, mine2}));

  // Reorders the parent's full child list, foreign included, from mine, foreign, mine2 to mine2,
  // mine, foreign.
  parent->SetChildOrder(mine2, 0);
  EXPECT_EQ(parent->Controls(0), mine2);
  parent->SetChildOrder(mine2, 10);  // clamped to the last place
  EXPECT_EQ(parent->Controls(2), mine2);
  // Takes foreign out of the parent before its own owner goes at the end of the test.
  foreign->SetParent(nullptr);
}

TEST_F(ControlsTest, HitTestsFindTheTopmostChildAndPointsMapThroughTheTree) {
  TProbe* root = Make(nullptr, Bounds(100, 50, 200, 200));
  TProbe* under = Make(root, Bounds(10, 10, 50, 50));
  // Covers 30 to 80 both ways and under covers 10 to 60, so they overlap at 35, 35. Created later,
  // this one lies on top.
  TSwatch* over = Make<TSwatch>(root, Bounds(30, 30, 50, 50));
  TProbe* inner = Make(under, Bounds(5, 5, 10, 10));
  EXPECT_EQ(root->ControlAtPos({35, 35}), over);
  EXPECT_EQ(root->ControlAtPos({15, 15}), under);
  EXPECT_EQ(root->ControlAtPos({35, 35}, false, true), over);
  EXPECT_EQ(root->ControlAtPos({5, 5}), nullptr);
  over->SetEnabled(false);
  // The second argument admits disabled controls. Without it the search falls through to the
  // control underneath. The third admits windowed ones, so with false nothing is found at 15, 15.
  EXPECT_EQ(root->ControlAtPos({35, 35}), under);
  EXPECT_EQ(root->ControlAtPos({35, 35}, true), over);
  EXPECT_EQ(root->ControlAtPos({15, 15}, false, false), nullptr);

  // Adds up the offsets of the whole chain: 100 + 10 + 5 + 1 = 116 and 50 + 10 + 5 + 2 = 67. The
  // way back to under subtracts 110 and 60.
  EXPECT_EQ(inner->ClientToScreen({1, 2}), (TPoint{116, 67}));
  EXPECT_EQ(under->ScreenToClient({116, 67}), (TPoint{6, 7}));
}

// ---------------------------------------------------------------------------
// Painting

TEST_F(ControlsTest, PaintingATreeDrawsEachChildAtItsPlaceClippedToItsParent) {
  TProbe* root = Make(nullptr, Bounds(0, 0, 40, 30));
  root->SetColor(clRed);
  TProbe* panel = Make(root, Bounds(10, 5, 20, 20));
  panel->SetColor(clBlue);
  TSwatch* swatch = Make<TSwatch>(panel, Bounds(15, 2, 20, 4));  // runs past the panel's right edge
  TSwatch* hidden = Make<TSwatch>(root, Bounds(0, 0, 5, 5));
  hidden->Fill = clYellow;
  hidden->Hide();

  TBitmap bitmap;
  PaintControlTree(root, &bitmap);
  // The bitmap starts out empty and is given the root's size by the painting.
  ASSERT_EQ(bitmap.Width(), 40);
  ASSERT_EQ(bitmap.Height(), 30);
  struct Probe {
    int X, Y;
    TColor Expected;
  };
  // The panel covers 10 to 30 by 5 to 25 in the root. The swatch starts at 25, 7 and would reach
  // 45, 11, but is cut at 30. The points therefore sit in pairs on either side of an edge: 29, 10
  // is still lime and 30, 8 is red. The point at 2, 2 lies under the hidden swatch.
  const Probe probes[] = {
      {0, 0, clRed},    {39, 29, clRed},  {9, 5, clRed},     {10, 5, clBlue}, {29, 24, clBlue},
      {30, 24, clRed},  {25, 7, clLime},  {29, 10, clLime},  {30, 8, clRed},  {24, 7, clBlue},
      {25, 11, clBlue}, {2, 2, clRed},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(bitmap.PixelColor(p.X, p.Y), p.Expected) << "at " << p.X << "," << p.Y;
  EXPECT_EQ(swatch->Canvas()->Surface(), nullptr);  // bound only while it paints

  // A designer shows hidden controls.
  hidden->SetDesigning(true);
  PaintControlTree(root, &bitmap);
  EXPECT_EQ(bitmap.PixelColor(2, 2), clYellow);
}

}  // namespace
