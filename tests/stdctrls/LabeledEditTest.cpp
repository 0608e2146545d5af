// Labelled edit boxes: the label as a sub-component in stored layouts, its
// place beside the edit, its painting and its accelerator.
#include <gtest/gtest.h>

#include <string>

#include "ExtCtrls.h"
#include "FormInput.h"
#include "ObjectText.h"
#include "Support.h"

namespace {

// Checks a labelled edit both as text and on screen. Written and Read convert between a component
// tree and its layout text through the binary form, so a test can read a layout, change the tree
// and compare what comes out. Layout fills the template with measured label sizes, which keeps the
// expected text true whatever the default font measures. The later tests leave streaming aside:
// they work out the label's corner from the edit's bounds, look for ink beside the edit, and send
// keys to a shown form.
std::string Written(TComponent* root) {
  TStringStream binary;
  binary.WriteComponent(root);
  return ObjectBinaryToText(binary.DataString());
}

// The caller owns the root returned and puts it in an Owned; the components within it go with it.
TComponent* Read(const std::string& text) {
  TStringStream binary(ObjectTextToBinary(text));
  return binary.ReadComponent(nullptr);
}

// The size a label takes for `caption` in the default font.
TSize LabelSize(const std::string& caption) {
  // A real label does the measuring, without owner or parent, so the size includes whatever a
  // label adds to its text.
  Owned<TLabel> label(Construct<TLabel>(nullptr));
  label->SetCaption(caption);
  return TSize{label->Width(), label->Height()};
}

// The search starts again from the front after each replacement, so `from` must not be empty and
// `to` must not contain it, or the loop never ends.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

// The layout a designer writes for a labelled edit with a label of its own
// on the left; @W and @H stand for the label's measured size.
const char* const LayoutTemplate = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 300
  Height = 100
  TabOrder = 0
  object NameEdit: TLabeledEdit
    Left = 80
    Top = 20
    Width = 121
    Height = 21
    EditLabel.Width = @W
    EditLabel.Height = @H
    EditLabel.Caption = '&Name'
    EditLabel.Transparent = True
    LabelPosition = lpLeft
    LabelSpacing = 6
    TabOrder = 0
    Text = 'Ada'
  end
end
)";

// The caption measured must be the one in the template, ampersand included, or the stored size and
// the label's own would differ.
std::string Layout() {
  const TSize size = LabelSize("&Name");
  return Replaced(Replaced(LayoutTemplate, "@W", std::to_string(size.cx)), "@H", std::to_string(size.cy));
}

// The label is owned by the edit but has the edit's parent: it is freed with the edit, yet stands
// beside it as a sibling.
TEST(LabeledEditTest, TheLabelIsStoredAsTheEditsOwnPropertiesAndReadBackIntoIt) {
  Owned<TComponent> root(Read(Layout()));
  auto* edit = DynCast<TLabeledEdit>(root->FindComponent("NameEdit"));
  ASSERT_NE(edit, nullptr);
  TBoundLabel* label = edit->EditLabel();
  EXPECT_EQ(label->Caption(), "&Name");
  EXPECT_TRUE(label->Transparent());
  EXPECT_EQ(label->Owner(), edit);
  EXPECT_EQ(label->Parent(), edit->Parent());
  EXPECT_EQ(label->FocusControl(), edit);
  EXPECT_TRUE(label->ComponentStyle().Contains(csSubComponent));
  // Not a component of the root: nothing writes it as an object of its own.
  EXPECT_EQ(root->FindComponent("SubLabel"), nullptr);
  // The layout gives no EditLabel.Left, so the place is worked out from the edit: a label 30 wide
  // would start at 80 - 6 - 30 = 44.
  EXPECT_EQ(label->Left(), 80 - 6 - label->Width());
  EXPECT_EQ(Written(root.get()), Layout());
}

// A panel named Host that owns and holds a labelled edit named `name`.
Owned<TPanel> HostOfEdit(const char* name) {
  // The host owns the edit, so returning the host alone is enough; a test that needs the edit
  // finds it by name.
  Owned<TPanel> host(Construct<TPanel>(nullptr));
  host->SetName("Host");
  auto* edit = Construct<TLabeledEdit>(host.get());
  edit->SetName(name);
  edit->SetParent(host.get());
  return host;
}

