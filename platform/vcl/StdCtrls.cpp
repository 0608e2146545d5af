/*
 * Implements a set of standard window controls: group box, button, check box, radio button, label,
 * edit, static text, list box, combo box, memo and scroll bar. Setters store a value, limiting it
 * where it has a range, and then repaint, re-measure or drop the window handle; painting later
 * works from the stored fields. Auto-sizing holds back while csLoading is set and is caught up
 * from Loaded, after the inherited call. The list box and the memo own a string list whose
 * OnChange keeps the control in step with it. Scroll bars in lists and memos hold no state of
 * their own that counts: SyncedBars loads them from the control before each use.
 */
#include "StdCtrls.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "Forms.h"
#include "Messages.h"

DEFINE_ENUM_TYPEINFO(TTextLayout, "tlTop", "tlCenter", "tlBottom")
DEFINE_ENUM_TYPEINFO(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")
DEFINE_ENUM_TYPEINFO(TLeftRight, "taLeftJustify", "taRightJustify")
DEFINE_ENUM_TYPEINFO(TStaticBorderStyle, "sbsNone", "sbsSingle", "sbsSunken")

namespace {
// The Win32 extended style for a thin sunken edge, set by TCustomStaticText::CreateParams for
// sbsSunken.
constexpr std::uint32_t WS_EX_STATICEDGE = 0x20000u;
constexpr int MarkSize = 13;       // the square of a check box or radio button
constexpr int MarkCaptionGap = 4;  // between that square and the caption

// The extent of `text` in `font`, laid out by `format` in a box `width` wide.
TRect MeasureText(TFont* font, std::string_view text, TTextFormat format, int width) {
  // Measuring on a canvas of its own needs no window handle and leaves the font of the control's
  // canvas alone.
  TCanvas measuring;
  measuring.SetFont(font);
  // The height starts at zero because tfCalcRect makes TextRect write the extent into r instead of
  // drawing. The result starts at 0, 0, so callers offset it to where the text goes.
  TRect r{0, 0, width, 0};
  measuring.TextRect(r, text, format + TTextFormat{tfCalcRect});
  return r;
}

// The extent of a caption; an empty one still takes the height of a line.
TRect MeasureCaption(TFont* font, const std::string& caption, TTextFormat format, int width) {
  return MeasureText(font, caption.empty() ? std::string_view(" ") : std::string_view(caption), format, width);
}

// The height of a line belongs to the font and not to the characters, so one digit is enough to
// measure it.
int TextHeightOf(TFont* font) {
  TCanvas measuring;
  measuring.SetFont(font);
  return measuring.TextHeight("0");
}


// Where an auto-sized control's left edge goes when its width changes:
// right-justified text keeps its right edge, centred text its centre.
int AutoSizedLeft(TAlignment a, int left, int oldWidth, int newWidth) {
  // With left 10, an old width of 65 and a new one of 45, right-justified text moves to 30 and
  // keeps its right edge at 75. Centred text moves to 20, half of the 20 pixels lost.
  // Left-justified text stays at 10.
  switch (a) {
    case taRightJustify: return left + oldWidth - newWidth;
    case taCenter: return left + (oldWidth - newWidth) / 2;
    default: return left;
  }
}

// One Text entry shared by the edit's and the combo box's tables. The memo's table publishes Lines
// instead.
constexpr TPropInfo EditText = StrProperty<&TControl::Text, &TControl::SetText>("Text", TypeInfo(TCaption));

// True while a stored layout is being read. Auto-sizing and the edit's OnChange hold back during
// that time, so the stored sizes are not overwritten halfway.
bool IsLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
}  // namespace

// ---------------------------------------------------------------------------
// Text

void DrawControlText(TCanvas* canvas, TFont* font, TRect r, std::string_view text, TTextFormat format, bool enabled) {
  // The font is put on the canvas first, because the disabled branch then changes the colour of
  // the canvas's font, which a later SetFont would undo.
  canvas->SetFont(font);
  // A clear brush lets the ground show between the glyphs. With a solid one the second pass of
  // disabled text would cover the first.
  canvas->Brush()->SetStyle(bsClear);
  if (enabled) {
    canvas->TextRect(r, text, format);
    return;
  }
  // Disabled text is drawn twice: a highlight copy one pixel down and right, then the shadow copy
  // in the proper place. The order matters, as the shadow has to lie on top where the two overlap.
  TRect raised = r;
  OffsetRect(raised, 1, 1);
  canvas->Font()->SetColor(clBtnHighlight);
  canvas->TextRect(raised, text, format);
  canvas->Font()->SetColor(clBtnShadow);
  canvas->TextRect(r, text, format);
}

// Both cbChecked and cbGrayed get a tick. Grayed or disabled, it is drawn in the shadow colour on
// a button-face ground, so a disabled checked box and a grayed one look alike.
void PaintCheckMark(TCanvas* canvas, const TRect& box, TCheckBoxState state, bool enabled) {
  // DrawClientEdge gives back what is left inside the edge, and the fill and the tick are placed
  // by that rectangle and not by box.
  TRect r = DrawClientEdge(canvas, box);
  FillWithColor(canvas, r, state == cbGrayed || !enabled ? clBtnFace : clWindow);
  if (state == cbUnchecked) return;
  // The tick: seven columns, three pixels high, down to the third and up again.
  static constexpr int TickTop[7] = {2, 3, 4, 3, 2, 1, 0};
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(state == cbGrayed || !enabled ? clBtnShadow : clWindowText);
  // LineTo leaves out its end point, so y + 3 gives three pixels. Column 2 has TickTop 4 and
  // covers Top + 5 to Top + 7 at Left + 3, the lowest point of the tick.
  for (int i = 0; i < 7; ++i) {
    int x = r.Left + 1 + i, y = r.Top + 1 + TickTop[i];
    canvas->MoveTo(x, y);
    canvas->LineTo(x, y + 3);
  }
}

// ---------------------------------------------------------------------------
// TCustomGroupBox

DEFINE_PLAIN_CLASS(TCustomGroupBox, "StdCtrls")

void TCustomGroupBox::Create(TComponent* owner) {
  inherited::Create(owner);
  SetOpaque(true);  // Paint fills the client area first
  SetBounds(Left(), Top(), 185, 105);
  // Shows its parent's colour; until it has one, the button face.
  SetColor(clBtnFace);
  // Comes after SetColor, since in the VCL giving a control a colour of its own turns ParentColor
  // off.
  SetParentColor(true);
}

// Depends on the font alone, so a box without a caption still keeps a line's height free at the
// top. AdjustClientRect and Paint both use it and so agree on where the frame lies.
int TCustomGroupBox::CaptionHeight() const { return TextHeightOf(Font()); }

// Keeps aligned children clear of the caption and the frame. With a caption height of 13, a
// rectangle starting at 0 gets its top at 15 with Ctl3D, whose etched frame is two pixels thick,
// and at 14 without.
void TCustomGroupBox::AdjustClientRect(TRect& rect) const {
  inherited::AdjustClientRect(rect);
  rect.Top += CaptionHeight();
  InflateRect(rect, -1, -1);
  if (Ctl3D()) InflateRect(rect, -1, -1);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = Canvas();
  TRect client = GetClientRect();
  // The whole area is filled first because Create declares the control opaque, so nothing behind
  // it is counted on to show through.
  FillWithColor(canvas, client, Color());
  int h = CaptionHeight();
  // The frame runs through the middle of the caption's line.
  TRect frame{client.Left, client.Top + h / 2 - 1, client.Right, client.Bottom};
  canvas->Brush()->SetStyle(bsSolid);
  if (Ctl3D()) {
    // Etched: a highlight frame one pixel below and right of the shadow frame.
    TRect lower{frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom};
    canvas->Brush()->SetColor(clBtnHighlight);
    canvas->FrameRect(lower);
    // Moved back by one, the same rectangle serves as the shadow frame. For a frame of 0, 5, 185,
    // 105 the highlight takes 1, 6, 185, 105 and the shadow 0, 5, 184, 104, so the pair stays
    // inside the client area. The shadow comes second to lie on top.
    OffsetRect(lower, -1, -1);
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(lower);
  } else {
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(frame);
  }
  // Without a caption there is nothing to cut out, and the frame's top edge stays unbroken.
  if (Caption().empty()) return;
  TTextFormat format{tfLeft, tfSingleLine};
  TRect caption = MeasureText(Font(), Caption(), format, client.Width());
  OffsetRect(caption, client.Left + 8, client.Top);
  // Wipes the stretch of frame behind the caption. It has to come after the frame is drawn and
  // before the text.
  FillWithColor(canvas, caption, Color());
  DrawControlText(canvas, Font(), caption, Caption(), format, Enabled());
}

// A new font changes CaptionHeight and with it the result of AdjustClientRect, so the aligned
// children have to be laid out again.
void TCustomGroupBox::FontChanged() {
  inherited::FontChanged();
  Realign();
}

struct TGroupBox::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Caption(),
      Publish::Color(clWindow),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      KALBRIN_PUBLISHED_IN_100(Publish::Padding())
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(false),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnConstrainedResize(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDockDrop(),
      Publish::OnDockOver(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnGetSiteInfo(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnMouseWheel(),
      Publish::OnMouseWheelDown(),
      Publish::OnMouseWheelUp(),
      Publish::OnResize(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
      Publish::OnUnDock(),
  };
};
DEFINE_CLASS(TGroupBox, "StdCtrls")

// ---------------------------------------------------------------------------
// TButtonControl

DEFINE_PLAIN_CLASS(TButtonControl, "StdCtrls")

void TButtonControl::SetWordWrap(bool v) {
  // Setting the value it already has costs no repaint; many setters here begin with the same test.
  if (wordWrap_ == v) return;
  wordWrap_ = v;
  Invalidate();
}

// Word break and single line exclude each other, so one flag picks between them. Vertical centring
// goes in for both, and PaintMarkAndCaption takes it out again where it only measures.
TTextFormat TButtonControl::CaptionFormat(TAlignment alignment) const {
  return AlignmentFormat(alignment) + TTextFormat{tfVerticalCenter} +
         TTextFormat{wordWrap_ ? tfWordBreak : tfSingleLine};
}

void TButtonControl::DrawCaption(TCanvas* canvas, const TRect& r, TTextFormat format) const {
  DrawControlText(canvas, Font(), r, Caption(), format, Enabled());
}

// The common painting of check boxes and radio buttons; paintMark draws only the mark, in the
// square it is handed. The alignment names the caption's side: taRightJustify puts the mark at the
// left edge with the caption to its right, the other value mirrors this.
void TButtonControl::PaintMarkAndCaption(TCanvas* canvas, TLeftRight alignment,
                                         const std::function<void(TCanvas*, const TRect&)>& paintMark) const {
  TRect client = GetClientRect();
  FillWithColor(canvas, client, Color());
  // Centres the mark in the height. In a client area of 97 by 17 boxTop is 2; with taRightJustify
  // the mark takes 0 to 13 and the caption 17 to 97, otherwise the mark takes 84 to 97 and the
  // caption 0 to 80.
  int boxTop = client.Top + (client.Height() - MarkSize) / 2;
  TRect box, text;
  if (alignment == taRightJustify) {
    box = Bounds(client.Left, boxTop, MarkSize, MarkSize);
    text = TRect{box.Right + MarkCaptionGap, client.Top, client.Right, client.Bottom};
  } else {
    box = Bounds(client.Right - MarkSize, boxTop, MarkSize, MarkSize);
    text = TRect{client.Left, client.Top, box.Left - MarkCaptionGap, client.Bottom};
  }
  paintMark(canvas, box);
  DrawCaption(canvas, text, CaptionFormat(taLeftJustify));
  // The focus rectangle surrounds the caption's text, so without text there is none.
  if (!Focused() || Caption().empty()) return;
  // MeasureText works in a box of no height, where vertical centring has no meaning, so that flag
  // is taken out. The next step centres the measured extent by hand, to land on the text as drawn.
  TRect focus = MeasureText(Font(), Caption(), CaptionFormat(taLeftJustify) - TTextFormat{tfVerticalCenter},
                            text.Width());
  OffsetRect(focus, text.Left, text.Top + (text.Height() - focus.Height()) / 2);
  // One pixel wider on each side, so that the dotted line does not run through the glyphs.
  InflateRect(focus, 1, 1);
  canvas->DrawFocusRect(focus);
}

// ---------------------------------------------------------------------------
// TButton

struct TButton::Published {
  // The value that ends an entry is the property's default, which VCL streaming leaves out of a
  // stored layout. Reading back then relies on Create for it, as with TabStop, which is true both
  // here and in TButton::Create.
  static constexpr TPropInfo Properties[] = {
      Publish::Action(),
      KALBRIN_PUBLISHED_IN_100(Publish::Align())
      Publish::Anchors(),
      Publish::BiDiMode(),
      OrdProperty<&TButton::Cancel, &TButton::SetCancel>("Cancel", TypeInfo(Boolean), false),
      Publish::Caption(),
      Publish::Constraints(),
      OrdProperty<&TButton::Default, &TButton::SetDefault>("Default", TypeInfo(Boolean), false),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      OrdProperty<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult", TypeInfo(TModalResult), 0),
      Publish::ParentBiDiMode(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(true),
      Publish::Visible(),
      OrdProperty<&TButton::WordWrap, &TButton::SetWordWrap>("WordWrap", TypeInfo(Boolean), false),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TButton, "StdCtrls")

void TButton::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButton::Click() {
  // The form gets its result before OnClick runs, so a handler can still change it, for example to
  // keep a dialog open. A button whose result is 0 writes that 0 as well.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  inherited::Click();
}

// Only the look is handled here: PaintFace draws a dark frame around a default button.
void TButton::SetDefault(bool v) {
  if (default_ == v) return;
  default_ = v;
  Invalidate();
}

// Returns the part of the face left for the caption, which PaintSelf passes on to DrawCaption.
TRect TButton::PaintFace(TCanvas* canvas) const {
  TRect r = GetClientRect();
  canvas->Brush()->SetStyle(bsSolid);
  // A default or focused button gives up its outer pixel to a dark frame and the face shrinks by
  // as much, so the control's size stays the same. At 75 by 25 the face then takes 1, 1, 74, 24.
  if (default_ || Focused()) {
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  return DrawButtonFace(canvas, r);
}

void TButton::PaintFocus(TCanvas* canvas) const {
  if (!Focused()) return;
  TRect r = GetClientRect();
  // Measured from the client edge. A focused button has the dark frame of PaintFace, so the
  // distance between the dotted line and the bevel does not vary with default_.
  InflateRect(r, -4, -4);
  canvas->DrawFocusRect(r);
}

// The order is fixed: the face covers whatever was there, the caption goes on it, and the focus
// rectangle comes last.
void TButton::PaintSelf(TCanvas* canvas) {
  TRect face = PaintFace(canvas);
  DrawCaption(canvas, face, CaptionFormat(taCenter));
  PaintFocus(canvas);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

namespace {
// Draws the ring in any case and the dot only when checked. A disabled button shows a button-face
// ground and a dot in the shadow colour.
void PaintRadioMark(TCanvas* canvas, const TRect& box, bool checked, bool enabled) {
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(enabled ? clWindow : clBtnFace);
  // Ring and dot share a centre. Counted from the corner of a 13 pixel box, the ring spans 0 to 12
  // and the dot 4 to 8 in both directions, so the middle of each is 6. A change to MarkSize needs
  // the dot's numbers changed too.
  canvas->Ellipse(box.Left, box.Top, box.Right - 1, box.Bottom - 1);
  if (!checked) return;
  TColor dot = enabled ? clWindowText : clBtnShadow;
  // Pen and brush both take the dot's colour, since the pen still holds the ring's shadow colour
  // and would outline the dot with it.
  canvas->Pen()->SetColor(dot);
  canvas->Brush()->SetColor(dot);
  canvas->Ellipse(box.Left + 4, box.Top + 4, box.Left + 8, box.Top + 8);
}
}  // namespace

DEFINE_PLAIN_CLASS(TCustomCheckBox, "StdCtrls")

struct TCheckBox::Published {
  // Checked is written to a layout when IsCheckedStored says so, whereas State goes by its
  // default, cbUnchecked.
  static constexpr TPropInfo Properties[] = {
      Publish::Action(),
      KALBRIN_PUBLISHED_IN_100(Publish::Align())
      OrdProperty<&TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment>("Alignment", TypeInfo(TLeftRight), taRightJustify),
      OrdProperty<&TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed>("AllowGrayed", TypeInfo(Boolean),
                                                                                    false),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Caption(),
      OrdProperty<&TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked, &TCustomCheckBox::IsCheckedStored>(
          "Checked", TypeInfo(Boolean), false, "IsCheckedStored"),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      OrdProperty<&TCustomCheckBox::State, &TCustomCheckBox::SetState>("State", TypeInfo(TCheckBoxState),
                                                                        cbUnchecked),
      Publish::TabOrder(),
      Publish::TabStop(true),
      Publish::Visible(),
      OrdProperty<&TCustomCheckBox::WordWrap, &TCustomCheckBox::SetWordWrap>("WordWrap", TypeInfo(Boolean), false),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TCheckBox, "StdCtrls")

void TCustomCheckBox::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 97, 17);
  SetTabStop(true);
  SetColor(clBtnFace);
  SetParentColor(true);
}

void TCustomCheckBox::Click() {
  // Steps from unchecked to checked, then to grayed if that is allowed, and back to unchecked. The
  // state changes before the inherited Click, so an OnClick handler already reads the new one.
  switch (state_) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(allowGrayed_ ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
  inherited::Click();
}

void TCustomCheckBox::ActionChange(const TActionChange& change) {
  inherited::ActionChange(change);
  // Follows is given the box's present value along with the action's field to look at. The
  // action's Checked is taken over only if it agrees.
  if (change.Follows(Checked(), &TActionValues::Checked)) SetChecked(change.Now.Checked);
}

// Stores and repaints but does not call Click, so a state set from code raises no OnClick here.
// Click itself relies on this to raise it just once.
void TCustomCheckBox::SetState(TCheckBoxState v) {
  if (state_ == v) return;
  state_ = v;
  Invalidate();
}

void TCustomCheckBox::SetAllowGrayed(bool v) {
  allowGrayed_ = v;
  // Grayed must not outlast the permission for it, so the box falls back to unchecked. The other
  // two states are unaffected and need no repaint.
  if (!v && state_ == cbGrayed) SetState(cbUnchecked);
}

void TCustomCheckBox::SetAlignment(TLeftRight v) {
  if (alignment_ == v) return;
  alignment_ = v;
  Invalidate();
}

void TCustomCheckBox::PaintSelf(TCanvas* canvas) {
  // The lambda is called during PaintMarkAndCaption and not kept by that method, so it can read
  // the state through this.
  PaintMarkAndCaption(canvas, alignment_, [this](TCanvas* c, const TRect& box) {
    PaintCheckMark(c, box, state_, Enabled());
  });
}

struct TRadioButton::Published {
  // TabStop defaults to false here because SetChecked switches it along with the checked state,
  // and a new button is unchecked.
  static constexpr TPropInfo Properties[] = {
      Publish::Action(),
      KALBRIN_PUBLISHED_IN_100(Publish::Align())
      OrdProperty<&TRadioButton::Alignment, &TRadioButton::SetAlignment>("Alignment", TypeInfo(TLeftRight), taRightJustify),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Caption(),
      OrdProperty<&TRadioButton::Checked, &TRadioButton::SetChecked, &TRadioButton::IsCheckedStored>(
          "Checked", TypeInfo(Boolean), false, "IsCheckedStored"),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(false),
      Publish::Visible(),
      OrdProperty<&TRadioButton::WordWrap, &TRadioButton::SetWordWrap>("WordWrap", TypeInfo(Boolean), false),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TRadioButton, "StdCtrls")

void TRadioButton::Create(TComponent* owner) {
  // No tab stop is set: an unchecked button is none, and SetChecked turns it on once the button is
  // chosen.
  inherited::Create(owner);
  SetBounds(Left(), Top(), 113, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
}

void TRadioButton::Click() {
  // A click on the chosen button does nothing, not even raise OnClick. A radio button is cleared
  // by choosing another one, not by clicking it again.
  if (checked_) return;
  SetChecked(true);
  inherited::Click();
}

void TRadioButton::ActionChange(const TActionChange& change) {
  inherited::ActionChange(change);
  // As with the check box, but the change goes through SetChecked, so an action that checks this
  // button also clears its siblings.
  if (change.Follows(checked_, &TActionValues::Checked)) SetChecked(change.Now.Checked);
}

// Choosing a button clears the others under the same parent. The recursion is one level deep, as a
// sibling called with false returns before the loop.
void TRadioButton::SetChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  // Only the checked button of a group is a tab stop, as on the platform.
  SetTabStop(v);
  Invalidate();
  // Clearing a button concerns no other one, and without a parent there is no group to search.
  if (!v || !Parent()) return;
  // A group is made of the radio buttons directly inside one parent; other controls are passed
  // over by DynCast. Buttons in a nested group box form a group of their own.
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* sibling = DynCast<TRadioButton>(Parent()->Controls(i)); sibling && sibling != this)
      sibling->SetChecked(false);
}

void TRadioButton::SetAlignment(TLeftRight v) {
  if (alignment_ == v) return;
  alignment_ = v;
  Invalidate();
}

void TRadioButton::PaintSelf(TCanvas* canvas) {
  PaintMarkAndCaption(canvas, alignment_, [this](TCanvas* c, const TRect& box) {
    PaintRadioMark(c, box, checked_, Enabled());
  });
}

// ---------------------------------------------------------------------------
// TCustomLabel

DEFINE_PLAIN_CLASS(TCustomLabel, "StdCtrls")

struct TLabel::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      OrdProperty<&TCustomLabel::Alignment, &TCustomLabel::SetAlignment>("Alignment", TypeInfo(TAlignment),
                                                                          taLeftJustify),
      Publish::Anchors(),
      OrdProperty<&TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize>("AutoSize", TypeInfo(Boolean), true),
      Publish::BiDiMode(),
      Publish::Caption(),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      ClassProperty<&TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl>("FocusControl",
                                                                                  &TWinControl_ClassTypeInfo),
      Publish::Font(),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar>("ShowAccelChar", TypeInfo(Boolean),
                                                                                  true),
      Publish::ShowHint(),
      OrdProperty<&TCustomLabel::Transparent, &TCustomLabel::SetTransparent>("Transparent", TypeInfo(Boolean),
                                                                              false),
      OrdProperty<&TCustomLabel::Layout, &TCustomLabel::SetLayout>("Layout", TypeInfo(TTextLayout), tlTop),
      Publish::Visible(),
      OrdProperty<&TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap>("WordWrap", TypeInfo(Boolean), false),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TLabel, "StdCtrls")

void TCustomLabel::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 65, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
  // The 65 by 17 above is only a starting size; with autoSize_ on it is replaced here by the
  // extent of the caption.
  AdjustBounds();
}

// Used both for measuring and for drawing, so the size and the picture agree on line breaks and
// prefixes.
TTextFormat TCustomLabel::TextFormat() const {
  TTextFormat f = AlignmentFormat(alignment_) + TTextFormat{wordWrap_ ? tfWordBreak : tfSingleLine};
  // Without this flag an ampersand is taken as a prefix that underlines the next character. With
  // it the ampersand is drawn and measured like any other.
  if (!showAccelChar_) f.Include(tfNoPrefix);
  return f;
}

TRect TCustomLabel::TextBounds(int width) const { return MeasureCaption(Font(), Caption(), TextFormat(), width); }

void TCustomLabel::AdjustBounds() {
  // A layout being read brings its own bounds, and text and font may still be on their way; Loaded
  // calls again once they are in. With AutoSize off the size is the user's.
  if (!autoSize_ || IsLoading(this)) return;
  // Wrapped text keeps its width and only the height follows. Otherwise the width is as good as
  // unlimited, and halving INT_MAX leaves room to add to it without overflow.
  TRect text = TextBounds(wordWrap_ ? Width() : INT_MAX / 2);
  int width = wordWrap_ ? Width() : text.Width();
  // AutoSizedLeft needs the width from before the change, so it is worked out in the same call
  // that sets the new one.
  SetBounds(AutoSizedLeft(alignment_, Left(), Width(), width), Top(), width, text.Height());
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  TRect client = GetClientRect();
  // A transparent label leaves the ground alone, so whatever its parent painted shows behind the
  // text.
  if (!transparent_) FillWithColor(canvas, client, Color());
  // Measured at the client width, since wrapped text breaks there and its height decides where the
  // layout puts it.
  int textHeight = TextBounds(client.Width()).Height();
  int top = client.Top;
  // For text 13 high in a label 40 high the top moves down by 13 when centred and by 27 at the
  // bottom. Text taller than the label gives a negative shift, so the excess is cut at the top, or
  // at both ends when centred.
  if (layout_ == tlCenter) top += (client.Height() - textHeight) / 2;
  else if (layout_ == tlBottom) top += client.Height() - textHeight;
  // The box is never lower than the text. In a label 10 high, text of 13 still gets a bottom of
  // 13.
  TRect r{client.Left, top, client.Right, std::max(client.Bottom, top + textHeight)};
  DrawControlText(canvas, Font(), r, Caption(), TextFormat(), Enabled());
}

// Alignment has no effect on the extent of the text, so a repaint is enough.
void TCustomLabel::SetAlignment(TAlignment v) {
  if (alignment_ == v) return;
  alignment_ = v;
  Invalidate();
}

// Turned off, the label keeps the size it has, as AdjustBounds returns at once. Turned on, it is
// fitted straight away.
void TCustomLabel::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout v) {
  if (layout_ == v) return;
  layout_ = v;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool v) {
  if (transparent_ == v) return;
  transparent_ = v;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
  if (wordWrap_ == v) return;
  // Wrapping changes which side of the size is fixed, so the bounds are worked out again before
  // the repaint.
  wordWrap_ = v;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v) {
  if (showAccelChar_ == v) return;
  // An ampersand that was a prefix becomes visible text or the other way round, so the width can
  // change too.
  showAccelChar_ = v;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* v) { SetFollowedComponent(this, focusControl_, v); }

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // Another component may free the control this one points to. Dropping the pointer on opRemove
  // keeps it from outliving its target.
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::TextChanged() {
  inherited::TextChanged();
  AdjustBounds();
}

void TCustomLabel::FontChanged() {
  inherited::FontChanged();
  AdjustBounds();
}

void TCustomLabel::Loaded() {
  // Comes first because in the VCL it is the inherited Loaded that clears csLoading; with the
  // order reversed AdjustBounds would return without doing anything.
  inherited::Loaded();
  AdjustBounds();
}

// ---------------------------------------------------------------------------
// TCustomEdit

DEFINE_PLAIN_CLASS(TCustomEdit, "StdCtrls")

struct TEdit::Published {
  static constexpr TPropInfo Properties[] = {
      KALBRIN_PUBLISHED_IN_100(Publish::Align())
      Publish::Anchors(),
      OrdProperty<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect", TypeInfo(Boolean), true),
      OrdProperty<&TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize>("AutoSize", TypeInfo(Boolean), true),
      Publish::BiDiMode(),
      OrdProperty<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle),
                                                                            bsSingle),
      Publish::Color(clWindow),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      OrdProperty<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", TypeInfo(Integer), 0),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      OrdProperty<&TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar>("PasswordChar", TypeInfo(AnsiChar), 0),
      Publish::PopupMenu(),
      OrdProperty<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(true),
      EditText,
      Publish::Visible(),
      EventProperty<&TCustomEdit::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TEdit, "StdCtrls")

void TCustomEdit::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 121, 25);
  SetTabStop(true);
  SetColor(clWindow);
  // Replaces the starting height of 25 by that of a line in the current font while AutoSize is on.
  AdjustHeight();
}

int TCustomEdit::BorderExtent() const { return WindowBorderWidth(borderStyle_, Ctl3D()); }

// A line of 13 gives a height of 21 with Ctl3D and 19 without; the extra leaves room for the
// border and a margin.
int TCustomEdit::AutoHeight() const { return TextHeightOf(Font()) + (Ctl3D() ? 8 : 6); }

void TCustomEdit::AdjustHeight() {
  if (!autoSize_ || IsLoading(this)) return;
  SetHeight(AutoHeight());
}

// Changes the requested height in place before the inherited check sees it. The width passes
// through, so an auto-sized edit can still be made wider or narrower.
bool TCustomEdit::CanResize(int& width, int& height) {
  // While AutoSize is on, no other height holds (a layout read keeps what it says until Loaded).
  if (autoSize_ && !IsLoading(this)) height = AutoHeight();
  return inherited::CanResize(width, height);
}

void TCustomEdit::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  AdjustHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  if (HandleAllocated()) DestroyHandle();  // the window's style changes; made again when next needed
  Invalidate();
}

