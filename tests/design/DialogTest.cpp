/*
 * Tests the wizard's dialog: the form it is loaded from, the tree it builds from the registered
 * container classes, the picture and name that follow the selection, and what it repaints. The
 * dialog fills its tree while it is constructed, so a test registers its classes first and calls
 * Open afterwards. Input goes through DispatchInput as it would from a person, and results are
 * read back from the controls, with pictures recognised by their pixels. The container registry
 * outlives each dialog, so the fixture undoes every registration it made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Boxes.h"
#include "Messages.h"
#include "Qzreg.h"
#include "ObjectText.h"
#include "Pixels.h"
#include "Qzwdlg.h"
#include "Support.h"

// Container classes of the test's own, registered as each case arranges.
class TFixtureBox : public TBox {
  DECLARE_CLASS(TFixtureBox, TBox)
};
// Its absence from the registry is the point: a class derived from it finds no node of its
// parent's name.
class TFixtureGroup : public TControlGroupBox {  // never registered
  DECLARE_CLASS(TFixtureGroup, TControlGroupBox)
};
// Becomes a root of the tree, though by descent it is a control group box and shows that picture.
class TFixtureDeepGroup : public TFixtureGroup {
  DECLARE_CLASS(TFixtureDeepGroup, TFixtureGroup)
};
class TFixtureFrame : public TFrame {
  DECLARE_CLASS(TFixtureFrame, TFrame)
};
// Registered before its parent in one case and under a parent of another letter case in the next,
// to show that the parent's node is sought by name at that moment.
class TFixtureFrameChild : public TFixtureFrame {
  DECLARE_CLASS(TFixtureFrameChild, TFixtureFrame)
};
// Bears TFixtureFrame's name in other letter case.
class TFIXTUREFRAME : public TBox {
  DECLARE_CLASS(TFIXTUREFRAME, TBox)
};
// Two classes of one name.
namespace first {
// The twins have different bases, so the place of a node tells which of the two it stands for.
class TFixtureTwin : public TBox {
  DECLARE_CLASS(TFixtureTwin, TBox)
};
}  // namespace first
namespace second {
class TFixtureTwin : public TControlScrollBox {
  DECLARE_CLASS(TFixtureTwin, TControlScrollBox)
};
}  // namespace second
// Descends from the scroll box twin, but the tree knows parents by name only and may hang it under
// the other one.
class TFixtureTwinChild : public second::TFixtureTwin {
  DECLARE_CLASS(TFixtureTwinChild, second::TFixtureTwin)
};

DEFINE_PLAIN_CLASS(TFixtureBox, "DialogTest")
DEFINE_PLAIN_CLASS(TFixtureGroup, "DialogTest")
DEFINE_PLAIN_CLASS(TFixtureDeepGroup, "DialogTest")
DEFINE_PLAIN_CLASS(TFixtureFrame, "DialogTest")
DEFINE_PLAIN_CLASS(TFixtureFrameChild, "DialogTest")
DEFINE_PLAIN_CLASS(TFIXTUREFRAME, "DialogTest")
namespace first {
// Defined inside the namespace, yet the class name carries no qualifier, so both twins read
// TFixtureTwin in the tree.
DEFINE_PLAIN_CLASS(TFixtureTwin, "DialogTest")
}
namespace second {
DEFINE_PLAIN_CLASS(TFixtureTwin, "DialogTest")
}
DEFINE_PLAIN_CLASS(TFixtureTwinChild, "DialogTest")

namespace {

// "A B(C D(E)) F": roots in order, each node's children in parentheses.
std::string Shape(TTreeNode* first) {
  // Walks forward from the node given, so pass the first sibling to get the whole level. A null
  // node gives an empty string, which is also what an empty tree gives.
  std::string out;
  for (TTreeNode* node = first; node; node = node->GetNextSibling()) {
    if (!out.empty()) out += ' ';
    out += node->Text();
    if (node->HasChildren()) out += "(" + Shape(node->GetFirstChild()) + ")";
  }
  return out;
}

// The number of the image list's picture that the image shows; -1 for none.
int ShownPicture(TQzWDialog* dialog) {
  // The image keeps no index, so its pixels are compared with each picture in turn. The first
  // match wins; were two pictures alike, the lower number would be returned.
  TBitmap* shown = dialog->Qzimage->Picture()->Bitmap();
  for (int i = 0; i < dialog->Qzimagelist->Count(); ++i) {
    TBitmap picture;
    dialog->Qzimagelist->GetBitmap(i, &picture);
    if (SamePixels(picture, *shown)) return i;
  }
  return -1;
}

// Clicks reach only a dialog that shows.
void ClickItem(TQzWDialog* dialog, const char* control, int index) {
  if (!dialog->Visible()) dialog->Show();
  TInputEvent click;
  click.Kind = TInputKind::ItemClick;
  click.Control = control;
  click.ItemIndex = index;
  DispatchInput(dialog, click);
}

// Names the node by its text, because its index shifts with the classes a test has registered.
void ClickNode(TQzWDialog* dialog, const std::string& text) {
  if (!dialog->Visible()) dialog->Show();
  TInputEvent click;
  click.Kind = TInputKind::ItemClick;
  click.Control = "Qztree";
  click.ItemText = text;
  DispatchInput(dialog, click);
}

class DialogTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseAndUnregister(); }

  void CloseAndUnregister() {
    // The dialog goes first, since its nodes hold pointers to the classes being unregistered.
    // Clearing the list makes a second call harmless, as when a test calls this itself and
    // TearDown follows.
    dialog.reset();
    for (TClass cls : registered) UnRegisterCustomContainer(cls);
    registered.clear();
  }

  // Call this before Open; an open dialog has already built its tree. A class registered twice is
  // noted twice and so is unregistered twice.
  void Register(std::initializer_list<TClass> classes) {
    for (TClass cls : classes) {
      RegisterCustomContainer(cls);
      registered.push_back(cls);
    }
  }

  // The pointer is borrowed from the fixture and is good until the next Open or
  // CloseAndUnregister.
  TQzWDialog* Open() {
    dialog.reset(Construct<TQzWDialog>(Application));
    return dialog.get();
  }

  Owned<TQzWDialog> dialog;
  std::vector<TClass> registered;
};

// The order matters: a class's place here, counted from 0, is also the number of its picture in
// mode 0.
const char* const BaseRoots = "TForm TDataModule TFrame TBox TControlGroupBox TControlScrollBox";

TEST_F(DialogTest, StoredFormSetsTheFormAndPlacesEveryControl) {
  TResourceStream resource(DesignPackage(), "TQZWDIALOG");
  // The stored form as text, kept for the label widths, which can't be read from the live
  // controls.
  const std::string stored = ObjectBinaryToText(
      std::string_view(static_cast<const char*>(resource.Memory()), std::size_t(resource.Size())));
  TQzWDialog* d = Open();
  EXPECT_EQ(d->Name(), "QzWDialog");
  EXPECT_EQ(d->Caption(), "New Container");
  EXPECT_EQ(d->ClientWidth(), 468);
  EXPECT_EQ(d->ClientHeight(), 323);
  EXPECT_EQ(d->BorderStyle(), bsToolWindow);
  EXPECT_EQ(d->BorderIcons().Bits(), TBorderIcons{biSystemMenu}.Bits());  // the close box only
  EXPECT_EQ(d->Position(), poScreenCenter);
  EXPECT_EQ(d->Color(), clBtnFace);
  EXPECT_EQ(d->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(d->Font()->Height(), -11);
  EXPECT_EQ(d->Font()->Color(), clWindowText);
  EXPECT_TRUE(d->Font()->Style().Empty());
  EXPECT_EQ(d->PixelsPerInch(), 96);
  EXPECT_EQ(d->TextHeight(), 13);

  struct Placed {
    TControl* field;
    const char* name;
    const char* cls;
    int left, top, width, height;
    int tabOrder;  // -1: not a window
  };
  // Rows stand in the order in which the form creates its components, since each is compared with
  // Components at the same index.
  const Placed controls[] = {
      {d->Qzimage, "Qzimage", "TImage", 12, 10, 166, 229, -1},
      {d->Bevel1, "Bevel1", "TBevel", 11, 9, 169, 230, -1},
      {d->Qzlabel, "Qzlabel", "TLabel", 192, 8, 157, 13, -1},
      {d->Qzlabel2, "Qzlabel2", "TLabel", 196, 252, 81, 13, -1},
      {d->Qztree, "Qztree", "TTreeView", 192, 48, 265, 189, 0},
      {d->Qztext, "Qztext", "TStaticText", 192, 28, 165, 17, 5},
      {d->Qzradio, "Qzradio", "TRadioGroup", 7, 240, 177, 61, 1},
      {d->Qzfinish, "Qzfinish", "TBitBtn", 336, 276, 121, 25, 4},
      {d->Qzcancel, "Qzcancel", "TBitBtn", 196, 276, 121, 25, 3},
      {d->Qzstatus, "Qzstatus", "TStatusBar", 0, 304, 468, 19, -1},
      {d->QzeditClassName, "QzeditClassName", "TEdit", 288, 248, 169, 21, 2},
  };
  // The one extra component is the image list, which comes last and has no place on the form. A
  // wrong count stops the test before the loop indexes by it.
  ASSERT_EQ(d->ComponentCount(), int(std::size(controls)) + 1);
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    const Placed& c = controls[i];
    ASSERT_NE(c.field, nullptr) << c.name;
    EXPECT_EQ(d->Components(int(i)), c.field) << c.name << " is not made in its place";
    EXPECT_EQ(c.field->Name(), c.name);
    EXPECT_STREQ(c.field->ClassName(), c.cls) << c.name;
    EXPECT_EQ(c.field->Parent(), d) << c.name;
    // Labels size themselves to their caption in the font that stands in
    // for MS Sans Serif: their width is checked as stored.
    const bool autoSized = Is<TLabel>(c.field);
    // A label's own width is put into the expected rectangle, so only its other edges are compared
    // there. The stored width is looked for in the form's text below.
    const int width = autoSized ? c.field->Width() : c.width;
    EXPECT_EQ(c.field->BoundsRect(), (TRect{c.left, c.top, c.left + width, c.top + c.height})) << c.name;
    if (autoSized) {
      EXPECT_NE(stored.find(Format("object %s: %s\n    Left = %d\n    Top = %d\n    Width = %d\n    Height = %d\n",
                                   {c.name, c.cls, c.left, c.top, c.width, c.height})),
                std::string::npos)
          << c.name;
    }
    // The cast is good only for windowed controls, and rows with a tab order of 0 or more are such
    // controls.
    if (c.tabOrder >= 0) {
      EXPECT_EQ(static_cast<TWinControl*>(c.field)->TabOrder(), c.tabOrder) << c.name;
    }
  }
  ASSERT_NE(d->Qzimagelist, nullptr);
  EXPECT_EQ(d->Components(d->ComponentCount() - 1), d->Qzimagelist);
}

TEST_F(DialogTest, ControlsCarryTheirSettings) {
  TQzWDialog* d = Open();
  EXPECT_EQ(d->Qzlabel->Caption(), "Choose the base container class:");
  EXPECT_EQ(d->Qzlabel2->Caption(), "New class name:");

  EXPECT_EQ(d->Qztree->Color(), clBtnFace);
  EXPECT_EQ(d->Qztree->Indent(), 19);
  EXPECT_TRUE(d->Qztree->ReadOnly());
  EXPECT_TRUE(d->Qztree->RowSelect());
  EXPECT_TRUE(d->Qztree->HotTrack());

  EXPECT_FALSE(d->Qztext->AutoSize());
  EXPECT_EQ(d->Qztext->Color(), clBtnFace);
  EXPECT_TRUE(d->Qztext->Font()->Style().Contains(fsBold));
  EXPECT_EQ(d->Qztext->Font()->Name(), "MS Sans Serif");

  EXPECT_EQ(d->Qzradio->Caption(), "");
  ASSERT_EQ(d->Qzradio->Items()->Count(), 2);
  EXPECT_EQ(d->Qzradio->Items()->Strings(0), "Create container instance");
  EXPECT_EQ(d->Qzradio->Items()->Strings(1), "Create custom container class");

  EXPECT_EQ(d->Qzfinish->Caption(), "&Finish");
  EXPECT_TRUE(d->Qzfinish->Default());
  EXPECT_EQ(d->Qzfinish->ModalResult(), mrOk);
  EXPECT_EQ(d->Qzfinish->Margin(), 25);
  EXPECT_EQ(d->Qzfinish->Layout(), blGlyphLeft);  // the glyph 25 pixels in from the left edge
  EXPECT_TRUE(d->Qzfinish->Font()->Style().Contains(fsBold));
  EXPECT_EQ(d->Qzfinish->Glyph()->Width(), 18);
  EXPECT_EQ(d->Qzfinish->Glyph()->Height(), 17);
  // The glyph is 17 high, so this is the bottom left pixel.
  EXPECT_EQ(d->Qzfinish->Glyph()->PixelColor(0, 16), RGB(189, 189, 189));

  EXPECT_EQ(d->Qzcancel->Kind(), bkCancel);
  EXPECT_TRUE(d->Qzcancel->Cancel());
  EXPECT_EQ(d->Qzcancel->ModalResult(), mrCancel);
  EXPECT_EQ(d->Qzcancel->Margin(), 25);

  EXPECT_TRUE(d->Qzstatus->SimplePanel());
  EXPECT_FALSE(d->Qzstatus->SimpleText().empty());
  EXPECT_EQ(d->Qzstatus->Align(), alBottom);

  EXPECT_FALSE(d->QzeditClassName->AutoSize());
  EXPECT_TRUE(d->Qzimage->AutoSize());

  // Each picture is as large as Qzimage, 166 by 229.
  EXPECT_EQ(d->Qzimagelist->Width(), 166);
  EXPECT_EQ(d->Qzimagelist->Height(), 229);
  EXPECT_FALSE(d->Qzimagelist->Masked());
  // Six base kinds in two modes: 0 to 5 for an instance, 6 to 11 for a custom class.
  EXPECT_EQ(d->Qzimagelist->Count(), 12);
}

TEST_F(DialogTest, OpensOnTheFirstBaseClass) {
  TQzWDialog* d = Open();
  EXPECT_EQ(Shape(d->Qztree->Items()->GetFirstNode()), BaseRoots);
  // Item counts through the whole tree and not just the roots. It matches the base array here
  // because no other class is registered and no node has children.
  for (int i = 0; i < d->Qztree->Items()->Count(); ++i)
    EXPECT_EQ(d->Qztree->Items()->Item(i)->Data(), BaseContainerClassArray[i]);
  EXPECT_EQ(d->Qztree->Selected(), d->Qztree->Items()->GetFirstNode());
  EXPECT_EQ(d->Qztext->Text(), "TForm");
  EXPECT_EQ(ShownPicture(d), 0);
  EXPECT_EQ(d->Qzradio->ItemIndex(), 0);
  EXPECT_EQ(d->QzeditClassName->Text(), "T");
}

TEST_F(DialogTest, TreeHangsEachClassUnderTheFirstNodeOfItsParentsName) {
  struct Case {
    const char* name;
    std::vector<TClass> classes;  // registered in this order after the base classes
    std::string shape;
  };
  // Three cases turn on the parent's name. TFixtureDeepGroup's parent isn't registered, so it
  // becomes a root. TFixtureFrameChild finds TFIXTUREFRAME, which sits under TBox, though its real
  // parent is a frame. The twin child goes under the first twin in tree order, the one below TBox,
  // although the scroll box twin was registered earlier.
  const Case cases[] = {
      {"DirectChildOfABase", {TFixtureBox::StaticClass()},
       "TForm TDataModule TFrame TBox(TFixtureBox) TControlGroupBox TControlScrollBox"},
      {"UnregisteredIntermediate", {TFixtureDeepGroup::StaticClass()},
       std::string(BaseRoots) + " TFixtureDeepGroup"},
      {"ChildBeforeItsParent", {TFixtureFrameChild::StaticClass(), TFixtureFrame::StaticClass()},
       "TForm TDataModule TFrame(TFixtureFrame) TBox TControlGroupBox TControlScrollBox TFixtureFrameChild"},
      {"ParentNameIgnoringCase", {TFIXTUREFRAME::StaticClass(), TFixtureFrameChild::StaticClass()},
       "TForm TDataModule TFrame TBox(TFIXTUREFRAME(TFixtureFrameChild)) TControlGroupBox TControlScrollBox"},
      {"SameNameFirstInTreeOrder",
       {second::TFixtureTwin::StaticClass(), first::TFixtureTwin::StaticClass(), TFixtureTwinChild::StaticClass()},
       "TForm TDataModule TFrame TBox(TFixtureTwin(TFixtureTwinChild)) TControlGroupBox "
       "TControlScrollBox(TFixtureTwin)"},
      {"RegisteredTwice", {TFixtureBox::StaticClass(), TFixtureBox::StaticClass()},
       "TForm TDataModule TFrame TBox(TFixtureBox TFixtureBox) TControlGroupBox TControlScrollBox"},
      // Children keep the order of registration: nothing is sorted.
      {"ChildrenInRegistrationOrder", {first::TFixtureTwin::StaticClass(), TFixtureBox::StaticClass()},
       "TForm TDataModule TFrame TBox(TFixtureTwin TFixtureBox) TControlGroupBox TControlScrollBox"},
  };
  for (const Case& c : cases) {
    // Registers one class at a time, which keeps the order of the row.
    for (TClass cls : c.classes) Register({cls});
    TQzWDialog* d = Open();
    EXPECT_EQ(Shape(d->Qztree->Items()->GetFirstNode()), c.shape) << c.name;
    for (int i = 0; i < d->Qztree->Items()->Count(); ++i) {
      TTreeNode* node = d->Qztree->Items()->Item(i);
      // Whatever its place, a node's data is the class whose name it shows.
      EXPECT_EQ(static_cast<TClass>(node->Data())->ClassName(), node->Text()) << c.name;
      EXPECT_FALSE(node->Expanded()) << c.name << ": " << node->Text();  // nothing is expanded either
    }
    // Brings the registry back to the base classes, so that one case's classes don't turn up in
    // the next.
    CloseAndUnregister();
  }
}

TEST_F(DialogTest, NodesHoldTheirOwnClassWhateverTheirPlace) {
  Register({second::TFixtureTwin::StaticClass(), first::TFixtureTwin::StaticClass(),
            TFixtureTwinChild::StaticClass()});
  TQzWDialog* d = Open();
  TTreeNode* child = d->GetContainerNode("TFixtureTwinChild");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Data(), TFixtureTwinChild::StaticClass());
  // The node above belongs to the TBox twin, which is not the class's real parent.
  EXPECT_EQ(child->Parent()->Data(), first::TFixtureTwin::StaticClass());
  // Its picture is that of its own base container kind, the scroll box.
  ClickNode(d, "TFixtureTwinChild");
  // Picture 5 is the scroll box. Had the kind been taken from the parent node, it would be 3, the
  // box.
  EXPECT_EQ(ShownPicture(d), 5);
}

TEST_F(DialogTest, ContainerNodeIsFoundByNameIgnoringCase) {
  TQzWDialog* d = Open();
  TTreeNode* node = d->GetContainerNode("tcontrolscrollbox");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Text(), "TControlScrollBox");
  // The whole name must match; the beginning of one is not enough, and an empty name finds
  // nothing.
  EXPECT_EQ(d->GetContainerNode("TControlScroll"), nullptr);
  EXPECT_EQ(d->GetContainerNode(""), nullptr);
}

TEST_F(DialogTest, PictureAndNameFollowTheSelectionAndTheMode) {
  Register({TFixtureBox::StaticClass(), TFixtureDeepGroup::StaticClass()});
  TQzWDialog* d = Open();
  struct Step {
    const char* node;  // null: pick the mode instead
    int mode;
    const char* text;
    int picture;
  };
  // The picture is the base kind's number, plus 6 in mode 1. TFixtureBox is a TBox, number 3, and
  // so shows 3 and then 9; TFixtureDeepGroup is a control group box, number 4, and shows 10 and
  // then 4. The steps build on each other: a node step keeps the mode of the step before, and its
  // own mode field is not read.
  const Step steps[] = {
      {nullptr, 1, "TForm", 6},
      {"TControlScrollBox", 0, "TControlScrollBox", 11},
      {nullptr, 0, "TControlScrollBox", 5},
      {"TFixtureBox", 0, "TFixtureBox", 3},
      {nullptr, 1, "TFixtureBox", 9},
      {"TFixtureDeepGroup", 0, "TFixtureDeepGroup", 10},
      {nullptr, 0, "TFixtureDeepGroup", 4},
      {"TDataModule", 0, "TDataModule", 1},
  };
  for (const Step& s : steps) {
    if (s.node) ClickNode(d, s.node);
    else ClickItem(d, "Qzradio", s.mode);
    const std::string step = s.node ? std::string("node ") + s.node : "mode " + std::to_string(s.mode);
    EXPECT_EQ(d->Qztext->Text(), s.text) << step;
    EXPECT_EQ(ShownPicture(d), s.picture) << step;
  }
}

TEST_F(DialogTest, ANodeWithoutABaseContainerOrNoSelectionChangesNothing) {
  TQzWDialog* d = Open();
  // A button descends from none of the base containers, so there is no picture to choose for it
  // and the first one stays.
  TTreeNode* stranger = d->Qztree->Items()->AddObject(nullptr, "TButton", const_cast<TClassRecord*>(TButton::StaticClass()));
  stranger->SetSelected(true);
  EXPECT_EQ(d->Qztext->Text(), "TForm");
  EXPECT_EQ(ShownPicture(d), 0);

  d->Qztree->SetSelected(nullptr);
  // Called directly, to show that it copes with having no selected node and leaves the name and
  // the picture alone.
  d->SelectImage();
  EXPECT_EQ(d->Qztext->Text(), "TForm");
  EXPECT_EQ(ShownPicture(d), 0);
}

TEST_F(DialogTest, AnEmptyRegistryOpensWithNothingSelected) {
  for (TClass base : BaseContainerClassArray) UnRegisterCustomContainer(base);
  // Registers the base classes again in their old order when the test body ends, even if an
  // assertion fails, because later tests count on them.
  struct Restore {
    ~Restore() {
      for (TClass base : BaseContainerClassArray) RegisterCustomContainer(base);
    }
  } restore;
  TQzWDialog* d = Open();
  EXPECT_EQ(d->Qztree->Items()->Count(), 0);
  EXPECT_EQ(d->Qztree->Selected(), nullptr);
  EXPECT_EQ(d->Qztext->Text(), "");
  // No picture may show up either as a missing graphic or as an empty one.
  EXPECT_TRUE(d->Qzimage->Picture()->Graphic() == nullptr || d->Qzimage->Picture()->Graphic()->Empty());
}

}  // namespace

namespace {

// The window's back buffer repaints only what changed: a character typed
// into the class-name box repaints no more than twice the box's area, and
// the buffer then holds what a fresh picture of the dialog gives.
TEST_F(DialogTest, ACharacterTypedRepaintsOnlyTheEditBox) {
  TQzWDialog* d = Open();
  d->Show();
  TWindowSurface surface(d);
  surface.Repaint();
  // The first repaint has no earlier picture to build on and covers the whole window.
  EXPECT_EQ(surface.LastPaintedPixels(), std::int64_t(d->Width()) * d->Height());
  TInputEvent click;
  click.Kind = TInputKind::Click;
  click.Control = "QzeditClassName";
  DispatchInput(d, click);
  // Takes up what the click changed, such as the focus, so that the next count holds the typed
  // character alone.
  surface.Repaint();

  TInputEvent text;
  text.Kind = TInputKind::Text;
  text.Text = "x";
  DispatchInput(d, text);
  // The box opens with "T" and the character goes in after it.
  ASSERT_EQ(d->QzeditClassName->Text(), "Tx");
  surface.Repaint();
  const std::int64_t edit = std::int64_t(d->QzeditClassName->Width()) * d->QzeditClassName->Height();
  EXPECT_GT(surface.LastPaintedPixels(), 0);
  // The box is 169 by 21, or 3549 pixels, so the limit is 7098. The client area alone has 468 x
  // 323 = 151164, and a repaint of the whole window would stand out clearly.
  EXPECT_LE(surface.LastPaintedPixels(), 2 * edit);

  TBitmap fresh;
  PaintControlTree(d, &fresh);
  // A small count proves little if something was left out, so the buffer is also compared with a
  // full painting.
  EXPECT_TRUE(SamePixels(fresh, surface.BackBuffer()));
  surface.Repaint();
  EXPECT_EQ(surface.LastPaintedPixels(), 0) << "nothing changed, nothing is painted";
}

// What a person does in the dialog, step by step: after each the back
// buffer, repainted only where the controls were invalidated, holds what a
// fresh picture gives. A focus change repaints the control that lost the
// focus (its focus rectangle goes) and the one that took it.
TEST_F(DialogTest, EveryStepRepaintsTheBackBufferToAFreshPicture) {
  TQzWDialog* d = Open();
  d->Show();
  TWindowSurface surface(d);
  surface.Repaint();
  const std::int64_t whole = std::int64_t(d->Width()) * d->Height();
  // The order counts, as each step starts from the state the last one left. End and Backspace
  // remove the opening "T" before TMyBox is typed, and Shift+Tab followed by Tab moves the focus
  // away from the box and back.
  for (const char* step : {"item Qztree TBox", "item Qzradio 1", "click QzeditClassName", "key End", "key Backspace",
                           "text TMyBox", "key Shift+Tab", "key Tab", "item Qzradio 0", "click QzeditClassName"}) {
    DispatchInput(d, ParseInputEvent(step));
    surface.Repaint();
    // Less than the whole window must be painted. Without this check, repainting everything at
    // each step would pass the comparison below.
    EXPECT_LT(surface.LastPaintedPixels(), whole) << step;
    TBitmap fresh;
    PaintControlTree(d, &fresh);
    EXPECT_TRUE(SamePixels(fresh, surface.BackBuffer())) << "after " << step;
  }
}

}  // namespace
