/*
 * Lets a list of names be reordered one step at a time. The list box itself holds the order:
 * AskOrder fills it, both buttons change it through MoveChosen, and Names reads it back after
 * mrOk. Entries move by position, so equal names stay separate.
 */
#include "OrderDialog.h"

struct TOrderDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TOrderDialog::Items>("Items", &TListBox::ClassRecord),
      PublishedField<&TOrderDialog::UpButton>("UpButton", &TButton::ClassRecord),
      PublishedField<&TOrderDialog::DownButton>("DownButton", &TButton::ClassRecord),
      PublishedField<&TOrderDialog::OkButton>("OkButton", &TButton::ClassRecord),
      PublishedField<&TOrderDialog::CancelButton>("CancelButton", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(TOrderDialog, "OrderDialog")

void TOrderDialog::Loaded() {
  inherited::Loaded();
  UpButton->OnClick = MakeEvent<TNotifyEvent, &TOrderDialog::UpClick>(this);
  DownButton->OnClick = MakeEvent<TNotifyEvent, &TOrderDialog::DownClick>(this);
}

std::vector<std::string> TOrderDialog::Names() const {
  std::vector<std::string> names;
  for (int i = 0; i < Items->Items()->Count(); ++i) names.push_back(Items->Items()->Strings(i));
  return names;
}

void TOrderDialog::UpClick(TObject*) { MoveChosen(-1); }
void TOrderDialog::DownClick(TObject*) { MoveChosen(1); }

void TOrderDialog::MoveChosen(int by) {
  const int from = Items->ItemIndex(), to = from + by;
  // Both ends need a check: with three names, Down on index 2 gives 3 and is ignored. `from` is
  // tested too, because with nothing selected Down would give -1 + 1 = 0, which looks valid.
  if (from < 0 || to < 0 || to >= Items->Items()->Count()) return;
  Items->Items()->Move(from, to);
  // The selection follows the moved name, so repeated clicks carry the same one further.
  Items->SetItemIndex(to);
  // The keys stay the list's, so that Enter answers OK.
  if (Items->CanFocus()) Items->SetFocus();
}

std::optional<std::vector<std::string>> AskOrder(const std::string& caption, const std::vector<std::string>& names) {
  Owned<TOrderDialog> dialog(Construct<TOrderDialog>(nullptr));
  dialog->SetCaption(caption);
  for (const std::string& name : names) dialog->Items->Items()->Add(name);
  // An empty list has no item 0 to select.
  if (!names.empty()) dialog->Items->SetItemIndex(0);
  dialog->SetActiveControl(dialog->Items);
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  return dialog->Names();
}