// Zero means no limit, and a negative value counts as zero. Text already longer is not cut;
// KeyPress applies the limit to what is typed from then on.
void TCustomEdit::SetMaxLength(int v) { maxLength_ = std::max(v, 0); }

void TCustomEdit::SetPasswordChar(char v) {
  if (passwordChar_ == v) return;
  passwordChar_ = v;
  Invalidate();
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  AddWindowBorderStyle(params, borderStyle_, Ctl3D());
}

// Masked text has one mask character for each char of the real one, so caret and selection
// positions hold for both. With passwordChar_ 0 the text is shown as it is.
std::string TCustomEdit::DisplayText(const std::string& text) const {
  return passwordChar_ ? std::string(text.size(), passwordChar_) : text;
}

// A line's cell takes in what its first glyph reaches left of its origin
// and what its last reaches past its advance. So the kept characters'
// origins end no further left than their cell less the cell of the last
// one, and a changed character's ink reaches left of its origin by no more
// than its own cell. On the right the old and the new line end within
// their cells, the old selection within its own cell from the kept ones,
// and each caret is a column at the end of the characters before it.
TRect TCustomEdit::TypedRect(std::string_view before, std::string_view after) const {
  if (selStart_ <= 0) return TRect{0, 0, Width(), Height()};  // the first glyph places the line
  auto cell = [this](std::string_view text) { return TextWidthIn(*Font(), text); };
  // Everything before the selection is the same in the old and the new text. This uses the old
  // selStart_, so the method has to run before the text is set.
  const std::string_view kept = before.substr(0, std::size_t(selStart_));
  // Becomes the widest cell among the changed characters, old and new, the furthest a glyph of
  // theirs can reach to the left of its origin.
  int reach = 0;
  for (std::string_view changed : {before.substr(kept.size()), after.substr(kept.size())})
    for (std::size_t i = 0; i < changed.size(); ++i) reach = std::max(reach, cell(changed.substr(i, 1)));
  const int keptCell = cell(kept);
  // With cells of 7 pixels a character, typing at the end of four gives 28 - 7 - 7 = 14. The fifth
  // character ends at 35 and its caret at 36, so with a border of 2, and x at 3, the strip
  // repainted runs from 17 to 39.
  const int left = keptCell - cell(kept.substr(kept.size() - 1)) - reach;
  // Typing at the end keeps the old text whole and puts the caret after the new.
  const int beforeCell = before.size() == kept.size() ? keptCell : cell(before);
  const int afterCell = cell(after);
  // Reads pendingCaret_, which ReplaceSelection sets before it calls. Typing at the end reuses the
  // width already measured.
  const int caretCell = std::size_t(pendingCaret_) == after.size() ? afterCell : cell(after.substr(0, std::size_t(pendingCaret_)));
  const int selectedCell = selLength_ ? cell(before.substr(kept.size(), std::size_t(selLength_))) : 0;
  // The ones added are the column of the caret, a line one pixel wide drawn just after the
  // characters before it.
  const int right = std::max({beforeCell, afterCell, keptCell + selectedCell + 1, caretCell + 1});
  const int x = BorderExtent() + 1;
  // Limited to the control, as long text may run past its right edge. The full height is taken
  // because the edit shows a single line.
  return TRect{std::clamp(x + left, 0, Width()), 0, std::clamp(x + right, 0, Width()), Height()};
}

