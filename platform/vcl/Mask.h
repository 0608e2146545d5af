// Mask: an edit box whose text follows an edit mask.
#pragma once

#include <string>
#include <vector>

#include "StdCtrls.h"

// An edit mask: "<mask>;<keep literals>;<blank>", as "!99/99/0000;1;_".
// In the mask 0, L, A and C take a required digit, letter, letter or digit,
// and any character; 9, l, a and c the same but optional; # a digit or a
// sign; \ makes the next character a literal; > and < turn what follows to
// upper or lower case (<> back to as typed); ! is ignored; every other
// character is a literal shown as it is.
struct TEditMask {
  enum class TSlotKind : std::uint8_t { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, Any };
  struct TSlot {
    TSlotKind Kind = TSlotKind::Literal;
    char Literal = 0;
    int CaseShift = 0;  // +1 upper, -1 lower
  };
  std::vector<TSlot> Slots;
  bool KeepLiterals = true;
  char Blank = '_';

  static TEditMask Parse(const std::string& mask);
  bool Empty() const { return Slots.empty(); }
  // Whether `c` may fill `slot` (a literal slot takes none), and as what.
  bool Accepts(const TSlot& slot, char& c) const;
  // The text shown for `text` (the stored form): each slot filled from it
  // in turn, blanks where nothing fits.
  std::string Shown(const std::string& text) const;
  // The stored form of what shows: blanks become spaces, literals stay
  // only when kept.
  std::string Stored(const std::string& shown) const;
};

// With an EditMask, what shows is the mask's literals and blanks, and a
// typed character goes to the next slot that takes it (literals are
// stepped over; a character no slot takes is refused); Backspace blanks the
// slot before the caret. Text reads and writes the stored form.
class TCustomMaskEdit : public TCustomEdit {
  DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)
 public:
  const std::string& EditMask() const { return editMask_; }
  void SetEditMask(const std::string& v);
  // What the box shows, blanks and literals included.
  std::string EditText() const { return TCustomEdit::GetText(); }
  std::string GetText() const override;
  void SetText(const std::string& v) override;

  void KeyPress(char& key) override;
  void KeyDown(Word& key, TShiftState shift) override;

 private:
  int NextSlot(int from) const;  // the first slot at or after `from` that takes characters; -1 none
  TEditMask mask_;
  std::string editMask_;
};

class TMaskEdit : public TCustomMaskEdit {
  DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
};
