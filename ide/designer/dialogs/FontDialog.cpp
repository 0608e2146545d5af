/*
 * Lets a font be put together from a family, a style and a size, with a sample that follows each
 * change. The edits, not the lists, hold the family and size: a click in a list only writes its
 * text into the edit, and the edit's OnChange then updates the highlight and the sample. Choice
 * reads the controls both for the sample and for the final answer. ChooseFont has to call
 * SetChoice before ShowModal, and calls Choice only after mrOk.
 */
#include "FontDialog.h"

#include <algorithm>
#include <charconv>
#include <fontconfig/fontconfig.h>
#include <memory>

struct TDesignerFontDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TDesignerFontDialog::FamilyLabel>("FamilyLabel", &TLabel::ClassRecord),
      PublishedField<&TDesignerFontDialog::FamilyEdit>("FamilyEdit", &TEdit::ClassRecord),
      PublishedField<&TDesignerFontDialog::FamilyList>("FamilyList", &TListBox::ClassRecord),
      PublishedField<&TDesignerFontDialog::StyleGroup>("StyleGroup", &TRadioGroup::ClassRecord),
      PublishedField<&TDesignerFontDialog::UnderlineBox>("UnderlineBox", &TCheckBox::ClassRecord),
      PublishedField<&TDesignerFontDialog::StrikeOutBox>("StrikeOutBox", &TCheckBox::ClassRecord),
      PublishedField<&TDesignerFontDialog::SizeLabel>("SizeLabel", &TLabel::ClassRecord),
      PublishedField<&TDesignerFontDialog::SizeEdit>("SizeEdit", &TEdit::ClassRecord),
      PublishedField<&TDesignerFontDialog::SizeList>("SizeList", &TListBox::ClassRecord),
      PublishedField<&TDesignerFontDialog::SampleBox>("SampleBox", &TGroupBox::ClassRecord),
      PublishedField<&TDesignerFontDialog::Sample>("Sample", &TLabel::ClassRecord),
      PublishedField<&TDesignerFontDialog::OkButton>("OkButton", &TButton::ClassRecord),
      PublishedField<&TDesignerFontDialog::CancelButton>("CancelButton", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(TDesignerFontDialog, "FontDialog")

namespace {

// The style group's items in order: Regular, Italic, Bold, Bold Italic.
int StyleIndex(TFontStyles style) {
  // Italic counts 1 and bold 2, so bold italic gives item 3. Choice takes the same two bits apart
  // again, so a change to the item order has to be made in both places.
  return (style.Contains(fsItalic) ? 1 : 0) + (style.Contains(fsBold) ? 2 : 0);
}

// The whole trimmed text must be a positive number: " 12 " gives 12, while "12pt" fails because
// parsing stops before the end, and "0" fails the last test. `size` may already be overwritten
// when the result is false, so callers must not use it then.
bool ParseSize(const std::string& text, int& size) {
  const std::string trimmed = Trim(text);
  const char* end = trimmed.data() + trimmed.size();
  const auto [ptr, ec] = std::from_chars(trimmed.data(), end, size);
  return ec == std::errc() && ptr == end && size > 0;
}

struct TFontSetFree {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

}  // namespace

std::vector<std::string> FontFamilies() {
  // The pattern and the object set only describe the query (scalable fonts, family name alone), so
  // both are released as soon as the list is made.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  std::unique_ptr<FcFontSet, TFontSetFree> fonts(FcFontList(nullptr, pattern, family));
  FcObjectSetDestroy(family);
  FcPatternDestroy(pattern);
  std::vector<std::string> families;
  // FcFontList may return null, which leaves the result empty. Index 0 takes the first family name
  // of each font. The name's memory belongs to the font set, so it is copied into the vector while
  // `fonts` still holds the set.
  for (int i = 0; fonts && i < fonts->nfont; ++i)
    if (FcChar8* name = nullptr; FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
      families.emplace_back(reinterpret_cast<const char*>(name));
  // std::unique drops only neighbours, so the sort has to come first and ignore case as SameText
  // does. A family with several styles is listed once per font until then.
  std::sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  families.erase(std::unique(families.begin(), families.end(), [](const std::string& a, const std::string& b) { return SameText(a, b); }),
                 families.end());
  return families;
}

void TDesignerFontDialog::Create(TComponent* owner) {
  // The control pointers start as null and are used right below, so the inherited Create has to
  // come first.
  inherited::Create(owner);
  for (const std::string& family : FontFamilies()) FamilyList->Items()->Add(family);
  FamilyEdit->OnChange = MakeEvent<TNotifyEvent, &TDesignerFontDialog::FamilyTyped>(this);
  FamilyList->OnClick = MakeEvent<TNotifyEvent, &TDesignerFontDialog::FamilyClicked>(this);
  SizeList->OnClick = MakeEvent<TNotifyEvent, &TDesignerFontDialog::SizeClicked>(this);
  SizeEdit->OnChange = MakeEvent<TNotifyEvent, &TDesignerFontDialog::SizeTyped>(this);
  StyleGroup->OnClick = MakeEvent<TNotifyEvent, &TDesignerFontDialog::ShowSample>(this);
  UnderlineBox->OnClick = MakeEvent<TNotifyEvent, &TDesignerFontDialog::ShowSample>(this);
  StrikeOutBox->OnClick = MakeEvent<TNotifyEvent, &TDesignerFontDialog::ShowSample>(this);
  SetActiveControl(FamilyEdit);
}

void TDesignerFontDialog::SetChoice(const TFontChoice& choice) {
  // Set before the edits, since changing their text can run ShowSample while SizeEdit does not yet
  // hold the new size.
  shownSize_ = choice.Size;
  FamilyEdit->SetText(choice.Name);
  FamilyEdit->SelectAll();
  SizeEdit->SetText(IntToStr(choice.Size));
  StyleGroup->SetItemIndex(StyleIndex(choice.Style));
  UnderlineBox->SetChecked(choice.Style.Contains(fsUnderline));
  StrikeOutBox->SetChecked(choice.Style.Contains(fsStrikeOut));
  ShowSample(this);
}

TFontChoice TDesignerFontDialog::Choice(int fallbackSize) const {
  TFontChoice choice;
  choice.Name = Trim(FamilyEdit->Text());
  if (!ParseSize(SizeEdit->Text(), choice.Size)) choice.Size = fallbackSize;
  // With nothing selected ItemIndex is -1, which has both bits set and would read as bold italic;
  // max turns it into 0, Regular.
  const int style = std::max(0, StyleGroup->ItemIndex());
  if (style & 1) choice.Style.Include(fsItalic);
  if (style & 2) choice.Style.Include(fsBold);
  if (UnderlineBox->Checked()) choice.Style.Include(fsUnderline);
  if (StrikeOutBox->Checked()) choice.Style.Include(fsStrikeOut);
  return choice;
}

namespace {

// What is typed is highlighted in the list beside it when the list has it.
void HighlightTyped(TListBox* list, const TEdit* edit) {
  // IndexOf gives -1 for a text the list lacks, which clears the highlight; the list is scrolled
  // only to an item that exists.
  const int at = list->Items()->IndexOf(Trim(edit->Text()));
  list->SetItemIndex(at);
  if (at >= 0) list->SetTopIndex(at);
}

}  // namespace

void TDesignerFontDialog::FamilyTyped(TObject* sender) {
  HighlightTyped(FamilyList, FamilyEdit);
  ShowSample(sender);
}

void TDesignerFontDialog::SizeTyped(TObject* sender) {
  HighlightTyped(SizeList, SizeEdit);
  ShowSample(sender);
}

void TDesignerFontDialog::FamilyClicked(TObject*) {
  // Only the edit is written here; the sample is left to FamilyTyped, which the edit's OnChange
  // calls.
  if (FamilyList->ItemIndex() >= 0) FamilyEdit->SetText(FamilyList->Items()->Strings(FamilyList->ItemIndex()));
}

void TDesignerFontDialog::SizeClicked(TObject*) {
  if (SizeList->ItemIndex() >= 0) SizeEdit->SetText(SizeList->Items()->Strings(SizeList->ItemIndex()));
}

void TDesignerFontDialog::ShowSample(TObject*) {
  const TFontChoice choice = Choice(shownSize_);
  // Keeps the last valid size for the next call: when "12" is deleted to type another size, the
  // sample stays at the last size that parsed.
  shownSize_ = choice.Size;
  TFont* font = Sample->Font();
  font->SetName(choice.Name);
  font->SetSize(choice.Size);
  font->SetStyle(choice.Style);
}

std::optional<TFontChoice> ChooseFont(const TFontChoice& initial) {
  Owned<TDesignerFontDialog> dialog(Construct<TDesignerFontDialog>(nullptr));
  dialog->SetChoice(initial);
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  // The fallback here is the size the dialog was opened with, not the last one the sample showed.
  return dialog->Choice(initial.Size);
}