// Moving the start drops any selection, so to select a range the start is set first and the length
// after it.
void TCustomEdit::SetSelStart(int v) {
  selStart_ = std::clamp(v, 0, int(Text().size()));
  selLength_ = 0;
  Invalidate();
}

void TCustomEdit::SetSelLength(int v) {
  // The upper bound cannot be negative because selStart_ is kept within the text. With five
  // characters and a start of 3, a length of 10 becomes 2.
  selLength_ = std::clamp(v, 0, int(Text().size()) - selStart_);
  Invalidate();
}

// Relies on the start lying within the text, since substr throws past its end; the setters and
// TextChanged keep it there.
std::string TCustomEdit::SelText() const { return Text().substr(std::size_t(selStart_), std::size_t(selLength_)); }

void TCustomEdit::SelectAll() {
  selStart_ = 0;
  selLength_ = int(Text().size());
  Invalidate();
}

// A caret is a selection of length zero, and SetSelStart limits the position, so callers may pass
// one before the start or past the end.
void TCustomEdit::MoveCaret(int position) { SetSelStart(position); }

void TCustomEdit::ReplaceSelection(std::string_view with) {
  std::string text = Text();
  text.replace(std::size_t(selStart_), std::size_t(selLength_), with);
  // The caret ends up after the inserted text; for a deletion, where with is empty, it stays at
  // the start of the selection.
  int caret = selStart_ + int(with.size());
  // Without a difference in the text this path does not go through SetText and TextChanged, so it
  // moves the caret, repaints and raises the change by itself.
  if (text == Text()) {
    // Typing over a character with the same one is still an edit.
    selStart_ = caret;
    selLength_ = 0;
    Invalidate();
    Change();
    return;
  }
  // A value of zero or more tells TextChanged that the text comes from typing and where the caret
  // goes. It is set before TypedRect, which reads it too.
  pendingCaret_ = caret;
  // Has to be worked out before SetText, which replaces the old text and selection that it
  // compares with. Both texts are taken as shown, so a password is measured by its mask.
  const TRect typed = TypedRect(DisplayText(Text()), DisplayText(text));
  SetText(text);
  InvalidateBoundsRect(typed);
}

