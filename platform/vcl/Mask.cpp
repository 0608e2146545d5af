/*
 * Parses an edit mask into slots and drives an edit box by them. Parse makes one slot per shown
 * character, Shown lays stored text into the slots and Stored reads it back, so position i of the
 * shown text belongs to slot i. The control relies on that pairing: SetText and SetEditMask lay
 * text out through the mask, while KeyPress and KeyDown overwrite one character in place and pass
 * the result to the inherited SetText, because it is laid out already.
 */
#include "Mask.h"

#include <cctype>

#include "Messages.h"

// ---------------------------------------------------------------------------
// TEditMask

namespace {
TEditMask::TSlotKind SlotKindOf(char c) {
  using K = TEditMask::TSlotKind;
  // Folding the case puts L with l, and 0 shares a branch with 9, so a slot does not record
  // whether its character was required or optional.
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case '0':
    case '9': return K::Digit;
    case '#': return K::DigitOrSign;
    case 'l': return K::Letter;
    case 'a': return K::LetterOrDigit;
    case 'c': return K::Any;
    default: return K::Literal;
  }
}
}  // namespace

TEditMask TEditMask::Parse(const std::string& mask) {
  TEditMask m;
  // The mask runs to the first unescaped ';', then the two fields after it.
  std::size_t i = 0;
  int caseShift = 0;
  // The escape branch consumes two characters, so an escaped ';' becomes a literal and does not
  // end the loop. A backslash that ends the mask has nothing to escape and becomes a literal
  // itself.
  for (; i < mask.size() && mask[i] != ';'; ++i) {
    const char c = mask[i];
    if (c == '\\' && i + 1 < mask.size()) {
      m.Slots.push_back({TSlotKind::Literal, mask[++i], 0});
    } else if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
      caseShift = 0;
      ++i;
    } else if (c == '>' || c == '<') {
      caseShift = c == '>' ? 1 : -1;
    } else if (c != '!') {
      const TSlotKind kind = SlotKindOf(c);
      m.Slots.push_back({kind, kind == TSlotKind::Literal ? c : char(0), caseShift});
    }
  }
  const std::size_t second = mask.find(';', i + 1);
  // With "99/99;0;*" i is 5 and second is 7, so the field is "0", literals are dropped and the
  // blank is '*'. A missing second ';' makes the field run to the end; an absent blank field
  // leaves '_'.
  if (i < mask.size()) m.KeepLiterals = mask.substr(i + 1, second - i - 1) != "0";
  if (second != std::string::npos && second + 1 < mask.size()) m.Blank = mask[second + 1];
  return m;
}

bool TEditMask::Accepts(const TSlot& slot, char& c) const {
  const auto u = static_cast<unsigned char>(c);
  bool fits = false;
  switch (slot.Kind) {
    case TSlotKind::Literal: return false;
    case TSlotKind::Digit: fits = std::isdigit(u); break;
    case TSlotKind::DigitOrSign: fits = std::isdigit(u) || c == '+' || c == '-'; break;
    case TSlotKind::Letter: fits = std::isalpha(u) || u >= 0x80; break;
    case TSlotKind::LetterOrDigit: fits = std::isalnum(u) || u >= 0x80; break;
    case TSlotKind::Any: fits = u >= 0x20; break;
  }
  // The caller's character is changed only once it fits, so a refused one comes back as it was
  // typed.
  if (fits && slot.CaseShift) c = char(slot.CaseShift > 0 ? std::toupper(u) : std::tolower(u));
  return fits;
}

// An input slot uses up one character of the text even when that character does not fit, which
// keeps later characters in their places. With "99/99;1;_" the text "1" shows as "1_/__". A kept
// literal is skipped in the text only if it is really there, so "1234" and "12/34" both show as
// "12/34".
std::string TEditMask::Shown(const std::string& text) const {
  std::string shown;
  std::size_t from = 0;
  for (const TSlot& slot : Slots) {
    if (slot.Kind == TSlotKind::Literal) {
      shown += slot.Literal;
      if (KeepLiterals && from < text.size() && text[from] == slot.Literal) ++from;
      continue;
    }
    char c = from < text.size() ? text[from] : ' ';
    ++from;
    shown += Accepts(slot, c) ? c : Blank;
  }
  return shown;
}

