/*
 * Drives group boxes, buttons, check and radio buttons, labels, static texts and edit boxes by
 * calling their methods directly, then checks their state, their size or their picture. Paint
 * tests render a control into a bitmap with PaintControlTree and read single pixels, or take the
 * rectangle that InkBounds finds to differ from a background colour. Expected text sizes are
 * measured with TextExtentIn in the control's own font, so they follow whatever font is in use.
 * Controls made without an owner are mostly held by Owned, while children are owned by their host.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Forms.h"
#include "Menus.h"
#include "Messages.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// ---------------------------------------------------------------------------
// Group boxes

TEST(GroupBoxTest, PaintsAnEtchedFrameWithTheCaptionOnItsTopEdge) {
  Owned<TGroupBox> box(Construct<TGroupBox>(nullptr));
  box->SetCaption("Group");
  TBitmap bitmap;
  PaintControlTree(box.get(), &bitmap);

  const TColor shadow = Rgb(clBtnShadow), light = Rgb(clBtnHighlight), face = Rgb(clBtnFace);
  const TSize caption = TextExtentIn(box->Font(), "Group");
  // The frame's top line runs through the middle of the caption: a caption 13 high puts the shadow
  // line at 13 / 2 - 1 = 5 and the highlight at 6.
  const int frameTop = caption.cy / 2 - 1;
  // The coordinates below are written for this size, so a different default size stops the test
  // here.
  ASSERT_EQ(box->Width(), 185);
  ASSERT_EQ(box->Height(), 105);
  // Shadow line outside, highlight line one pixel in, on all four sides.
  EXPECT_EQ(bitmap.PixelColor(0, 50), shadow);
  EXPECT_EQ(bitmap.PixelColor(1, 50), light);
  // The shadow rectangle ends one pixel short of the box: at 183 of 0..184 across and at 103 of
  // 0..104 down. The highlight takes the last column and row.
  EXPECT_EQ(bitmap.PixelColor(183, 50), shadow);
  EXPECT_EQ(bitmap.PixelColor(184, 50), light);
  EXPECT_EQ(bitmap.PixelColor(90, 103), shadow);
  EXPECT_EQ(bitmap.PixelColor(90, 104), light);
  // x = 4 lies left of the caption, which starts at 8, and x = 150 lies right of it.
  EXPECT_EQ(bitmap.PixelColor(4, frameTop), shadow);
  EXPECT_EQ(bitmap.PixelColor(4, frameTop + 1), light);
  EXPECT_EQ(bitmap.PixelColor(150, frameTop), shadow);
  EXPECT_EQ(bitmap.PixelColor(90, 60), face);
  EXPECT_EQ(bitmap.PixelColor(3, 3), face);  // above the frame line

  // The caption sits on the frame's top edge from x = 8, on the box's colour,
  // so the frame line shows only beside it.
  TRect ink = InkBounds(bitmap, TRect{0, 0, 185, frameTop}, face);
  // The search stops above the frame line, so the frame cannot count as ink. An empty rectangle
  // would make the two limits after it meaningless.
  ASSERT_FALSE(IsRectEmpty(ink));
  EXPECT_GE(ink.Left, 8);
  EXPECT_LE(ink.Right, 8 + caption.cx);
  EXPECT_EQ(bitmap.PixelColor(7, frameTop), shadow);
  int lineUnderCaption = 0;
  // Adds 1 for each pixel of the caption's width that still has the frame's shadow colour. The
  // limit of half the width leaves room for glyph pixels that happen to have that colour.
  for (int x = 8; x < 8 + caption.cx; ++x) lineUnderCaption += bitmap.PixelColor(x, frameTop) == shadow;
  EXPECT_LT(lineUnderCaption, caption.cx / 2);
}

TEST(GroupBoxTest, WithoutCaptionTheTopEdgeIsUnbroken) {
  Owned<TGroupBox> box(Construct<TGroupBox>(nullptr));
  TBitmap bitmap;
  PaintControlTree(box.get(), &bitmap);
  // With no caption to measure, the height of a line still decides where the frame runs, so "0"
  // stands in for the text.
  const int frameTop = TextExtentIn(box->Font(), "0").cy / 2 - 1;
  // Stops before x = 184, the last column, which belongs to the highlight.
  for (int x = 0; x < 184; ++x) ASSERT_EQ(bitmap.PixelColor(x, frameTop), Rgb(clBtnShadow)) << "x=" << x;
}

TEST(GroupBoxTest, ChildrenAlignInsideTheFrameBelowTheCaption) {
  Owned<TGroupBox> box(Construct<TGroupBox>(nullptr));
  TLabel* child = Construct<TLabel>(box.get());
  // An auto-sizing label would take its size from its caption, so this is turned off before the
  // label is made to fill the box.
  child->SetAutoSize(false);
  child->SetParent(box.get());
  child->SetAlign(alClient);
  const int h = TextExtentIn(box->Font(), "0").cy;
  // Two pixels of frame at the left, right and bottom: 185 - 2 = 183 and 105 - 2 = 103. The top
  // leaves a line of text plus 2, which is 15 for a line of 13.
  EXPECT_EQ(child->BoundsRect(), (TRect{2, h + 2, 183, 103}));
}

TEST(GroupBoxTest, TakesItsParentsColour) {
  Owned<TPanel> host = YellowHost(300, 200);
  TGroupBox* box = Construct<TGroupBox>(host.get());
  box->SetParent(host.get());
  // No colour was set on the box, so yellow can have come just from the host.
  EXPECT_EQ(box->Color(), clYellow);
  EXPECT_TRUE(box->ParentColor());
}

// ---------------------------------------------------------------------------
// Buttons

TEST(ButtonTest, ClickSetsTheModalResultOfTheFormItSitsOn) {
  Owned<TForm> form(Construct<TForm>(nullptr));
  TPanel* panel = Construct<TPanel>(form.get());
  panel->SetParent(form.get());
  TButton* ok = Construct<TButton>(form.get());
  // The button sits on a panel, not on the form itself, so the form has to be found through the
  // chain of parents.
  ok->SetParent(panel);
  ok->SetModalResult(mrOk);
  EventCounter clicks;
  ok->OnClick = clicks.Event();

  ok->Click();
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_EQ(clicks.Count, 1);
  EXPECT_EQ(clicks.LastSender, ok);
}

TEST(ButtonTest, ClickWithoutAFormOnlyRaisesOnClick) {
  Owned<TButton> button(Construct<TButton>(nullptr));
  // There is no form to take this result. The click must still get through to the handler.
  button->SetModalResult(mrCancel);
  EventCounter clicks;
  button->OnClick = clicks.Event();
  button->Click();
  EXPECT_EQ(clicks.Count, 1);
}

TEST(ButtonTest, PaintsARaisedFaceWithTheCaptionCentred) {
  struct Case {
    bool isDefault;
    TColor outerTopLeft;
  };
  for (Case c : {Case{false, clBtnHighlight}, Case{true, clWindowFrame}}) {
    SCOPED_TRACE(c.isDefault ? "default button" : "plain button");
    Owned<TButton> button(Construct<TButton>(nullptr));
    button->SetCaption("&Finish");
    button->SetDefault(c.isDefault);
    TBitmap bitmap;
    PaintControlTree(button.get(), &bitmap);
    ASSERT_EQ(bitmap.Width(), 75);
    ASSERT_EQ(bitmap.Height(), 25);
    // The outline pushes the raised edge in by one pixel on each side. The dark right edge is at x
    // = 74 on a plain button and 73 on a default one, with the lighter shadow just inside it at 73
    // or 72.
    const int d = c.isDefault ? 1 : 0;  // the default button's outline comes first
    EXPECT_EQ(bitmap.PixelColor(0, 0), Rgb(c.outerTopLeft));
    EXPECT_EQ(bitmap.PixelColor(d, 10), Rgb(clBtnHighlight));
    EXPECT_EQ(bitmap.PixelColor(74 - d, 10), Rgb(cl3DDkShadow));
    EXPECT_EQ(bitmap.PixelColor(10, 24 - d), Rgb(cl3DDkShadow));
    EXPECT_EQ(bitmap.PixelColor(73 - d, 10), Rgb(clBtnShadow));
    EXPECT_EQ(bitmap.PixelColor(5, 12), Rgb(clBtnFace));

    // Starts 3 pixels in, past the outline and the edges, so what is found is the caption.
    TRect ink = InkBounds(bitmap, TRect{3, 3, 72, 22}, Rgb(clBtnFace));
    ASSERT_FALSE(IsRectEmpty(ink));
    // Measured without the mark: the & of "&Finish" is not drawn as a character.
    const TSize text = TextExtentIn(button->Font(), "Finish");
    // Half of 75 by half of 25. The tolerances are there because ink is narrower and lower than
    // the text's full extent and seldom centred exactly within it.
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 37.5, 2.0);
    EXPECT_LE(ink.Right - ink.Left, text.cx);
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 12.5, 3.0);
  }
}

TEST(CheckBoxTest, ClickMovesTheStateOnAndRaisesOnClick) {
  struct Case {
    bool allowGrayed;
    std::vector<TCheckBoxState> states;
  };
  // A new box is unchecked, so each list begins with cbChecked. Allowing the grayed state puts it
  // between checked and unchecked.
  for (const Case& c : {Case{false, {cbChecked, cbUnchecked, cbChecked}},
                        Case{true, {cbChecked, cbGrayed, cbUnchecked, cbChecked}}}) {
    SCOPED_TRACE(c.allowGrayed ? "grayed allowed" : "two states");
    Owned<TCheckBox> box(Construct<TCheckBox>(nullptr));
    box->SetAllowGrayed(c.allowGrayed);
    EventCounter clicks;
    box->OnClick = clicks.Event();
    for (std::size_t i = 0; i < c.states.size(); ++i) {
      box->Click();
      EXPECT_EQ(box->State(), c.states[i]) << "after click " << i + 1;
    }
    EXPECT_EQ(clicks.Count, int(c.states.size()));
    // Both lists end on cbChecked, so this is a real change of state and not a repeat of the
    // current one.
    box->SetChecked(false);
    EXPECT_EQ(clicks.Count, int(c.states.size())) << "setting the state in code raises nothing";
  }
}

TEST(RadioButtonTest, CheckingOneUnchecksTheOtherRadioButtonsOfItsParent) {
  Owned<TPanel> host = YellowHost(300, 200);
  std::vector<TRadioButton*> radios;
  for (int i = 0; i < 3; ++i) {
    radios.push_back(Construct<TRadioButton>(host.get()));
    radios.back()->SetParent(host.get());
  }
  // A checked check box among the radio buttons shows that clearing the others is limited to radio
  // buttons.
  TCheckBox* check = Construct<TCheckBox>(host.get());
  check->SetParent(host.get());
  check->SetChecked(true);
  EventCounter clicks;
  radios[1]->OnClick = clicks.Event();

  radios[0]->SetChecked(true);
  // The first button was checked in code, so this click has one to clear. The counter hangs on the
  // second button and sees this click alone.
  radios[1]->Click();
  EXPECT_FALSE(radios[0]->Checked());
  EXPECT_TRUE(radios[1]->Checked());
  EXPECT_FALSE(radios[2]->Checked());
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(clicks.Count, 1);
  radios[1]->Click();
  EXPECT_EQ(clicks.Count, 1) << "a click on the checked button changes nothing";
  // The tab stop moves with the check, so that tabbing into the group lands on the checked button.
  EXPECT_TRUE(radios[1]->TabStop());
  EXPECT_FALSE(radios[0]->TabStop());
}

// ---------------------------------------------------------------------------
// Labels

TEST(LabelTest, AutoSizeTakesTheExtentOfTheCaption) {
  Owned<TLabel> label(Construct<TLabel>(nullptr));
  const std::string caption = "Choose the base container class:";
  label->SetCaption(caption);
  TSize text = TextExtentIn(label->Font(), caption);
  EXPECT_EQ(label->Width(), text.cx);
  EXPECT_EQ(label->Height(), text.cy);

  // No caption is set after this: the font change by itself has to make the label measure again.
  label->Font()->SetSize(14);
  text = TextExtentIn(label->Font(), caption);
  EXPECT_EQ(label->Width(), text.cx);
  EXPECT_EQ(label->Height(), text.cy);

  label->SetAutoSize(false);
  label->SetCaption("x");
  // The width still belongs to the long caption at size 14, because text was measured before
  // auto-sizing was turned off.
  EXPECT_EQ(label->Width(), text.cx);
}

TEST(LabelTest, AnAccelMarkTakesNoRoomUnlessShownAsText) {
  Owned<TLabel> label(Construct<TLabel>(nullptr));
  label->SetCaption("&Finish");
  // An & that marks the accelerator is left out of the width; with ShowAccelChar off it is an
  // ordinary character and adds its own.
  EXPECT_EQ(label->Width(), TextExtentIn(label->Font(), "Finish").cx);
  label->SetShowAccelChar(false);
  EXPECT_EQ(label->Width(), TextExtentIn(label->Font(), "&Finish").cx);
}

TEST(LabelTest, WordWrapKeepsTheWidthAndGrowsTheHeight) {
  Owned<TLabel> label(Construct<TLabel>(nullptr));
  // The width is set before wrapping and the caption, since it is the limit the lines are broken
  // at.
  label->SetWidth(60);
  label->SetWordWrap(true);
  label->SetCaption("one two three four five");
  const int line = TextExtentIn(label->Font(), "0").cy;
  EXPECT_EQ(label->Width(), 60);
  EXPECT_GE(label->Height(), 2 * line);
  // The height is a whole number of lines: with a line of 13, three lines give 39 and no
  // remainder.
  EXPECT_EQ(label->Height() % line, 0);
}

TEST(LabelTest, RightJustifiedAutoSizeKeepsTheRightEdge) {
  Owned<TLabel> label(Construct<TLabel>(nullptr));
  label->SetAlignment(taRightJustify);
  label->SetCaption("Wide caption");
  // Taken after the first caption has sized the label. The shorter caption must then move Left by
  // as much as the width shrinks.
  const int right = label->Left() + label->Width();
  label->SetCaption("Narrow");
  EXPECT_EQ(label->Left() + label->Width(), right);
}

TEST(LabelTest, PaintsItsCaptionInItsFontColour) {
  Owned<TPanel> host = YellowHost(200, 40);
  TLabel* label = Construct<TLabel>(host.get());
  label->SetParent(host.get());
  // The zero size does not last: setting the caption makes the label take its text's extent, with
  // the corner staying at 20, 10.
  label->SetBounds(20, 10, 0, 0);
  label->SetCaption("Label");
  label->Font()->SetColor(clRed);
  label->Font()->SetHeight(-22);  // stems wider than a pixel, so some pixels are fully covered
  TBitmap bitmap;
  PaintControlTree(host.get(), &bitmap);
  const TRect ink = InkBounds(bitmap, TRect{0, 0, 200, 40}, Rgb(clYellow));
  ASSERT_FALSE(IsRectEmpty(ink));
  EXPECT_GE(ink.Left, 20);
  EXPECT_LE(ink.Right, label->Left() + label->Width());
  // One pixel of exactly the font colour is enough, since glyph edges may be blended with the
  // yellow behind them.
  bool red = false;
  for (int y = ink.Top; y < ink.Bottom; ++y)
    for (int x = ink.Left; x < ink.Right; ++x) red = red || bitmap.PixelColor(x, y) == clRed;
  EXPECT_TRUE(red);
}

// A label's or static text's focus control and a control's popup menu are
// forgotten when what they name is freed, and only that.
TEST(LabelTest, ReferencesToOtherComponentsAreForgottenWhenTheyAreFreed) {
  Owned<TPanel> host = YellowHost(100, 40);
  TLabel* label = Construct<TLabel>(host.get());
  TStaticText* text = Construct<TStaticText>(host.get());
  // Wraps the three references in the same shape, so that a single loop can put each of them
  // through the same steps.
  struct Reference {
    std::function<void(TComponent*)> Set;
    std::function<TComponent*()> Get;
    std::function<TComponent*()> MakeTarget;
  };
  // Owned elsewhere: siblings under one owner would hear of the freeing anyway.
  auto edit = [] { return Construct<TEdit>(nullptr); };
  // The lambdas hold label and text by reference; both live as long as host, which outlasts the
  // loop. The casts are right because each Set is given just what the MakeTarget of its own row
  // made.
  const Reference references[] = {
      {[&](TComponent* c) { label->SetFocusControl(static_cast<TWinControl*>(c)); },
       [&] { return label->FocusControl(); }, edit},
      {[&](TComponent* c) { text->SetFocusControl(static_cast<TWinControl*>(c)); },
       [&] { return text->FocusControl(); }, edit},
      {[&](TComponent* c) { label->SetPopupMenu(static_cast<TPopupMenu*>(c)); },
       [&] { return label->PopupMenu(); }, [] { return Construct<TPopupMenu>(nullptr); }},
  };
  for (std::size_t i = 0; i < std::size(references); ++i) {
    const Reference& r = references[i];
    // These have no owner, so the loop frees both itself. Freeing the first, which was replaced,
    // must leave the second in place; freeing the second must leave null and not a pointer to a
    // freed object.
    TComponent* first = r.MakeTarget();
    TComponent* second = r.MakeTarget();
    r.Set(first);
    r.Set(second);
    first->Free();  // no longer named: changes nothing
    EXPECT_EQ(r.Get(), second) << "reference " << i;
    second->Free();
    EXPECT_EQ(r.Get(), nullptr) << "reference " << i;
  }
}

// ---------------------------------------------------------------------------
// Static text

TEST(StaticTextTest, FixedSizeCutsALongTextOffAtTheRightEdge) {
  Owned<TPanel> host = YellowHost(300, 40);
  TStaticText* text = Construct<TStaticText>(host.get());
  text->SetParent(host.get());
  // Turned off before the bounds are set, or the caption would widen the text to its full extent.
  text->SetAutoSize(false);
  text->SetBounds(10, 10, 40, 17);
  text->SetCaption("TControlScrollBoxDescendant");
  EXPECT_EQ(text->Width(), 40);
  EXPECT_EQ(text->Height(), 17);

  TBitmap bitmap;
  PaintControlTree(host.get(), &bitmap);
  // The text's right edge is at 10 + 40 = 50, and nothing may be painted beyond it.
  EXPECT_TRUE(IsRectEmpty(InkBounds(bitmap, TRect{50, 0, 300, 40}, Rgb(clYellow))));
  const TRect ink = InkBounds(bitmap, TRect{10, 10, 50, 27}, Rgb(clYellow));
  ASSERT_FALSE(IsRectEmpty(ink));
  // Ink within 3 pixels of the edge at 50 shows that the text is cut where the space ends, not
  // shortened well before it.
  EXPECT_GE(ink.Right, 47) << "the text runs up to the edge";
}

TEST(StaticTextTest, AutoSizeTakesTheExtentOfTheCaptionAndBorder) {
  Owned<TStaticText> text(Construct<TStaticText>(nullptr));
  text->SetCaption("TBox");
  const TSize extent = TextExtentIn(text->Font(), "TBox");
  EXPECT_EQ(text->Width(), extent.cx);
  EXPECT_EQ(text->Height(), extent.cy);
  text->SetBorderStyle(sbsSingle);
  // A single border takes one pixel on each side, so both directions grow by 2.
  EXPECT_EQ(text->Width(), extent.cx + 2);
  EXPECT_EQ(text->Height(), extent.cy + 2);
}

// ---------------------------------------------------------------------------
// Edit boxes

struct TypingCase {
  const char* name;
  std::string initial;
  // May be empty. It runs after the initial text is set and before the counter is attached, so
  // what it does is not counted in changes.
  std::function<void(TEdit&)> prepare;
  std::string typed;
  std::string expected;
  int changes;
};

TEST(EditTest, TypedTextGoesInAtTheCaretAndRaisesOnChange) {
  // OnChange is raised once for each character that alters the text. Typing "Form" over the
  // selected "Box" gives 4, the first character replacing the selection, and "abcdef" with a limit
  // of 3 gives 3. Keys that alter nothing give 0.
  const TypingCase cases[] = {
      {"text set in code leaves the caret at the start", "Box", nullptr, "T", "TBox", 1},
      {"after the caret is moved to the end", "T", [](TEdit& e) { e.SetSelStart(1); }, "MyBox", "TMyBox", 5},
      {"entering the box selects all, so typing replaces it", "T", [](TEdit& e) { e.SetFocus(); }, "TBox", "TBox",
       4},
      {"backspace deletes before the caret", "TBox", [](TEdit& e) { e.SetSelStart(4); }, "\b\b", "TB", 2},
      {"backspace at the start does nothing", "TBox", nullptr, "\b", "TBox", 0},
      {"the selection is replaced", "TBox", [](TEdit& e) { e.SetSelStart(1); e.SetSelLength(3); }, "Form", "TForm",
       4},
      {"typing stops at MaxLength", "", [](TEdit& e) { e.SetMaxLength(3); }, "abcdef", "abc", 3},
      {"a read-only box takes nothing", "T", [](TEdit& e) { e.SetReadOnly(true); }, "x\b", "T", 0},
      {"Enter, Escape and Tab are not text", "T", nullptr, "\r\x1b\t", "T", 0},
  };
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    Owned<TEdit> edit(Construct<TEdit>(nullptr));
    edit->SetText(c.initial);
    // Calling an empty std::function would throw, so rows with nullptr skip this step.
    if (c.prepare) c.prepare(*edit);
    EventCounter changes;
    edit->OnChange = changes.Event();
    edit->TypeText(c.typed);
    EXPECT_EQ(edit->Text(), c.expected);
    EXPECT_EQ(changes.Count, c.changes);
  }
}

TEST(EditTest, OnKeyPressSeesEachTypedCharacterFirst) {
  struct Swallower : TObject {
    void KeyPress(TObject*, char& key) {
      // The key is passed by reference, and setting it to 0 drops the character: of "axbx" the a
      // and the b remain.
      if (key == 'x') key = 0;
    }
  } swallower;
  // Declared after the handler's object and so destroyed before it, which keeps the event's target
  // alive for as long as the edit box.
  Owned<TEdit> edit(Construct<TEdit>(nullptr));
  edit->OnKeyPress = MakeEvent<TKeyPressEvent, &Swallower::KeyPress>(&swallower);
  edit->TypeText("axbx");
  EXPECT_EQ(edit->Text(), "ab");
}

TEST(EditTest, KeysMoveTheCaretAndDelete) {
  Owned<TEdit> edit(Construct<TEdit>(nullptr));
  edit->SetText("TBox");
  auto press = [&](Word key) { edit->KeyDown(key, {}); };
  press(VK_END);
  EXPECT_EQ(edit->SelStart(), 4);
  // Two steps left from 4 put the caret at 2, between B and o, where the dash goes in.
  press(VK_LEFT);
  press(VK_LEFT);
  edit->TypeText("-");
  EXPECT_EQ(edit->Text(), "TB-ox");
  press(VK_HOME);
  // Delete takes the character after the caret, here the T at the start, and leaves the caret at
  // 0, from where Right moves it to 1.
  press(VK_DELETE);
  EXPECT_EQ(edit->Text(), "B-ox");
  press(VK_RIGHT);
  EXPECT_EQ(edit->SelStart(), 1);
}

TEST(EditTest, AClickPutsTheCaretAtTheNearestCharacter) {
  Owned<TEdit> edit(Construct<TEdit>(nullptr));
  edit->SetText("abcdef");
  const int textLeft = 3;  // the sunken edge, then one pixel
  // One pixel past the end of "abc" is still nearest to the gap before d, which is position 3.
  const int x = textLeft + TextExtentIn(edit->Font(), "abc").cx + 1;
  edit->MouseDown(mbLeft, {}, x, 10);
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 0);
}

TEST(EditTest, AutoSizeFixesTheHeightFromTheFont) {
  Owned<TEdit> edit(Construct<TEdit>(nullptr));
  // The height is one line of the font plus 8, and the larger font below has to give the same sum
  // with its own line height.
  EXPECT_EQ(edit->Height(), TextExtentIn(edit->Font(), "0").cy + 8);
  edit->Font()->SetSize(16);
  EXPECT_EQ(edit->Height(), TextExtentIn(edit->Font(), "0").cy + 8);
  edit->SetAutoSize(false);
  edit->SetHeight(40);
  // With auto-sizing off, changing the font must not touch the height set by hand.
  edit->Font()->SetSize(8);
  EXPECT_EQ(edit->Height(), 40);
}

TEST(EditTest, PaintsASunkenWhiteBoxWithItsText) {
  Owned<TEdit> edit(Construct<TEdit>(nullptr));
  edit->SetText("TBox");
  TBitmap bitmap;
  PaintControlTree(edit.get(), &bitmap);
  const int w = edit->Width(), h = edit->Height();
  // The sunken edge is two pixels deep, dark at the top left and light at the bottom right, with
  // the outer line and the inner one checked separately.
  EXPECT_EQ(bitmap.PixelColor(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(bitmap.PixelColor(1, 1), Rgb(cl3DDkShadow));
  EXPECT_EQ(bitmap.PixelColor(w - 1, h - 1), Rgb(clBtnHighlight));
  EXPECT_EQ(bitmap.PixelColor(w - 2, h - 2), Rgb(cl3DLight));
  // Close to the right edge and inside the border, where the short text does not reach.
  EXPECT_EQ(bitmap.PixelColor(w - 5, h / 2), Rgb(clWindow));
  const TRect ink = InkBounds(bitmap, TRect{2, 2, w - 2, h - 2}, Rgb(clWindow));
  ASSERT_FALSE(IsRectEmpty(ink));
  // The text starts at x = 3, so its ink must end by 3 plus its measured width.
  EXPECT_LE(ink.Right, 3 + TextExtentIn(edit->Font(), "TBox").cx);
}

}  // namespace
