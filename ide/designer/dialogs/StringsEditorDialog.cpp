#include "StringsEditorDialog.h"

#include "Messages.h"

struct TStringsEditorDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TStringsEditorDialog::CountLabel>("CountLabel", &TLabel::ClassRecord),
      PublishedField<&TStringsEditorDialog::Memo>("Memo", &TMemo::ClassRecord),
      PublishedField<&TStringsEditorDialog::OkButton>("OkButton", &TButton::ClassRecord),
      PublishedField<&TStringsEditorDialog::CancelButton>("CancelButton", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(TStringsEditorDialog, "StringsEditorDialog")

void TStringsEditorDialog::Create(TComponent* owner) {
  inherited::Create(owner);
  Memo->OnKeyDown = MakeEvent<TKeyEvent, &TStringsEditorDialog::MemoKeyDown>(this);
  Memo->OnChange = MakeEvent<TNotifyEvent, &TStringsEditorDialog::MemoChanged>(this);
  SetActiveControl(Memo);
}

void TStringsEditorDialog::SetLines(const std::vector<std::string>& lines) {
  Memo->Lines()->BeginUpdate();
  Memo->Lines()->Clear();
  for (const std::string& line : lines) Memo->Lines()->Add(line);
  Memo->Lines()->EndUpdate();
  MemoChanged(Memo);
}

std::vector<std::string> TStringsEditorDialog::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < Memo->Lines()->Count(); ++i) lines.push_back(Memo->Lines()->Strings(i));
  return lines;
}

// The memo takes Enter as a line break; Ctrl+Enter goes on to the OK button.
void TStringsEditorDialog::MemoKeyDown(TObject*, Word& key, TShiftState shift) {
  if (key == 'A' && shift.Contains(ssCtrl)) {
    Memo->SelectAll();
    key = 0;
  }
  if (key != VK_RETURN || !shift.Empty()) return;
  key = 0;
  std::string text = Memo->Text();
  const int at = Memo->SelStart();
  text.replace(std::size_t(at), std::size_t(Memo->SelLength()), "\r\n");
  Memo->SetText(text);
  Memo->SetSelStart(at + 2);
}

void TStringsEditorDialog::MemoChanged(TObject*) {
  const int count = Memo->Lines()->Count();
  CountLabel->SetCaption(IntToStr(count) + (count == 1 ? " line" : " lines"));
}

std::optional<std::vector<std::string>> EditStringList(const std::string& caption,
                                                       const std::vector<std::string>& lines) {
  Owned<TStringsEditorDialog> dialog(Construct<TStringsEditorDialog>(nullptr));
  dialog->SetCaption(caption);
  dialog->SetLines(lines);
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  return dialog->Lines();
}