void TCustomEdit::TextChanged() {
  // Typing repaints only what it changed, once the text is set (the
  // control's own TextChanged would invalidate the whole); text set in code
  // repaints the whole box.
  if (pendingCaret_ < 0) inherited::TextChanged();
  // Text set in code puts the caret at the start, as the platform's edit does.
  selStart_ = std::min(std::max(pendingCaret_, 0), int(Text().size()));
  selLength_ = 0;
  // Reset before Change, so that an OnChange handler that sets the text is treated as code and not
  // as more typing.
  pendingCaret_ = -1;
  // Reading a stored layout sets the text without raising OnChange.
  if (!IsLoading(this)) Change();
}

void TCustomEdit::Change() {
  if (OnChange.Assigned()) OnChange(this);
}

// Goes through KeyPress one char at a time, so read-only, MaxLength and the handling of control
// characters apply just as for real keys. Each char is copied because KeyPress may alter its
// argument.
void TCustomEdit::TypeText(std::string_view text) {
  for (char c : text) {
    char key = c;
    KeyPress(key);
  }
}

void TCustomEdit::KeyPress(char& key) {
  inherited::KeyPress(key);
  // The inherited call comes first and lets OnKeyPress replace the key, or set it to 0 to swallow
  // it.
  if (key == 0 || readOnly_) return;
  if (key == char(VK_BACK)) {
    // With nothing selected, Backspace selects the character before the caret and then deletes it
    // like any selection. At the start of the text there is nothing to select and nothing happens.
    if (selLength_ == 0 && selStart_ > 0) {
      --selStart_;
      selLength_ = 1;
    }
    if (selLength_ > 0) ReplaceSelection("");
    return;
  }
  // The cast matters where char is signed: characters from 128 up would be negative there and be
  // dropped as control characters.
  if (static_cast<unsigned char>(key) < 32) return;  // Enter, Escape, Tab: not text
  // The selected characters are about to be replaced and do not count. At a limit of 5 with five
  // characters, two of them selected, the sum is 3 and typing goes on.
  if (maxLength_ > 0 && int(Text().size()) - selLength_ >= maxLength_) return;
  ReplaceSelection(std::string_view(&key, 1));
}

void TCustomEdit::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // The end of the selection, which is also the caret's place when nothing is selected.
  int caret = selStart_ + selLength_;
  switch (key) {
    // With a selection, Left goes to its start and Right to its end without a further step.
    // Otherwise they move by one, and MoveCaret stops them at the ends of the text.
    case VK_LEFT: MoveCaret(selLength_ ? selStart_ : caret - 1); break;
    case VK_RIGHT: MoveCaret(selLength_ ? caret : caret + 1); break;
    case VK_HOME: MoveCaret(0); break;
    case VK_END: MoveCaret(int(Text().size())); break;
    case VK_DELETE:
      // Delete arrives here and not through KeyPress, so read-only has to be tested again.
      if (readOnly_) break;
      // Selects the character after the caret to delete it; at the end of the text there is none.
      if (selLength_ == 0 && selStart_ < int(Text().size())) selLength_ = 1;
      if (selLength_ > 0) ReplaceSelection("");
      break;
    default: break;
  }
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  // The click is measured against the text as shown, so in a password box it lands between the
  // mask characters.
  std::string shown = DisplayText(Text());
  int textLeft = BorderExtent() + 1, best = 0, bestDistance = INT_MAX;
  // Tries each caret place, the one after the last character included, and takes the nearest; on a
  // tie the one further left wins. With cells of 7 and the text at 3, a click at 12 is 9, 2 and 5
  // away from the first three places, so the caret goes to 1.
  for (int i = 0; i <= int(shown.size()); ++i) {
    int distance = std::abs(textLeft + TextWidthIn(*Font(), std::string_view(shown).substr(0, std::size_t(i))) - x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  MoveCaret(best);
}

void TCustomEdit::DoEnter() {
  // Selects before the inherited call raises OnEnter, so a handler finds the selection made and
  // may change it.
  if (autoSelect_) SelectAll();
  inherited::DoEnter();
}

void TCustomEdit::FontChanged() {
  inherited::FontChanged();
  AdjustHeight();
}

void TCustomEdit::Loaded() {
  inherited::Loaded();
  // The height held back while loading is set here, after the inherited call has ended that state.
  AdjustHeight();
}

void TCustomEdit::PaintSelf(TCanvas* canvas) {
  TRect r = DrawWindowBorder(canvas, GetClientRect(), borderStyle_, Ctl3D());
  FillWithColor(canvas, r, Color());
  // Puts the canvas back at the end of the method, through the early returns as well, so the clip
  // and the font do not leak into later drawing.
  TCanvasStateSaver saved(canvas);
  canvas->IntersectClipRect(r);
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  std::string shown = DisplayText(Text());
  std::string_view view(shown);
  // The one pixel margin matches BorderExtent() + 1 in MouseDown and TypedRect. If it changes in
  // one place, clicks and partial repaints no longer meet the text.
  int x = r.Left + 1, y = r.Top + 1;
  canvas->TextOut(x, y, view);
  // Without the focus neither caret nor selection is shown, though both are kept.
  if (!Focused()) return;
  // The extent before the caret: where the caret goes, and the line's height.
  const TSize beforeCaret = canvas->TextExtent(view.substr(0, std::size_t(selStart_)));
  int selLeft = x + beforeCaret.cx;
  // An empty selection is drawn as the caret, a line one pixel wide and as high as the text.
  if (selLength_ == 0) {
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(Font()->Color());
    canvas->MoveTo(selLeft, y);
    canvas->LineTo(selLeft, y + beforeCaret.cy);
    return;
  }
  // The text is already drawn in full; the selected part is covered with the highlight colour and
  // drawn again over it at the same place.
  std::string_view selected = view.substr(std::size_t(selStart_), std::size_t(selLength_));
  TSize extent = canvas->TextExtent(selected);
  FillWithColor(canvas, Bounds(selLeft, y, extent.cx, extent.cy), clHighlight);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(clHighlightText);
  canvas->TextOut(selLeft, y, selected);
}

// ---------------------------------------------------------------------------
// TCustomStaticText

DEFINE_PLAIN_CLASS(TCustomStaticText, "StdCtrls")

struct TStaticText::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      OrdProperty<&TCustomStaticText::Alignment, &TCustomStaticText::SetAlignment>("Alignment", TypeInfo(TAlignment),
                                                                                    taLeftJustify),
      Publish::Anchors(),
      OrdProperty<&TCustomStaticText::AutoSize, &TCustomStaticText::SetAutoSize>("AutoSize", TypeInfo(Boolean), true),
      Publish::BiDiMode(),
      OrdProperty<&TCustomStaticText::BorderStyle, &TCustomStaticText::SetBorderStyle>(
          "BorderStyle", TypeInfo(TStaticBorderStyle), sbsNone),
      Publish::Caption(),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      ClassProperty<&TCustomStaticText::FocusControl, &TCustomStaticText::SetFocusControl>(
          "FocusControl", &TWinControl_ClassTypeInfo),
      Publish::Font(),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&TCustomStaticText::ShowAccelChar, &TCustomStaticText::SetShowAccelChar>(
          "ShowAccelChar", TypeInfo(Boolean), true),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(false),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TStaticText, "StdCtrls")

void TCustomStaticText::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 65, 17);
  SetColor(clBtnFace);
  SetParentColor(true);
  // Fits the starting size to the caption and the border while AutoSize is on.
  AdjustBounds();
}

TTextFormat TCustomStaticText::TextFormat() const {
  // Static text stays on one line, so unlike a label both its width and its height follow the
  // caption.
  TTextFormat f = AlignmentFormat(alignment_) + TTextFormat{tfSingleLine};
  if (!showAccelChar_) f.Include(tfNoPrefix);
  return f;
}

void TCustomStaticText::AdjustBounds() {
  // Same rule as for a label: a stored layout keeps its bounds until Loaded.
  if (!autoSize_ || IsLoading(this)) return;
  TRect extent = MeasureCaption(Font(), Caption(), TextFormat(), INT_MAX / 2);
  // The border lies on both sides. A caption of 60 by 13 with a border of 1 gives 62 by 15.
  int width = extent.Width() + 2 * BorderExtent(), height = extent.Height() + 2 * BorderExtent();
  SetBounds(AutoSizedLeft(alignment_, Left(), Width(), width), Top(), width, height);
}

