// FontDialog: the font dialog that the inspector's … button opens on a
// Font, a stored layout of the host: the family (typed, or chosen from the
// families fontconfig knows), the style, underline and strikeout, the size
// (typed or chosen; what is typed is highlighted in its list), a sample
// drawn in the font as chosen, OK and Cancel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

struct TFontChoice {
  std::string Name;
  int Size = 8;
  TFontStyles Style;
};

class TDesignerFontDialog : public TForm {
  DECLARE_CLASS(TDesignerFontDialog, TForm)
 public:
  TLabel* FamilyLabel = nullptr;
  TEdit* FamilyEdit = nullptr;
  TListBox* FamilyList = nullptr;
  TRadioGroup* StyleGroup = nullptr;
  TCheckBox* UnderlineBox = nullptr;
  TCheckBox* StrikeOutBox = nullptr;
  TLabel* SizeLabel = nullptr;
  TEdit* SizeEdit = nullptr;
  TListBox* SizeList = nullptr;
  TGroupBox* SampleBox = nullptr;
  TLabel* Sample = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  void Create(TComponent* owner) override;
  void SetChoice(const TFontChoice& choice);
  // What the dialog shows; a size that is no number keeps `fallback`'s.
  TFontChoice Choice(int fallbackSize) const;

 private:
  void FamilyTyped(TObject* sender);
  void FamilyClicked(TObject* sender);
  void SizeTyped(TObject* sender);
  void SizeClicked(TObject* sender);
  void ShowSample(TObject* sender);
  int shownSize_ = 8;
};

// The installed font families, as fontconfig names them, sorted.
std::vector<std::string> FontFamilies();
// The font chosen modally, starting from `initial`; none when cancelled.
std::optional<TFontChoice> ChooseFont(const TFontChoice& initial);