TEST(LabeledEditTest, AFreshEditWritesNoDefaultsAndTheLabelOnlyItsSize) {
  Owned<TPanel> host = HostOfEdit("LabeledEdit1");
  const std::string written = Written(host.get());
  const std::size_t at = written.find("object LabeledEdit1: TLabeledEdit");
  ASSERT_NE(at, std::string::npos) << written;
  // Cut from the edit's own header onwards, so that what the panel writes about itself cannot
  // satisfy or upset the checks.
  const std::string own = written.substr(at);
  EXPECT_NE(own.find("    EditLabel.Width = "), std::string::npos) << own;
  EXPECT_NE(own.find("    EditLabel.Height = "), std::string::npos) << own;
  for (const char* absent : {"EditLabel.Left", "EditLabel.Top", "EditLabel.Caption", "LabelPosition", "LabelSpacing",
                             "SubLabel", "Text ="})
    EXPECT_EQ(own.find(absent), std::string::npos) << absent << " in\n" << own;
}

// A component the label refers to is no part of it: a reference, by name.
TEST(LabeledEditTest, AReferenceWithinTheLabelStaysAReference) {
  Owned<TPanel> host = HostOfEdit("Edit");
  auto* edit = As<TLabeledEdit>(host->FindComponent("Edit"));
  // Owned by the host, which is the root being written, so the plain name Menu is enough to refer
  // to it.
  auto* menu = Construct<TPopupMenu>(host.get());
  menu->SetName("Menu");
  edit->EditLabel()->SetPopupMenu(menu);
  EXPECT_NE(Written(host.get()).find("    EditLabel.PopupMenu = Menu\n"), std::string::npos) << Written(host.get());
}

// Against an ancestor, only what the label changed is written.
TEST(LabeledEditTest, AnInheritedLabelWritesOnlyWhatDiffersFromTheAncestors) {
  // Both trees come from the same text, so the new caption is the sole cause of any difference
  // written.
  Owned<TComponent> ancestor(Read(Layout()));
  Owned<TComponent> descendant(Read(Layout()));
  As<TLabeledEdit>(descendant->FindComponent("NameEdit"))->EditLabel()->SetCaption("&Surname");
  TStringStream binary;
  binary.WriteDescendent(descendant.get(), ancestor.get());
  const std::string text = ObjectBinaryToText(binary.DataString());
  // The width is written too, because the longer caption widens the label. Matching it directly
  // after the header, and the caption directly before `end`, shows that nothing else comes first
  // or last; the loop below rules out the rest.
  EXPECT_NE(text.find("  inherited NameEdit: TLabeledEdit\n    EditLabel.Width = "), std::string::npos) << text;
  EXPECT_NE(text.find("    EditLabel.Caption = '&Surname'\n  end\n"), std::string::npos) << text;
  for (const char* same : {"EditLabel.Height", "EditLabel.Transparent", "LabelPosition", "Text"})
    EXPECT_EQ(text.find(same), std::string::npos) << same << " in\n" << text;
}

TEST(LabeledEditTest, TheLabelKeepsItsPlaceBesideTheEdit) {
  struct Case {
    TLabelPosition position;
    int spacing;
    // Where the label's top-left corner goes, from the edit's bounds and the label's size.
    TPoint (*expected)(const TRect& edit, TSize label, int spacing);
  };
  // With the edit at 100, 80 and 121 by 21, its right edge is 221 and its bottom 101. For a label
  // 13 high, above gives a top of 80 - 13 - 3 = 64, below gives 101 + 5 = 106, and the two sides
  // centre it at 80 + (21 - 13) / 2 = 84.
  const Case cases[] = {
      {lpAbove, 3, [](const TRect& e, TSize l, int s) { return TPoint{e.Left, e.Top - l.cy - s}; }},
      {lpBelow, 5, [](const TRect& e, TSize, int s) { return TPoint{e.Left, e.Bottom + s}; }},
      {lpLeft, 4, [](const TRect& e, TSize l, int s) { return TPoint{e.Left - l.cx - s, e.Top + (e.Height() - l.cy) / 2}; }},
      {lpRight, 0, [](const TRect& e, TSize l, int s) { return TPoint{e.Right + s, e.Top + (e.Height() - l.cy) / 2}; }},
  };
  Owned<TPanel> host(YellowHost(300, 200));
  auto* edit = Construct<TLabeledEdit>(host.get());
  edit->SetParent(host.get());
  edit->EditLabel()->SetCaption("Surname");
  for (const Case& c : cases) {
    // One edit serves all the cases, so each also checks the change from the position before it.
    edit->SetLabelPosition(c.position);
    edit->SetLabelSpacing(c.spacing);
    edit->SetBounds(100, 80, 121, 21);
    TBoundLabel* label = edit->EditLabel();
    // Taken once for both checks below, as moving the edit leaves the caption and so the size
    // alone; after the longer caption the label is measured anew.
    const TSize size{label->Width(), label->Height()};
    EXPECT_EQ(label->BoundsRect().TopLeft(), c.expected(edit->BoundsRect(), size, c.spacing)) << int(c.position);
    // Moved with the edit, and again when its caption changes its size.
    edit->SetBounds(60, 50, 121, 21);
    EXPECT_EQ(label->BoundsRect().TopLeft(), c.expected(edit->BoundsRect(), size, c.spacing)) << int(c.position);
    label->SetCaption("A much longer caption");
    EXPECT_EQ(label->BoundsRect().TopLeft(),
              c.expected(edit->BoundsRect(), TSize{label->Width(), label->Height()}, c.spacing))
        << int(c.position);
    // Puts the short caption back so that the next case starts from the same label.
    label->SetCaption("Surname");
  }
}