void TCustomStaticText::SetAlignment(TAlignment v) {
  if (alignment_ == v) return;
  alignment_ = v;
  Invalidate();
}

void TCustomStaticText::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  autoSize_ = v;
  AdjustBounds();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  if (HandleAllocated()) DestroyHandle();  // the window's style changes; made again when next needed
  // The border is part of the automatic size, so the bounds follow its style.
  AdjustBounds();
  Invalidate();
}

void TCustomStaticText::SetShowAccelChar(bool v) {
  if (showAccelChar_ == v) return;
  showAccelChar_ = v;
  AdjustBounds();
  Invalidate();
}

void TCustomStaticText::SetFocusControl(TWinControl* v) { SetFollowedComponent(this, focusControl_, v); }

void TCustomStaticText::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // Forgets the linked control when it goes away, so that no stale pointer is left.
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomStaticText::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  // With sbsNone neither bit is added. The styles match what PaintSelf draws for each border.
  if (borderStyle_ == sbsSingle) params.Style |= WS_BORDER;
  else if (borderStyle_ == sbsSunken) params.ExStyle |= WS_EX_STATICEDGE;
}

void TCustomStaticText::TextChanged() {
  inherited::TextChanged();
  AdjustBounds();
}

void TCustomStaticText::FontChanged() {
  inherited::FontChanged();
  AdjustBounds();
}

void TCustomStaticText::Loaded() {
  inherited::Loaded();
  // Runs after the inherited call, which ends the loading state that makes AdjustBounds return
  // early.
  AdjustBounds();
}

void TCustomStaticText::PaintSelf(TCanvas* canvas) {
  TRect r = GetClientRect();
  FillWithColor(canvas, r, Color());
  if (borderStyle_ == sbsSingle) {
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(r);
    // FrameRect leaves r as it was, so the frame's pixel is taken off here to keep text and clip
    // inside it.
    InflateRect(r, -1, -1);
  } else if (borderStyle_ == sbsSunken) {
    // In the VCL Frame3D takes the rectangle by reference and shrinks it by the width drawn, so
    // this branch needs no InflateRect.
    Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
  }
  TCanvasStateSaver saved(canvas);
  canvas->IntersectClipRect(r);
  DrawControlText(canvas, Font(), r, Caption(), TextFormat(), Enabled());
}

// ---------------------------------------------------------------------------

namespace {
// Stored layouts name these classes.
const bool StdCtrlsClassesRegistered =
    (RegisterClasses({TGroupBox::StaticClass(), TButton::StaticClass(), TCheckBox::StaticClass(),
                      TRadioButton::StaticClass(), TLabel::StaticClass(), TEdit::StaticClass(),
                      TStaticText::StaticClass(), TListBox::StaticClass(), TComboBox::StaticClass(),
                      TMemo::StaticClass(), TScrollBar::StaticClass()}),
     true);
}  // namespace

// ---------------------------------------------------------------------------
// List boxes, combo boxes, memos

extern const TTypeInfo TStrings_ClassTypeInfo;
DEFINE_ENUM_TYPEINFO(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList")

namespace {
// Width of the drop-down button, used by PaintSelf to draw it and by MouseDown to tell a press on
// it.
constexpr int ComboButtonWidth = 17;

// The published entries a list box, combo box and memo share, before their own.
#define KALBRIN_LIST_CONTROL_COMMON                                                                     \
  Publish::Anchors(), Publish::BiDiMode(), Publish::Color(clWindow), Publish::Constraints(), Publish::Ctl3D(), \
      Publish::DragCursor(), Publish::DragKind(), Publish::DragMode(), Publish::Enabled(), Publish::Font()
// The memo's table writes these entries out itself, because ReadOnly and ScrollBars stand among
// them there.
#define KALBRIN_LIST_CONTROL_PARENTS                                                                    \
  Publish::ParentBiDiMode(), Publish::ParentColor(false), Publish::ParentCtl3D(), Publish::ParentFont(), \
      Publish::ParentShowHint(), Publish::PopupMenu(), Publish::ShowHint(), Publish::TabOrder(),          \
      Publish::TabStop(true)
#define KALBRIN_LIST_CONTROL_EVENTS                                                                     \
  Publish::OnClick(), Publish::OnContextPopup(), Publish::OnDblClick(), Publish::OnDragDrop(),            \
      Publish::OnDragOver(), Publish::OnEndDock(), Publish::OnEndDrag(), Publish::OnEnter(), Publish::OnExit(), \
      Publish::OnKeyDown(), Publish::OnKeyPress(), Publish::OnKeyUp(), Publish::OnMouseDown(),                \
      Publish::OnMouseMove(), Publish::OnMouseUp(), Publish::OnStartDock(), Publish::OnStartDrag()

// The items of a list or combo box, where a chosen index stays valid.
int ValidIndex(int index, const TStrings* items) { return index >= 0 && index < items->Count() ? index : -1; }
}  // namespace

DEFINE_PLAIN_CLASS(TCustomListBox, "StdCtrls")

struct TListBox::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      KALBRIN_LIST_CONTROL_COMMON,
      OrdProperty<&TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle),
                                                                                  bsSingle),
      OrdProperty<&TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight>("ItemHeight", TypeInfo(Integer), 13),
      ClassProperty<&TCustomListBox::Items, &TCustomListBox::SetItems>("Items", &TStrings_ClassTypeInfo),
      KALBRIN_LIST_CONTROL_PARENTS,
      Publish::Visible(),
      KALBRIN_LIST_CONTROL_EVENTS,
  };
};
DEFINE_CLASS(TListBox, "StdCtrls")

void TCustomListBox::Create(TComponent* owner) {
  inherited::Create(owner);
  // The list exists before the bounds are set, since GetClientRect needs the number of items to
  // know whether a scroll bar takes up room.
  items_ = new TStringList;
  // Changes made through Items come back to ItemsChanged, which brings the chosen index and the
  // top row into range again.
  items_->OnChange = MakeEvent<TNotifyEvent, &TCustomListBox::ItemsChanged>(this);
  // The bar only proposes a position; SetTopIndex limits and stores it, and the next SyncedBars
  // hands it back to the bar.
  bars_.OnScroll = [this](TScrollBarKind kind, TScrollCode, int position) {
    SetTopIndex(position);
    InvalidateBoundsRect(bars_.BarRect(kind, InnerRect()));  // the arrow let go shows raised again
  };
  SetBounds(Left(), Top(), 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomListBox::Destroy() {
  // Unhooked before the list is freed, so that nothing it does on its way out calls into a control
  // being destroyed. The test covers a control whose list was not created.
  if (items_) items_->OnChange = {};
  FreeAndNil(items_);
  inherited::Destroy();
}

TStrings* TCustomListBox::Items() const { return items_; }
// Copies the strings into the control's own list, so the caller keeps v. The change event then
// does the rest.
void TCustomListBox::SetItems(TStrings* v) { items_->Assign(v); }

void TCustomListBox::ItemsChanged(TObject*) {
  itemIndex_ = ValidIndex(itemIndex_, items_);
  // The last top row is the one that fills the page: with 20 items and 7 rows, 13. If the list
  // shrinks to 5, the difference is negative and max makes it 0, which also keeps the bounds of
  // clamp in order.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, items_->Count() - RowsPerPage()));
  Invalidate();
}

// An index outside the list means no choice and is stored as -1. The list is not scrolled to the
// chosen item, and no Click is raised.
void TCustomListBox::SetItemIndex(int v) {
  itemIndex_ = ValidIndex(v, items_);
  Invalidate();
}

void TCustomListBox::SetItemHeight(int v) {
  // At least 1, because RowsPerPage and ItemAtPos divide by it.
  itemHeight_ = std::max(1, v);
  Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  if (HandleAllocated()) DestroyHandle();  // the window's style changes; made again when next needed
  Invalidate();
}

void TCustomListBox::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  AddWindowBorderStyle(params, borderStyle_, Ctl3D());
}

// The area inside the border, scroll bar included. It is built from Width and Height and not from
// GetClientRect, which itself depends on it.
TRect TCustomListBox::InnerRect() const {
  TRect r{0, 0, Width(), Height()};
  const int border = WindowBorderWidth(borderStyle_, Ctl3D());
  InflateRect(r, -border, -border);
  return r;
}

// Counts whole rows. With an inner height of 93 and rows of 13 that is 7; a box lower than one row
// still counts as 1, so paging moves.
int TCustomListBox::RowsPerPage() const { return std::max(1, InnerRect().Height() / itemHeight_); }

// Loads the bars from the list's own fields before each use, so no setter has to keep them up to
// date. That is why a const method changes bars_.
TWindowScrollBars& TCustomListBox::SyncedBars() const {
  // There is no horizontal bar. With rows of 13 in a height of 93, seven items need 91 and show no
  // vertical bar, while eight need 104 and do.
  bars_.Show(false, items_->Count() * itemHeight_ > InnerRect().Height());
  // The range goes in before the position, so that the position is judged by the current number of
  // items.
  bars_.Vert.SetRange(0, items_->Count() - 1, RowsPerPage());
  bars_.Vert.SetPosition(topIndex_);
  return bars_;
}

TRect TCustomListBox::GetClientRect() const {
  const TRect inner = InnerRect();
  const TRect bar = SyncedBars().BarRect(sbVertical, inner);
  // Only the bar's strip is taken off the right; the border stays part of the client area. BarRect
  // is empty when no bar shows.
  return TRect{0, 0, IsRectEmpty(bar) ? Width() : bar.Left, Height()};
}

void TCustomListBox::SetTopIndex(int v) {
  const int top = std::clamp(v, 0, std::max(0, items_->Count() - RowsPerPage()));
  if (top == topIndex_) return;
  topIndex_ = top;
  Invalidate();
}

// Gives -1 on the border, on the bar and below the last item. With a border of 2, rows of 13 and a
// top index of 3, a point at y 30 lies in row (30 - 2) / 13 = 2 and means item 5.
int TCustomListBox::ItemAtPos(TPoint p) const {
  const TRect rows = SyncedBars().ClientIn(InnerRect());
  if (!PtInRect(rows, p)) return -1;
  return ValidIndex(topIndex_ + (p.Y - rows.Top) / itemHeight_, items_);
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The bar is asked first, and a press it takes goes no further: no OnMouseDown is raised and no
  // item chosen.
  if (button == mbLeft && SyncedBars().MouseDown(InnerRect(), TPoint{x, y})) return;
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const int item = ItemAtPos(TPoint{x, y});
  // A press on the empty space below the items leaves the choice as it is and raises no Click.
  if (item < 0) return;
  // The index is set before Click, so an OnClick handler reads the new choice.
  SetItemIndex(item);
  Click();
}

void TCustomListBox::MouseMove(TShiftState shift, int x, int y) {
  if (SyncedBars().MouseMove(InnerRect(), TPoint{x, y})) return;
  inherited::MouseMove(shift, x, y);
}

void TCustomListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && SyncedBars().MouseUp()) return;
  inherited::MouseUp(button, shift, x, y);
}

