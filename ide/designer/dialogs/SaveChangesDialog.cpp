/*
 * Puts a question that names the module and turns the form's modal result into a TCloseAnswer.
 */
#include "SaveChangesDialog.h"

struct TSaveChangesDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TSaveChangesDialog::Question>("Question", &TLabel::ClassRecord),
      PublishedField<&TSaveChangesDialog::SaveButton>("SaveButton", &TButton::ClassRecord),
      PublishedField<&TSaveChangesDialog::DiscardButton>("DiscardButton", &TButton::ClassRecord),
      PublishedField<&TSaveChangesDialog::StayButton>("StayButton", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(TSaveChangesDialog, "SaveChangesDialog")

TCloseAnswer AskToSave(const std::string& moduleName) {
  Owned<TSaveChangesDialog> dialog(Construct<TSaveChangesDialog>(nullptr));
  dialog->Question->SetCaption("Save changes to " + moduleName + "?");
  switch (dialog->ShowModal()) {
    case mrYes: return TCloseAnswer::Save;
    case mrNo: return TCloseAnswer::Discard;
    // Every result other than mrYes and mrNo counts as Stay, so closing the form in some other way
    // neither saves nor discards the changes.
    default: return TCloseAnswer::Stay;
  }
}