TEST(LabeledEditTest, TheLabelFollowsTheEditsParentVisibilityAndEnabledState) {
  Owned<TPanel> host(YellowHost(300, 200));
  Owned<TPanel> other(YellowHost(300, 200));
  auto* edit = Construct<TLabeledEdit>(host.get());
  edit->SetParent(host.get());
  TBoundLabel* label = edit->EditLabel();
  EXPECT_EQ(label->Parent(), host.get());
  // The first host still owns the edit; only the parent changes, and the label has to go along.
  edit->SetParent(other.get());
  EXPECT_EQ(label->Parent(), other.get());
  edit->SetVisible(false);
  EXPECT_FALSE(label->Visible());
  edit->SetEnabled(false);
  EXPECT_FALSE(label->Enabled());
  edit->SetVisible(true);
  edit->SetEnabled(true);
  EXPECT_TRUE(label->Visible() && label->Enabled());
  // Freed with its edit, leaving nothing behind on the parent.
  edit->Free();
  // The label counts among the parent's controls as well, so zero shows that both have gone.
  EXPECT_EQ(other->ControlCount(), 0);
}

TEST(LabeledEditTest, TheLabelIsPaintedOnTheSideItNames) {
  Owned<TPanel> host(YellowHost(300, 120));
  auto* edit = Construct<TLabeledEdit>(host.get());
  edit->SetParent(host.get());
  edit->SetBounds(100, 50, 121, 21);
  edit->EditLabel()->SetCaption("Surname");
  // `right` begins at the edit's right edge, 100 + 121 = 221, and covers its height, 50 to 71.
  // Anything not yellow in these strips counts as ink.
  const TRect above{0, 0, 300, 50}, right{221, 50, 300, 71};
  TBitmap bitmap;
  PaintControlTree(host.get(), &bitmap);
  TRect ink = InkBounds(bitmap, above, Rgb(clYellow));
  EXPECT_FALSE(IsRectEmpty(ink)) << "no label above the edit";
  // The label ends 3 above the edit by default, so no ink may lie below 47.
  EXPECT_TRUE(ink.Left >= edit->EditLabel()->Left() && ink.Bottom <= 50 - 3) << ink.Left << "," << ink.Bottom;
  EXPECT_TRUE(IsRectEmpty(InkBounds(bitmap, right, Rgb(clYellow))));

  edit->SetLabelPosition(lpRight);
  // Painted into the same bitmap, so the strip above must come out yellow again where the label
  // was.
  PaintControlTree(host.get(), &bitmap);
  EXPECT_TRUE(IsRectEmpty(InkBounds(bitmap, above, Rgb(clYellow)))) << "the label was left above";
  ink = InkBounds(bitmap, right, Rgb(clYellow));
  EXPECT_FALSE(IsRectEmpty(ink)) << "no label right of the edit";
  EXPECT_GE(ink.Left, 221 + 3);
}

class LabeledEditInputTest : public FormInputTest {};

TEST_F(LabeledEditInputTest, TheLabelsAcceleratorFocusesTheEditForTyping) {
  // Another edit has the focus first, so the accelerator has to move it.
  Add<TEdit>("Other", form.get(), TRect{10, 10, 100, 31})->SetFocus();
  auto* edit = Add<TLabeledEdit>("NameEdit", form.get(), TRect{10, 80, 131, 101});
  edit->EditLabel()->SetCaption("&Name");
  Key('N', TShiftState{ssAlt});
  EXPECT_EQ(form->ActiveControl(), edit);
  // The text is sent to the form, not to a control; it reaches this edit through the focus the
  // accelerator gave.
  Type("Ada");
  EXPECT_EQ(edit->Text(), "Ada");
}

}  // namespace