bool TCustomListBox::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The inherited handling goes first; the list scrolls only if nothing there has used the wheel.
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
}

void TCustomListBox::PaintSelf(TCanvas* canvas) {
  DrawWindowBorder(canvas, TRect{0, 0, Width(), Height()}, borderStyle_, Ctl3D());
  const TRect inner = InnerRect();
  SyncedBars().Paint(canvas, inner, Enabled());
  // Reads bars_ directly, which the SyncedBars call just above has brought up to date.
  const TRect r = bars_.ClientIn(inner);
  FillWithColor(canvas, r, Color());
  TCanvasStateSaver saved(canvas);
  canvas->IntersectClipRect(r);
  canvas->SetFont(Font());
  // Begins at the first visible row and stops at the first one below the area. A row partly in
  // view is drawn and cut by the clip.
  for (int i = topIndex_, y = r.Top; i < items_->Count() && y < r.Bottom; ++i, y += itemHeight_)
    DrawItem(canvas, i, TRect{r.Left, y, r.Right, y + itemHeight_});
}

void TCustomListBox::DrawItem(TCanvas* canvas, int index, const TRect& rect) {
  const bool chosen = index == itemIndex_;
  if (chosen) FillWithColor(canvas, rect, clHighlight);
  canvas->Brush()->SetStyle(bsClear);
  // The colour is set for each row, since the row before may have left another. Disabled goes
  // before chosen, so a disabled list keeps gray text even on the highlight.
  canvas->Font()->SetColor(!Enabled() ? clGrayText : chosen ? clHighlightText : Font()->Color());
  canvas->TextOut(rect.Left + 2, rect.Top, items_->Strings(index));
}

DEFINE_PLAIN_CLASS(TCustomComboBox, "StdCtrls")

struct TComboBox::Published {
  static constexpr TPropInfo Properties[] = {
      KALBRIN_PUBLISHED_IN_100(Publish::Align())
      OrdProperty<&TCustomComboBox::Style, &TCustomComboBox::SetStyle>("Style", TypeInfo(TComboBoxStyle), csDropDown),
      KALBRIN_LIST_CONTROL_COMMON,
      OrdProperty<&TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount>("DropDownCount",
                                                                                        TypeInfo(Integer), 8),
      // Written whatever its value, as the platform writes it.
      OrdProperty<&TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight>("ItemHeight", TypeInfo(Integer)),
      OrdProperty<&TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex>("ItemIndex", TypeInfo(Integer), -1),
      KALBRIN_LIST_CONTROL_PARENTS,
      EditText,
      Publish::Visible(),
      EventProperty<&TCustomComboBox::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      KALBRIN_LIST_CONTROL_EVENTS,
      // Last, so that a layout's ItemIndex finds the items it chooses from read.
      ClassProperty<&TCustomComboBox::Items, &TCustomComboBox::SetItems>("Items", &TStrings_ClassTypeInfo),
  };
};
DEFINE_CLASS(TComboBox, "StdCtrls")

void TCustomComboBox::Create(TComponent* owner) {
  inherited::Create(owner);
  items_ = new TStringList;
  SetBounds(Left(), Top(), 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomComboBox::Destroy() {
  FreeAndNil(items_);
  inherited::Destroy();
}

TStrings* TCustomComboBox::Items() const { return items_; }

void TCustomComboBox::SetItems(TStrings* v) {
  items_->Assign(v);
  // A shorter list turns an index beyond its end into -1. The text shown is left as it was.
  itemIndex_ = ValidIndex(itemIndex_, items_);
}

void TCustomComboBox::SetItemIndex(int v) {
  // A layout names the index before its items are read; it holds once they are.
  itemIndex_ = IsLoading(this) ? v : ValidIndex(v, items_);
  // Checked again because an index kept while loading may point past the items read so far. An
  // index without an item leaves the text alone.
  if (itemIndex_ >= 0 && itemIndex_ < items_->Count()) SetText(items_->Strings(itemIndex_));
}

void TCustomComboBox::SetItemHeight(int v) {
  itemHeight_ = std::max(1, v);
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  style_ = v;
  Invalidate();
}

// The drop-down list of a combo box: one row an item, DropDownCount rows
// showing, scrolled to keep the highlighted row in view; a longer list has
// a vertical bar beside its rows (arrows, track, thumb, wheel).
class TComboDropDown : public TPopupWindow {
  DECLARE_CLASS(TComboDropDown, TPopupWindow)
 public:
  // Takes over name, font, row height and width from the box. The row count and height have to be
  // set before Highlight, which scrolls by them.
  void Fill(TCustomComboBox* combo) {
    SetName(combo->Name());
    SetFont(combo->Font());
    rowHeight_ = combo->ItemHeight();
    // Shows all items up to DropDownCount: 20 items with a count of 8 give 8 rows, 3 items give 3.
    // An empty list still gets one row, so the window has a height.
    rows_ = std::clamp(combo->Items()->Count(), 1, std::max(1, combo->DropDownCount()));
    // The two extra pixels are the frame's top and bottom lines: 8 rows of 13 give a height of
    // 106.
    SetBounds(Left(), Top(), combo->Width(), rows_ * rowHeight_ + 2);
    bars_.OnScroll = [this](TScrollBarKind, TScrollCode, int position) { ScrollTo(position); };
    // An index of -1 is ignored by Highlight, so a box without a choice opens with no row
    // highlighted.
    Highlight(combo->ItemIndex());
  }
  // Becomes 0 once the box is gone, which turns Highlight, Paint and the row search into no-ops
  // for the items.
  int ItemCount() const override { return Combo() ? Combo()->Items()->Count() : 0; }
  // Uses Combo() without a test, so the index has to be checked against ItemCount() first, which
  // is 0 when there is no box.
  std::string ItemText(int i) const override { return Combo()->Items()->Strings(i); }
  // Rows scrolled out of view have none.
  TRect ItemRect(int i) const override {
    if (i < top_ || i >= top_ + rows_) return TRect{};
    // Starts below the one pixel frame. With rows of 13 and a top row of 5, item 7 takes 27 to 40.
    const int y = 1 + (i - top_) * rowHeight_;
    return TRect{1, y, RowsRight(), y + rowHeight_};
  }
  void PopupKeyDown(Word key, TShiftState shift) override {
    const int last = ItemCount() - 1;
    switch (key) {
      case VK_UP:
        // Alt with an arrow closes the list and takes the highlighted row, as Enter and F4 do.
        if (shift.Contains(ssAlt)) return Choose(highlighted_);
        // The limits also cover a list with nothing highlighted, where -1 leads to row 0 either
        // way. In an empty list last is -1, which Highlight ignores.
        return Highlight(std::max(0, highlighted_ - 1));
      case VK_DOWN:
        if (shift.Contains(ssAlt)) return Choose(highlighted_);
        return Highlight(std::min(last, highlighted_ + 1));
      case VK_PRIOR: return Highlight(std::max(0, highlighted_ - rows_));
      case VK_NEXT: return Highlight(std::min(last, highlighted_ + rows_));
      case VK_HOME: return Highlight(0);
      case VK_END: return Highlight(last);
      case VK_RETURN:
      case VK_F4: return Choose(highlighted_);
      default: break;
    }
    // The key codes of letters and digits equal their upper case characters, so the code can be
    // compared with the first character of an item.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return HighlightStarting(char(key));
    inherited::PopupKeyDown(key, shift);
  }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    if (button == mbLeft && SyncedBars().MouseDown(InnerRect(), TPoint{x, y})) return;
    inherited::MouseDown(button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int x, int y) override {
    if (SyncedBars().MouseMove(InnerRect(), TPoint{x, y})) return;
    inherited::MouseMove(shift, x, y);
    // The highlight follows the mouse; outside the rows it stays on the last one.
    if (const int row = RowAt(x, y); row >= 0) Highlight(row);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    if (button == mbLeft && SyncedBars().MouseUp()) return;
    inherited::MouseUp(button, shift, x, y);
    // The choice falls on release and not on the press, so the mouse can still be moved to another
    // row with the button down.
    if (const int row = RowAt(x, y); button == mbLeft && row >= 0) Choose(row);
  }
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override {
    return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
  }

 protected:
  void Paint() override {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clWindowFrame);
    canvas->Rectangle(0, 0, Width(), Height());
    SyncedBars().Paint(canvas, InnerRect(), true);
    // Stops at RowsRight so as not to paint over the bar drawn just before.
    FillWithColor(canvas, TRect{1, 1, RowsRight(), Height() - 1}, Combo() ? Combo()->Color() : clWindow);
    canvas->SetFont(Font());
    for (int i = top_; i < std::min(ItemCount(), top_ + rows_); ++i) {
      const TRect r = ItemRect(i);
      if (i == highlighted_) FillWithColor(canvas, r, clHighlight);
      canvas->Font()->SetColor(i == highlighted_ ? clHighlightText : Font()->Color());
      canvas->Brush()->SetStyle(bsClear);
      canvas->TextOut(r.Left + 2, r.Top + 1, ItemText(i));
    }
  }

 private:
  TRect InnerRect() const { return TRect{1, 1, Width() - 1, Height() - 1}; }
  TWindowScrollBars& SyncedBars() const {
    // A bar appears only when there are more items than rows, so a list within DropDownCount has
    // none.
    bars_.Show(false, ItemCount() > rows_);
    bars_.Vert.SetRange(0, std::max(0, ItemCount() - 1), rows_);
    bars_.Vert.SetPosition(top_);
    return bars_;
  }
  int RowsRight() const { return SyncedBars().ClientIn(InnerRect()).Right; }
  int RowAt(int x, int y) const {
    // Keeps out the frame's top line and the bar. The frame's bottom line falls out below, because
    // its row number is past the last one shown.
    if (x < 0 || x >= RowsRight() || y < 1) return -1;
    const int row = top_ + (y - 1) / rowHeight_;
    return row < std::min(ItemCount(), top_ + rows_) ? row : -1;
  }
  void ScrollTo(int top) {
    // Moves the view and not the highlight, so the highlighted row may leave the view when the bar
    // is used.
    top_ = std::clamp(top, 0, std::max(0, ItemCount() - rows_));
    Invalidate();
  }
  void Highlight(int index) {
    if (index < 0 || index >= ItemCount()) return;
    highlighted_ = index;
    // Scrolls no further than needed to bring the row in. With 8 rows and a top of 0, row 10 moves
    // the top to 3; with a top of 5, row 2 moves it to 2; a row already in view moves nothing.
    top_ = std::clamp(top_, index - rows_ + 1, index);
    Invalidate();
  }
  void HighlightStarting(char letter) {
    // Starts after the highlighted row, wraps round and ends on that row itself, so pressing a
    // letter repeatedly goes through its matches. With 5 items and row 3 highlighted the order is
    // 4, 0, 1, 2, 3.
    for (int k = 1; k <= ItemCount(); ++k) {
      const int i = (std::max(highlighted_, 0) + k) % ItemCount();
      const std::string& text = ItemText(i);
      if (!text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == letter) return Highlight(i);
    }
  }
  // The box it drops from; null once that is gone.
  TCustomComboBox* Combo() const { return DynCast<TCustomComboBox>(Opener()); }
  void Choose(int index) {
    // The box is looked up before the popup closes, and afterwards only locals are used, so the
    // choice does not depend on the popup still being there.
    TCustomComboBox* combo = Combo();
    ClosePopup();
    if (combo && index >= 0) combo->ChooseItem(index);
  }

  // The row count and height start at 1 and not 0, so the division in RowAt holds before Fill has
  // run. A highlight of -1 means none.
  int rows_ = 1, top_ = 0, highlighted_ = -1, rowHeight_ = 1;
  mutable TWindowScrollBars bars_;
};
DEFINE_PLAIN_CLASS(TComboDropDown, "StdCtrls")

bool TCustomComboBox::DroppedDown() const { return dropDown_ != nullptr; }

// There is no separate flag: the box counts as dropped down while dropDown_ is set. Closing
// therefore only closes the popup, and Notification clears the pointer when it goes.
void TCustomComboBox::SetDroppedDown(bool v) {
  if (v == DroppedDown()) return;
  if (!v) {
    static_cast<TComboDropDown*>(dropDown_)->ClosePopup();
    return;
  }
  // The simple style has no list to drop, and a hidden or disabled box does not open.
  if (style_ == csSimple || !Showing() || !Enabled()) return;
  // Raised before Fill reads the items, so a handler can still fill or change the list.
  if (OnDropDown.Assigned()) OnDropDown(this);
  CloseAllPopups();
  auto* list = Construct<TComboDropDown>(nullptr);
  list->Fill(this);
  // Follows the popup, which has no owner, so that its removal reaches Notification and clears
  // dropDown_.
  SetFollowedComponent(this, dropDown_, static_cast<TComponent*>(list));
  // Going back by the client offset gives the screen position of the control's outer corner, so
  // the list lines up with the whole box.
  const TPoint at = ClientToScreen(TPoint{-ClientOffset().X, -ClientOffset().Y});
  list->PopupBeside(this, Bounds(at.X, at.Y, Width(), Height()), TPopupSide::Below);
}

// The path for a choice made by the user. OnChange is raised here and not by SetItemIndex, and
// only if the index really moved, so choosing the same item again is silent.
void TCustomComboBox::ChooseItem(int index) {
  const int before = itemIndex_;
  SetItemIndex(index);
  if (itemIndex_ != before && OnChange.Assigned()) OnChange(this);
}

void TCustomComboBox::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == dropDown_) {
    // Cleared before the event, so a handler of OnCloseUp finds DroppedDown false. A box being
    // destroyed raises nothing, as its handlers would see it half gone.
    dropDown_ = nullptr;
    if (OnCloseUp.Assigned() && !ComponentState().Contains(csDestroying)) OnCloseUp(this);
  }
}