std::string TEditMask::Stored(const std::string& shown) const {
  std::string stored;
  for (std::size_t i = 0; i < Slots.size() && i < shown.size(); ++i) {
    if (Slots[i].Kind == TSlotKind::Literal) {
      if (KeepLiterals) stored += shown[i];
    } else {
      // Spaces hold the place of unfilled slots: "1_/34" is stored as "1 /34", or as "1 34" when
      // literals are dropped, and Shown can lay either out again.
      stored += shown[i] == Blank ? ' ' : shown[i];
    }
  }
  return stored;
}

// ---------------------------------------------------------------------------
// TCustomMaskEdit

DEFINE_PLAIN_CLASS(TCustomMaskEdit, "Mask")

struct TMaskEdit::Published {
  using E = TCustomMaskEdit;
  static constexpr TPropInfo Properties[] = {
      KALBRIN_PUBLISHED_IN_100(Publish::Align())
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
      StrProperty<&E::EditMask, &E::SetEditMask>("EditMask", TypeInfo(AnsiString)),
      Publish::Enabled(),
      Publish::Font(),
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
      StrProperty<&TControl::Text, &TControl::SetText>("Text", TypeInfo(TCaption)),
      Publish::Visible(),
      EventProperty<&E::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      Publish::OnClick(),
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
DEFINE_CLASS(TMaskEdit, "Mask")

void TCustomMaskEdit::SetEditMask(const std::string& v) {
  // The text must be read before mask_ changes, since GetText interprets the box through the old
  // mask. Text set before there was a mask comes back plain and is laid into the new one here.
  const std::string stored = GetText();
  editMask_ = v;
  mask_ = TEditMask::Parse(v);
  SetText(stored);
}

std::string TCustomMaskEdit::GetText() const {
  const std::string shown = EditText();
  return mask_.Empty() ? shown : mask_.Stored(shown);
}

void TCustomMaskEdit::SetText(const std::string& v) { inherited::SetText(mask_.Empty() ? v : mask_.Shown(v)); }

int TCustomMaskEdit::NextSlot(int from) const {
  for (int i = std::max(0, from); i < int(mask_.Slots.size()); ++i)
    if (mask_.Slots[std::size_t(i)].Kind != TEditMask::TSlotKind::Literal) return i;
  return -1;
}

void TCustomMaskEdit::KeyPress(char& key) {
  if (mask_.Empty() || key == 0) return inherited::KeyPress(key);
  // Calling TWinControl directly passes over the edit box's own insertion. A handler may set key
  // to 0 to swallow the character, so it is tested again afterwards.
  TWinControl::KeyPress(key);  // OnKeyPress; the edit box's own typing is the mask's here
  if (key == 0 || ReadOnly()) return;
  std::string shown = EditText();
  if (key == char(VK_BACK)) {
    // Steps left over literals. In "12/34" with the caret at 3, position 2 is '/', so position 1
    // is blanked, giving "1_/34" with the caret at 1.
    int at = SelStart() - 1;
    while (at >= 0 && mask_.Slots[std::size_t(at)].Kind == TEditMask::TSlotKind::Literal) --at;
    if (at < 0) return;
    shown[std::size_t(at)] = mask_.Blank;
    inherited::SetText(shown);
    SetSelStart(at);
    return;
  }
  // Just the first input slot at or after the caret is tried; if it refuses the character, nothing
  // changes.
  const int slot = NextSlot(SelStart());
  char c = key;
  if (slot < 0 || !mask_.Accepts(mask_.Slots[std::size_t(slot)], c)) return;  // the mask refuses it
  shown[std::size_t(slot)] = c;
  inherited::SetText(shown);
  // The caret moves past literals to the next input slot, or to the end after the last one.
  const int next = NextSlot(slot + 1);
  SetSelStart(next < 0 ? int(shown.size()) : next);
}

// Delete blanks the slot under the caret; the mask's shape never changes.
void TCustomMaskEdit::KeyDown(Word& key, TShiftState shift) {
  if (!mask_.Empty() && key == VK_DELETE) {
    TWinControl::KeyDown(key, shift);
    const int slot = NextSlot(SelStart());
    if (key == 0 || ReadOnly() || slot < 0) return;
    std::string shown = EditText();
    shown[std::size_t(slot)] = mask_.Blank;
    inherited::SetText(shown);
    SetSelStart(slot);
    // Zero marks the key as handled once the slot has been blanked.
    key = 0;
    return;
  }
  inherited::KeyDown(key, shift);
}

namespace {
// Stored layouts name this class.
const bool MaskClassesRegistered = (RegisterClasses({TMaskEdit::StaticClass()}), true);
}  // namespace
