/*
 * Puts a check box in front of each row of a list box and keeps one state per item index. Drawing
 * and toggling reach the states through State and SetState, which run CheckIndex first, so a bad
 * index throws and the state vector has grown to the item count before it is read. A left press in
 * the box column or a typed space goes to Toggle, which stores the next state and then raises
 * OnClickCheck.
 */
#include "CheckLst.h"


namespace {
constexpr int CheckWidth = 16;  // the box's column: the 13-pixel box and its margin
}  // namespace

extern const TTypeInfo TStrings_ClassTypeInfo;

struct TCheckListBox::Published {
  using L = TCheckListBox;
  static constexpr TPropInfo Properties[] = {
      EventProperty<&L::OnClickCheck>("OnClickCheck", TypeInfo(TNotifyEvent)),
      Publish::Align(),
      OrdProperty<&L::AllowGrayed, &L::SetAllowGrayed>("AllowGrayed", TypeInfo(Boolean), false),
      Publish::Anchors(),
      Publish::BiDiMode(),
      OrdProperty<&L::BorderStyle, &L::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle), bsSingle),
      Publish::Color(clWindow),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      OrdProperty<&L::Flat, &L::SetFlat>("Flat", TypeInfo(Boolean), true),
      Publish::Font(),
      OrdProperty<&L::ItemHeight, &L::SetItemHeight>("ItemHeight", TypeInfo(Integer), 13),
      ClassProperty<&L::Items, &L::SetItems>("Items", &TStrings_ClassTypeInfo),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(true),
      Publish::Visible(),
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
DEFINE_CLASS(TCheckListBox, "CheckLst")

void TCheckListBox::SetFlat(bool v) {
  flat_ = v;
  Invalidate();
}

void TCheckListBox::CheckIndex(int index) const {
  // A state vector shorter than the item list is filled with cbUnchecked, so items added since the
  // last call start unchecked. With 3 states and 5 items, places 3 and 4 are new.
  if (index < 0 || index >= Items()->Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  if (int(states_.size()) < Items()->Count()) states_.resize(std::size_t(Items()->Count()), cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int index) const {
  CheckIndex(index);
  return states_[std::size_t(index)];
}

void TCheckListBox::SetState(int index, TCheckBoxState v) {
  CheckIndex(index);
  states_[std::size_t(index)] = v;
  Invalidate();
}

void TCheckListBox::Toggle(int index) {
  const TCheckBoxState s = State(index);
  // With AllowGrayed the cycle is unchecked, checked, grayed, unchecked; without it a checked or
  // grayed item goes back to unchecked.
  SetState(index, s == cbUnchecked ? cbChecked : s == cbChecked && allowGrayed_ ? cbGrayed : cbUnchecked);
  if (OnClickCheck.Assigned()) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  const int border = WindowBorderWidth(BorderStyle(), Ctl3D());
  const int item = ItemAtPos(TPoint{x, y});
  // x counts from the control's outer edge, so the border comes off first: with a 2-pixel border,
  // x up to 17 still hits the box.
  if (button == mbLeft && item >= 0 && x - border < CheckWidth && Enabled()) Toggle(item);
}

void TCheckListBox::KeyPress(char& key) {
  inherited::KeyPress(key);
  if (key == ' ' && ItemIndex() >= 0) {
    Toggle(ItemIndex());
    // A zero key marks the space as used up.
    key = 0;
  }
}

void TCheckListBox::DrawItem(TCanvas* canvas, int index, const TRect& rect) {
  // Centres the box in the row: a row 17 high puts it 2 pixels below the row's top.
  const int boxTop = rect.Top + (rect.Height() - 13) / 2;
  const TRect box{rect.Left + 2, boxTop, rect.Left + 15, boxTop + 13};
  FillWithColor(canvas, TRect{rect.Left, rect.Top, rect.Left + CheckWidth, rect.Bottom}, Color());
  const TCheckBoxState state = State(index);
  PaintCheckMark(canvas, box, state, Enabled());
  if (flat_) {
    // Flat: a one-pixel shadow frame in place of the sunken edge.
    TRect r = box;
    Frame3D(canvas, r, clBtnShadow, clBtnShadow, 1);
    // The second frame covers the inner line of the sunken edge, so its colour has to match the
    // inside of the box, which is the button face when grayed or disabled.
    const TColor fill = state == cbGrayed || !Enabled() ? clBtnFace : clWindow;
    Frame3D(canvas, r, fill, fill, 1);
  }
  inherited::DrawItem(canvas, index, TRect{rect.Left + CheckWidth, rect.Top, rect.Right, rect.Bottom});
}

namespace {
// Stored layouts name this class.
const bool CheckLstClassesRegistered = (RegisterClasses({TCheckListBox::StaticClass()}), true);
}  // namespace