void TCustomComboBox::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // F4 and Alt+Down open the list. Setting the key to 0 marks it as used.
  const bool drop = key == VK_F4 || (key == VK_DOWN && shift.Contains(ssAlt));
  if (drop) {
    SetDroppedDown(true);
    key = 0;
  } else if (shift.Empty() && (key == VK_UP || key == VK_DOWN) && items_->Count() > 0) {
    // Closed, the arrows choose the item before or after.
    ChooseItem(std::clamp(itemIndex_ + (key == VK_DOWN ? 1 : -1), 0, items_->Count() - 1));
    // The key is used up at either end of the list too, where the clamp keeps the index and
    // ChooseItem raises nothing. From no choice at all, both arrows lead to item 0.
    key = 0;
  }
}

void TCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  // The 2 stands for the edge drawn around the box. At a client width of 145 the button begins at
  // 126, which is where PaintSelf draws it.
  const bool onButton = x >= ClientWidth() - ComboButtonWidth - 2;
  // A drop-down list opens from anywhere in the box, the other styles only from the button. A
  // second press asks for the list to close.
  if (button == mbLeft && (style_ == csDropDownList || onButton)) SetDroppedDown(!DroppedDown());
}

void TCustomComboBox::PaintSelf(TCanvas* canvas) {
  const TRect r = DrawClientEdge(canvas, GetClientRect());
  FillWithColor(canvas, r, Color());
  // In a box narrower than the button, max keeps the button from reaching left over the edge.
  const TRect button{std::max(r.Left, r.Right - ComboButtonWidth), r.Top, r.Right, r.Bottom};
  DrawButtonFace(canvas, button);
  // The arrow: a small triangle pointing down in the button's middle.
  const int cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(Enabled() ? clBtnText : clGrayText);
  canvas->Pen()->SetStyle(psClear);
  // The base runs from cx - 3 to cx + 4 and the point lies four pixels below it. The pen is clear,
  // so the brush alone makes the shape.
  const TPoint arrow[] = {{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
  canvas->Polygon(arrow);
  TCanvasStateSaver saved(canvas);
  // Cuts long text off where the button begins.
  canvas->IntersectClipRect(TRect{r.Left, r.Top, button.Left, r.Bottom});
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(r.Left + 2, r.Top + 1, Text());
}

DEFINE_PLAIN_CLASS(TCustomMemo, "StdCtrls")

struct TMemo::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      OrdProperty<&TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle),
                                                                            bsSingle),
      KALBRIN_LIST_CONTROL_COMMON,
      ClassProperty<&TCustomMemo::Lines, &TCustomMemo::SetLines>("Lines", &TStrings_ClassTypeInfo),
      OrdProperty<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", TypeInfo(Integer), 0),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo(Boolean), false),
      OrdProperty<&TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars>("ScrollBars", TypeInfo(TScrollStyle),
                                                                         ssNone),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(true),
      Publish::Visible(),
      OrdProperty<&TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap>("WordWrap", TypeInfo(Boolean), true),
      EventProperty<&TCustomEdit::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      KALBRIN_LIST_CONTROL_EVENTS,
  };
};
DEFINE_CLASS(TMemo, "StdCtrls")

#undef KALBRIN_LIST_CONTROL_COMMON
#undef KALBRIN_LIST_CONTROL_PARENTS
#undef KALBRIN_LIST_CONTROL_EVENTS

void TCustomMemo::Create(TComponent* owner) {
  // The lines and the bar's callback are set up before the inherited Create, so that a resize or
  // repaint it sets off already finds them.
  lines_ = new TStringList;
  lines_->OnChange = MakeEvent<TNotifyEvent, &TCustomMemo::LinesChanged>(this);
  bars_.OnScroll = [this](TScrollBarKind kind, TScrollCode, int position) { BarScrolled(kind, position); };
  inherited::Create(owner);
  // Has to come before SetBounds: with AutoSize on, the edit's CanResize would force the memo to
  // the height of one line.
  SetAutoSize(false);
  SetBounds(Left(), Top(), 185, 89);
}

void TCustomMemo::Destroy() {
  // Unhooked first, so that freeing the list cannot call LinesChanged on a control being
  // destroyed.
  if (lines_) lines_->OnChange = {};
  FreeAndNil(lines_);
  inherited::Destroy();
}

TStrings* TCustomMemo::Lines() const { return lines_; }
void TCustomMemo::SetLines(TStrings* v) { lines_->Assign(v); }

void TCustomMemo::SetWordWrap(bool v) {
  wordWrap_ = v;
  Invalidate();
}

void TCustomMemo::LinesChanged(TObject*) {
  // Text and lines mirror each other, and each change handler writes the other side. The flag
  // marks which one started, so the answering event stops here instead of going round again.
  if (syncing_) return;
  TFlagScope syncing(syncing_);
  std::string text;
  // Line breaks go between the lines and not after the last: two lines a and b become a, carriage
  // return, line feed, b.
  for (int i = 0; i < lines_->Count(); ++i) text += (i ? "\r\n" : "") + lines_->Strings(i);
  SetText(text);
}

void TCustomMemo::TextChanged() {
  // Runs even when the change came from the lines, since the edit still has to reset the caret and
  // raise OnChange.
  inherited::TextChanged();
  // While syncing the lines are already right. They can also be missing, before Create has made
  // them or after Destroy has freed them.
  if (syncing_ || !lines_) return;
  TFlagScope syncing(syncing_);
  lines_->BeginUpdate();
  lines_->Clear();
  const std::string text = Text();
  // Splits at line feeds and drops a carriage return before them, so both kinds of line end are
  // read. An empty text gives no lines, a break at the very end adds no empty line, and blank
  // lines in between are kept.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.pop_back();
    lines_->Add(line);
    // Steps over the line feed. After a last line without one this is past the end of the text,
    // which ends the loop.
    start = end + 1;
  }
  lines_->EndUpdate();
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
  if (v == scrollBars_) return;
  scrollBars_ = v;
  // Back to the origin, as an offset left over from a bar no longer shown could not be scrolled
  // away with it.
  topRow_ = leftOffset_ = 0;
  Invalidate();
}

TTextFormat TCustomMemo::LineFormat() const {
  TTextFormat format{tfLeft};
  if (Wraps()) format.Include(tfWordBreak);
  return format;
}

TRect TCustomMemo::InnerRect() const {
  TRect r{0, 0, Width(), Height()};
  const int border = WindowBorderWidth(BorderStyle(), Ctl3D());
  InflateRect(r, -border, -border);
  return r;
}

// The number of rows a line takes when wrapped at width, or 1 without wrapping. SyncedBars and
// PaintSelf both use it with the same width, so the scroll range fits what is painted.
int TCustomMemo::RowsOf(const std::string& line, int width, int rowHeight) const {
  if (!Wraps()) return 1;
  const TRect measured =
      MeasureText(Font(), line.empty() ? std::string_view(" ") : std::string_view(line), LineFormat(), width);
  // Measured text 39 high with rows of 13 gives 3. An empty line is measured as a blank and still
  // takes a row; both limits guard against a zero.
  return std::max(1, measured.Height() / std::max(1, rowHeight));
}

