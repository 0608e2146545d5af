/*
 * Lets a designer's layout be edited as text and read back into the design. Edit has to run before
 * the form is shown, since it stores the designer that OkClick uses. The form closes with mrOk
 * only if ReplaceLayout does not throw.
 */
#include "LayoutTextDialog.h"

#include "Messages.h"
#include "StringsEditorDialog.h"

struct TLayoutTextDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TLayoutTextDialog::Memo>("Memo", &TMemo::ClassRecord),
      PublishedField<&TLayoutTextDialog::Refusal>("Refusal", &TLabel::ClassRecord),
      PublishedField<&TLayoutTextDialog::OkButton>("OkButton", &TButton::ClassRecord),
      PublishedField<&TLayoutTextDialog::CancelButton>("CancelButton", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(TLayoutTextDialog, "LayoutTextDialog")

void TLayoutTextDialog::Loaded() {
  inherited::Loaded();
  OkButton->OnClick = MakeEvent<TNotifyEvent, &TLayoutTextDialog::OkClick>(this);
}

void TLayoutTextDialog::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // Only a plain Enter in the memo is taken over. Setting the key to 0 afterwards marks it as
  // handled, so it does not go on to the default button.
  if (key != VK_RETURN || !shift.Empty() || !Memo->Focused()) return;
  BreakMemoLine(Memo, carriageReturns_ ? "\r\n" : "\n");
  key = 0;
}

void TLayoutTextDialog::Edit(TFormDesigner* designer) {
  designer_ = designer;
  const std::string text = designer->LayoutText();
  // One CR LF anywhere makes new lines end in CR LF; a text without any gets LF.
  carriageReturns_ = text.find("\r\n") != std::string::npos;
  Memo->SetText(text);
  SetActiveControl(Memo);
}

void TLayoutTextDialog::OkClick(TObject*) {
  try {
    designer_->ReplaceLayout(Memo->Text());
  } catch (const Exception& e) {
    Refusal->SetCaption(e.Message());
    return;
  }
  SetModalResult(mrOk);
}

void EditLayoutAsText(TFormDesigner& designer) {
  Owned<TLayoutTextDialog> dialog(Construct<TLayoutTextDialog>(nullptr));
  dialog->Edit(&designer);
  try {
    dialog->ShowModal();
  } catch (const Exception&) {
    // An empty caption means no refusal was showing, so the exception has another cause and goes
    // on unchanged.
    if (dialog->Refusal->Caption().empty()) throw;
    throw EDesignError(dialog->Refusal->Caption());
  }
}
