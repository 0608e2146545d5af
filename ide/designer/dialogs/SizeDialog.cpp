/*
 * Turns two radio groups, each with an edit for a typed size, into an optional sizing per side.
 * Typing in an edit selects its group's last item, and Choice reads an edit only when that item is
 * selected. AskSizing calls Choice after the form has closed with mrOk, so the EDesignError for a
 * bad size reaches AskSizing's caller instead of keeping the form open.
 */
#include "SizeDialog.h"

struct TSizeDialog::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TSizeDialog::WidthGroup>("WidthGroup", &TRadioGroup::ClassRecord),
      PublishedField<&TSizeDialog::WidthEdit>("WidthEdit", &TEdit::ClassRecord),
      PublishedField<&TSizeDialog::HeightGroup>("HeightGroup", &TRadioGroup::ClassRecord),
      PublishedField<&TSizeDialog::HeightEdit>("HeightEdit", &TEdit::ClassRecord),
      PublishedField<&TSizeDialog::OkButton>("OkButton", &TButton::ClassRecord),
      PublishedField<&TSizeDialog::CancelButton>("CancelButton", &TButton::ClassRecord),
  };
};
DEFINE_CLASS(TSizeDialog, "SizeDialog")

namespace {
constexpr int TypedSize = 3;  // the groups' item for the size typed

// A group's choice: its items are no change, smallest, largest, and the size typed.
std::optional<TSizing> SizingOf(const TRadioGroup* group, const TEdit* edit, const char* side) {
  switch (group->ItemIndex()) {
    case 1: return TSizing{TSizeTo::Smallest};
    case 2: return TSizing{TSizeTo::Largest};
    case TypedSize: {
      const std::string text = Trim(edit->Text());
      // Digits only, so a sign or a decimal point is refused, and at most six of them, so the
      // value stays within 999999 and fits an int. " 120 " is trimmed and gives 120; "0" is
      // accepted.
      if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        throw EDesignError(Format("'%s' is not a %s", {text, side}));
      return TSizing{TSizeTo::Exactly, int(StrToInt(text))};
    }
    // Item 0 and -1 (nothing selected) both mean no change.
    default: return std::nullopt;
  }
}
}  // namespace

void TSizeDialog::Loaded() {
  inherited::Loaded();
  // Hooked up after the inherited Loaded, so that text the stored layout gives an edit does not
  // select the typed size.
  WidthEdit->OnChange = MakeEvent<TNotifyEvent, &TSizeDialog::WidthTyped>(this);
  HeightEdit->OnChange = MakeEvent<TNotifyEvent, &TSizeDialog::HeightTyped>(this);
}

void TSizeDialog::WidthTyped(TObject*) { WidthGroup->SetItemIndex(TypedSize); }
void TSizeDialog::HeightTyped(TObject*) { HeightGroup->SetItemIndex(TypedSize); }

TSizeChoice TSizeDialog::Choice() const {
  // Braces evaluate left to right, so when both sizes are bad the error names the width.
  return TSizeChoice{SizingOf(WidthGroup, WidthEdit, "width"), SizingOf(HeightGroup, HeightEdit, "height")};
}

std::optional<TSizeChoice> AskSizing() {
  Owned<TSizeDialog> dialog(Construct<TSizeDialog>(nullptr));
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  return dialog->Choice();
}