TWindowScrollBars& TCustomMemo::SyncedBars() const {
  // Settled first, because the bars shown decide the client width, and that decides where lines
  // wrap. The bars follow the property alone and not the amount of text.
  bars_.Show(scrollBars_ == ssHorizontal || scrollBars_ == ssBoth, scrollBars_ == ssVertical || scrollBars_ == ssBoth);
  const TRect client = bars_.ClientIn(InnerRect());
  // The 4 is a margin of two pixels on each side, the same that PaintSelf leaves.
  const int rowHeight = TextHeightOf(Font()), textWidth = client.Width() - 4;
  int rows = 0, widest = 0;
  // Each call measures all the lines again, so the cost grows with the text; callers that need the
  // bars more than once do well to keep the reference.
  for (int i = 0; i < lines_->Count(); ++i) {
    const std::string line = lines_->Strings(i);
    rows += RowsOf(line, textWidth, rowHeight);
    if (!Wraps()) widest = std::max(widest, MeasureText(Font(), line, TTextFormat{tfLeft, tfSingleLine}, 0).Width());
  }
  // The page is the number of whole rows that fit, less the pixel PaintSelf leaves above the text:
  // a client height of 85 with rows of 13 gives 84 / 13 = 6.
  bars_.Vert.SetRange(0, rows - 1, std::max(1, (client.Height() - 1) / rowHeight));
  bars_.Vert.SetPosition(topRow_);
  // Counted in pixels, unlike the vertical range, which counts rows. The widest line plus its
  // margins gives the size, and one less gives the last pixel.
  bars_.Horz.SetRange(0, widest + 4 - 1, client.Width());
  bars_.Horz.SetSmallChange(8);
  bars_.Horz.SetPosition(leftOffset_);
  return bars_;
}

// Keeps the position in the memo's own fields, from which SyncedBars sets the bars the next time.
// Rows go to topRow_, pixels to leftOffset_.
void TCustomMemo::BarScrolled(TScrollBarKind kind, int position) {
  (kind == sbVertical ? topRow_ : leftOffset_) = position;
  Invalidate();
}

void TCustomMemo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A press the bar takes does not reach the edit's MouseDown, which would move the caret.
  if (button == mbLeft && SyncedBars().MouseDown(InnerRect(), TPoint{x, y})) return;
  inherited::MouseDown(button, shift, x, y);
}

void TCustomMemo::MouseMove(TShiftState shift, int x, int y) {
  if (SyncedBars().MouseMove(InnerRect(), TPoint{x, y})) return;
  inherited::MouseMove(shift, x, y);
}

void TCustomMemo::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && SyncedBars().MouseUp()) return;
  inherited::MouseUp(button, shift, x, y);
}

bool TCustomMemo::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
}

void TCustomMemo::PaintSelf(TCanvas* canvas) {
  DrawWindowBorder(canvas, TRect{0, 0, Width(), Height()}, BorderStyle(), Ctl3D());
  const TRect inner = InnerRect();
  const TWindowScrollBars& bars = SyncedBars();
  bars.Paint(canvas, inner, Enabled());
  const TRect r = bars.ClientIn(inner);
  FillWithColor(canvas, r, Color());
  TCanvasStateSaver saved(canvas);
  canvas->IntersectClipRect(r);
  canvas->SetFont(Font());
  if (!Enabled()) canvas->Font()->SetColor(clGrayText);
  canvas->Brush()->SetStyle(bsClear);
  const int rowHeight = canvas->TextHeight("0");
  const TTextFormat format = LineFormat();
  // The text starts above the area by the rows scrolled away: with topRow_ 3 and rows of 13, 39
  // pixels higher.
  int y = r.Top + 1 - topRow_ * rowHeight;
  for (int i = 0; i < lines_->Count() && y < r.Bottom; ++i) {
    const std::string text = lines_->Strings(i);
    // The width has to be the same as in SyncedBars, or lines would wrap differently here than the
    // scroll range assumes.
    const int height = RowsOf(text, r.Width() - 4, rowHeight) * rowHeight;
    // A line wholly above the area is not drawn, but its height still counts towards the place of
    // the next.
    if (y + height > r.Top) {
      // Wrapped text breaks two pixels before the right edge. Unwrapped lines run on and are cut
      // by the clip.
      TRect line{r.Left + 2 - leftOffset_, y, Wraps() ? r.Right - 2 : r.Right, r.Bottom};
      canvas->TextRect(line, text, format);
    }
    y += height;
  }
}

// ---------------------------------------------------------------------------
// Scroll bars

DEFINE_ENUM_TYPEINFO(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")
DEFINE_SIMPLE_TYPEINFO(TScrollEvent, tkMethod)

struct TScrollBar::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      OrdProperty<&TScrollBar::Kind, &TScrollBar::SetKind>("Kind", TypeInfo(TScrollBarKind), sbHorizontal),
      OrdProperty<&TScrollBar::LargeChange, &TScrollBar::SetLargeChange>("LargeChange", TypeInfo(TScrollBarInc), 1),
      OrdProperty<&TScrollBar::Max, &TScrollBar::SetMax>("Max", TypeInfo(Integer), 100),
      OrdProperty<&TScrollBar::Min, &TScrollBar::SetMin>("Min", TypeInfo(Integer), 0),
      OrdProperty<&TScrollBar::PageSize, &TScrollBar::SetPageSize>("PageSize", TypeInfo(Integer), 0),
      Publish::ParentBiDiMode(),
      Publish::ParentCtl3D(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&TScrollBar::Position, &TScrollBar::SetPosition>("Position", TypeInfo(Integer), 0),
      Publish::ShowHint(),
      OrdProperty<&TScrollBar::SmallChange, &TScrollBar::SetSmallChange>("SmallChange", TypeInfo(TScrollBarInc), 1),
      Publish::TabOrder(),
      Publish::TabStop(true),
      Publish::Visible(),
      EventProperty<&TScrollBar::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      Publish::OnContextPopup(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      EventProperty<&TScrollBar::OnScroll>("OnScroll", TypeInfo(TScrollEvent)),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TScrollBar, "StdCtrls")

void TScrollBar::Create(TComponent* owner) {
  inherited::Create(owner);
  // Matches the defaults published for Min, Max and PageSize, which are the values a stored layout
  // leaves out.
  bar_.SetRange(0, 100, 0);
  SetBounds(Left(), Top(), 121, ScrollBarSize);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TScrollBar::SetKind(TScrollBarKind v) {
  if (v == bar_.Kind()) return;
  bar_.SetKind(v);
  // A layout gives the bounds it stored; a bar turned in code turns its shape.
  if (!IsLoading(this)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TScrollBar::SetParams(int position, int min, int max) {
  // Thrown before anything is changed, so a refused call leaves the bar as it was.
  if (max < min || max < pageSize_) throw EInvalidOperation("Scroll bar property out of range");
  const int before = bar_.Position();
  const bool rangeChanged = min != bar_.Min() || max != bar_.Max();
  // The range goes in first, so that the bar limits the new position by the new bounds.
  bar_.SetRange(min, max, pageSize_);
  bar_.SetPosition(position);
  // Compares what the bar really holds and not what was asked for. A position cut back to the old
  // one raises no OnChange, while one pushed along by a narrower range does.
  if (rangeChanged || bar_.Position() != before) Invalidate();
  if (bar_.Position() != before) Change();
}

void TScrollBar::SetPageSize(int v) {
  // In a range of 0 to 100 the largest page is 101, the number of positions in it.
  if (v == pageSize_ || v < 0 || v > Max() - Min() + 1) return;  // a page beyond the range is refused
  // Stored before SetParams, which takes the page from this field. The position is applied again
  // there because a larger page can lower the furthest one.
  pageSize_ = v;
  SetParams(Position(), Min(), Max());
  Invalidate();
}

void TScrollBar::SetLargeChange(TScrollBarInc v) {
  // At least 1, so that paging moves the bar.
  largeChange_ = std::max<TScrollBarInc>(1, v);
  bar_.SetLargeChange(largeChange_);
}

// The position is passed by reference, so an OnScroll handler can change where the bar ends up.
void TScrollBar::Scroll(TScrollCode code, int& position) {
  if (OnScroll.Assigned()) OnScroll(this, code, position);
}

void TScrollBar::Change() {
  if (OnChange.Assigned()) OnChange(this);
}

// The common path for mouse, wheel and keys: OnScroll comes first and may alter the position, then
// SetPosition applies the result.
void TScrollBar::UserScroll(TScrollCode code, int position) {
  Scroll(code, position);
  SetPosition(position);
}

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  TScrollCode code = scEndScroll;
  int position = 0;
  // Press reports whether the part hit moves the bar at once and fills in code and position. If it
  // does not, the starting values above go unused.
  const bool moves = bar_.Press(BarRect(), TPoint{x, y}, code, position);
  Invalidate();  // the part held shows pressed
  if (moves) UserScroll(code, position);
}

void TScrollBar::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  int position = 0;
  // Drag is asked on each move and gives a position only when there is one to follow, so plain
  // mouse moves scroll nothing.
  if (bar_.Drag(BarRect(), TPoint{x, y}, position)) UserScroll(scTrack, position);
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Read before Release lets go of the thumb, as it could not be told afterwards.
  const bool thumb = bar_.ThumbHeld();
  bar_.Release();
  Invalidate();
  // Letting go of the thumb reports scPosition first. Each release of the left button then ends
  // with scEndScroll, at the position as it stands by then.
  if (button == mbLeft && thumb) UserScroll(scPosition, Position());
  if (button == mbLeft) UserScroll(scEndScroll, Position());
  inherited::MouseUp(button, shift, x, y);
}

bool TScrollBar::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (inherited::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  // A positive delta is the wheel turned away from the user, which scrolls up. The wheel counts as
  // used even if the bar is already at its end.
  UserScroll(wheelDelta > 0 ? scLineUp : scLineDown, bar_.WheelPosition(wheelDelta));
  return true;
}

void TScrollBar::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  const int page = largeChange_;
  switch (key) {
    case VK_UP:
    case VK_LEFT: UserScroll(scLineUp, Position() - SmallChange()); break;
    case VK_DOWN:
    case VK_RIGHT: UserScroll(scLineDown, Position() + SmallChange()); break;
    case VK_PRIOR: UserScroll(scPageUp, Position() - page); break;
    case VK_NEXT: UserScroll(scPageDown, Position() + page); break;
    case VK_HOME: UserScroll(scTop, Min()); break;
    // Goes to the furthest position the bar allows and not to Max, since the page size counts
    // against the range.
    case VK_END: UserScroll(scBottom, bar_.MaxPosition()); break;
    // Other keys leave here with their code intact for others to use. The ones handled fall
    // through to be set to 0.
    default: return;
  }
  key = 0;
}

void TScrollBar::EnabledChanged() {
  inherited::EnabledChanged();
  // PaintSelf hands Enabled() to the bar, so its look depends on it.
  Invalidate();
}

void TScrollBar::PaintSelf(TCanvas* canvas) { bar_.Paint(canvas, BarRect(), Enabled()); }
