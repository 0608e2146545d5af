/*
 * Shows a list of strings in a memo for modal editing and hands back the edited lines.
 * EditStringList drives it: it builds the dialog, fills it, runs it, and reads the memo before the
 * dialog goes. The memo holds the one copy of the text, and its change event keeps the count label
 * in step. Its key event handles plain Enter and Ctrl+A itself and lets other keys pass.
 */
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
  // Memo starts out null, so the inherited Create has to run before this.
  Memo->OnKeyDown = MakeEvent<TKeyEvent, &TStringsEditorDialog::MemoKeyDown>(this);
  Memo->OnChange = MakeEvent<TNotifyEvent, &TStringsEditorDialog::MemoChanged>(this);
  SetActiveControl(Memo);
}

void TStringsEditorDialog::SetLines(const std::vector<std::string>& lines) {
  Memo->Lines()->BeginUpdate();
  Memo->Lines()->Clear();
  for (const std::string& line : lines) Memo->Lines()->Add(line);
  Memo->Lines()->EndUpdate();
  // Called directly, so the label does not depend on the memo raising OnChange for changes made
  // through Lines().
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
  // With Shift, Ctrl or Alt held the key stays as it was and goes on to the form.
  if (key != VK_RETURN || !shift.Empty()) return;
  key = 0;
  BreakMemoLine(Memo, "\r\n");
}

void TStringsEditorDialog::MemoChanged(TObject*) {
  const int count = Memo->Lines()->Count();
  CountLabel->SetCaption(IntToStr(count) + (count == 1 ? " line" : " lines"));
}

// The memo's selection replaced by a line break. Positions count
// characters, so the bytes before the caret are taken as a selection.
void BreakMemoLine(TMemo* memo, std::string_view lineBreak) {
  // Both are read first because the calls below overwrite the selection. With "abcd", start 1 and
  // length 2, `before` is "a", `after` is 3, the text becomes "a\r\nd" and the caret lands at 3.
  const int start = memo->SelStart(), length = memo->SelLength();
  memo->SetSelStart(0);
  memo->SetSelLength(start);
  const std::string before = memo->SelText();
  memo->SetSelStart(start);
  memo->SetSelLength(length);
  const std::size_t after = before.size() + memo->SelText().size();
  memo->SetText(before + std::string(lineBreak) + memo->Text().substr(after));
  memo->SetSelStart(start + int(lineBreak.size()));
  memo->SetSelLength(0);
}

std::optional<std::vector<std::string>> EditStringList(const std::string& caption,
                                                       const std::vector<std::string>& lines) {
  Owned<TStringsEditorDialog> dialog(Construct<TStringsEditorDialog>(nullptr));
  dialog->SetCaption(caption);
  dialog->SetLines(lines);
  // No value means not accepted; an accepted empty memo gives an empty vector instead.
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  return dialog->Lines();
}
