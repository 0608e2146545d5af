// ExtCtrls: labelled edit boxes and their bound labels.
#include "ExtCtrls.h"

// Pairs an edit box with a label that stays beside it. The edit constructs and owns the label,
// then passes on its parent, visibility and enabled state. Changes to the edit's bounds, parent,
// label position or spacing end in PlaceLabel, which works out the label's corner from the edit's
// bounds and the label's own size. Calls also run the other way: a label whose bounds change asks
// its edit to place it again. The tables publish both classes' properties, and the last lines
// register the edit class.
DEFINE_ENUM_TYPEINFO(TLabelPosition, "lpAbove", "lpBelow", "lpLeft", "lpRight")

// ---------------------------------------------------------------------------
// TBoundLabel

struct TBoundLabel::Published {
  using L = TCustomLabel;
  static constexpr TPropInfo Properties[] = {
      Publish::BiDiMode(),
      Publish::Caption(),
      Publish::Color(clBtnFace),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Font(),
      OrdProperty<&TControl::Height, &TControl::SetHeight>("Height", TypeInfo(Integer)),
      // The edit places its label: a layout gives only its size.
      OrdProperty<&TControl::Left, nullptr>("Left", TypeInfo(Integer)),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&L::ShowAccelChar, &L::SetShowAccelChar>("ShowAccelChar", TypeInfo(Boolean), true),
      Publish::ShowHint(),
      OrdProperty<&TControl::Top, nullptr>("Top", TypeInfo(Integer)),
      OrdProperty<&L::Transparent, &L::SetTransparent>("Transparent", TypeInfo(Boolean), false),
      OrdProperty<&L::Layout, &L::SetLayout>("Layout", TypeInfo(TTextLayout), tlTop),
      OrdProperty<&L::WordWrap, &L::SetWordWrap>("WordWrap", TypeInfo(Boolean), false),
      OrdProperty<&TControl::Width, &TControl::SetWidth>("Width", TypeInfo(Integer)),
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
DEFINE_CLASS(TBoundLabel, "ExtCtrls")

void TBoundLabel::Create(TComponent* owner) {
  inherited::Create(owner);
  SetName("SubLabel");
  SetSubComponent(true);
  // Starting from the owner's name lets TCustomLabeledEdit::SetName recognise the caption later as
  // one nobody has customised.
  if (owner) SetCaption(owner->Name());
}

void TBoundLabel::BoundsChanged(const TRect& old) {
  inherited::BoundsChanged(old);
  // The EditLabel() == this test fails while the edit is still constructing its label, because the
  // edit's pointer is not yet assigned. PlaceLabel's own SetBounds can lead back here; that second
  // pass works out the same rectangle, as the size is passed through unchanged.
  if (auto* edit = DynCast<TCustomLabeledEdit>(Owner()); edit && edit->EditLabel() == this) edit->PlaceLabel();
}

// ---------------------------------------------------------------------------
// TCustomLabeledEdit

DEFINE_PLAIN_CLASS(TCustomLabeledEdit, "ExtCtrls")

void TCustomLabeledEdit::Create(TComponent* owner) {
  inherited::Create(owner);
  // Until this assignment editLabel_ is null, so overrides reached from the inherited Create skip
  // the label.
  editLabel_ = Construct<TBoundLabel>(this);
  editLabel_->SetFocusControl(this);
}

void TCustomLabeledEdit::SetLabelPosition(TLabelPosition v) {
  labelPosition_ = v;
  PlaceLabel();
}

// With 0 the label touches the edit; a negative value makes them overlap.
void TCustomLabeledEdit::SetLabelSpacing(int v) {
  labelSpacing_ = v;
  PlaceLabel();
}

// For an edit at (100, 50) sized 121 x 21, a 40 x 13 label and a spacing of 3, the label's corner
// is (100, 34) above, (100, 74) below, (57, 54) left and (224, 54) right.
void TCustomLabeledEdit::PlaceLabel() {
  if (!editLabel_) return;
  const int width = editLabel_->Width(), height = editLabel_->Height();
  // A label taller than the edit gives a negative offset, so it sticks out above and below:
  // heights 21 and 30 give -4.
  const int middle = Top() + (Height() - height) / 2;
  TPoint at;
  switch (labelPosition_) {
    case lpAbove: at = {Left(), Top() - height - labelSpacing_}; break;
    case lpBelow: at = {Left(), Top() + Height() + labelSpacing_}; break;
    case lpLeft: at = {Left() - width - labelSpacing_, middle}; break;
    case lpRight: at = {Left() + Width() + labelSpacing_, middle}; break;
  }
  editLabel_->SetBounds(at.X, at.Y, width, height);
}

// The label must share the edit's parent, since PlaceLabel uses the edit's Left and Top directly
// as label coordinates.
void TCustomLabeledEdit::SetParent(TWinControl* parent) {
  inherited::SetParent(parent);
  if (!editLabel_) return;
  editLabel_->SetParent(parent);
  PlaceLabel();
}

void TCustomLabeledEdit::SetName(const std::string& name) {
  // Taken before the inherited call replaces the name. Renaming Edit1 to Edit2 turns the caption
  // "Edit1" into "Edit2", while a caption such as "Customer" stays.
  const std::string old = Name();
  inherited::SetName(name);
  if (editLabel_ && ComponentState().Contains(csDesigning) &&
      (editLabel_->Caption().empty() || SameText(editLabel_->Caption(), old)))
    editLabel_->SetCaption(name);
}

void TCustomLabeledEdit::BoundsChanged(const TRect& old) {
  inherited::BoundsChanged(old);
  PlaceLabel();
}

void TCustomLabeledEdit::VisibleChanged() {
  inherited::VisibleChanged();
  if (editLabel_) editLabel_->SetVisible(Visible());
}

void TCustomLabeledEdit::EnabledChanged() {
  inherited::EnabledChanged();
  if (editLabel_) editLabel_->SetEnabled(Enabled());
}

// The label can be freed before its edit. Clearing the pointer here is what the null tests in the
// other methods rely on; without it they would reach a destroyed label.
void TCustomLabeledEdit::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == editLabel_) editLabel_ = nullptr;
}

// ---------------------------------------------------------------------------
// TLabeledEdit

namespace {
constexpr TPropInfo EditText = StrProperty<&TControl::Text, &TControl::SetText>("Text", TypeInfo(TCaption));
}

struct TLabeledEdit::Published {
  using E = TCustomLabeledEdit;
  // The defaults for LabelPosition and LabelSpacing repeat the member initialisers in the class,
  // so change both together. EditLabel has no setter: the label object cannot be replaced, only
  // its own properties edited.
  static constexpr TPropInfo Properties[] = {
      Publish::Anchors(),
      OrdProperty<&E::AutoSelect, &E::SetAutoSelect>("AutoSelect", TypeInfo(Boolean), true),
      OrdProperty<&E::AutoSize, &E::SetAutoSize>("AutoSize", TypeInfo(Boolean), true),
      Publish::BiDiMode(),
      OrdProperty<&E::BorderStyle, &E::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle), bsSingle),
      Publish::Color(clWindow),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      ClassProperty<&E::EditLabel, nullptr>("EditLabel", &TBoundLabel_ClassTypeInfo),
      Publish::Enabled(),
      Publish::Font(),
      OrdProperty<&E::LabelPosition, &E::SetLabelPosition>("LabelPosition", TypeInfo(TLabelPosition), lpAbove),
      OrdProperty<&E::LabelSpacing, &E::SetLabelSpacing>("LabelSpacing", TypeInfo(Integer), 3),
      OrdProperty<&E::MaxLength, &E::SetMaxLength>("MaxLength", TypeInfo(Integer), 0),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      OrdProperty<&E::PasswordChar, &E::SetPasswordChar>("PasswordChar", TypeInfo(AnsiChar), 0),
      Publish::PopupMenu(),
      OrdProperty<&E::ReadOnly, &E::SetReadOnly>("ReadOnly", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(true),
      EditText,
      Publish::Visible(),
      EventProperty<&E::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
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
DEFINE_CLASS(TLabeledEdit, "ExtCtrls")

namespace {
// The constant exists for its initialiser, which registers the class during static initialisation;
// the comma operator then yields true.
const bool LabeledEditRegistered = (RegisterClasses({TLabeledEdit::StaticClass()}), true);
}
