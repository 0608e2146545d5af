#include "AddressBoxes.h"

#include <iostream>

#include "Qzreg.h"

std::string TAddressBoxBase::Summary() const {
  std::string summary;
  for (int i = 0; i < ControlCount(); ++i) {
    const auto* edit = DynCast<TEdit>(Controls(i));
    if (!edit || edit->Text().empty()) continue;
    if (!summary.empty()) summary += ", ";
    summary += edit->Text();
  }
  return summary;
}

// No layout: the box itself adds nothing that is stored.
DEFINE_PLAIN_CLASS(TAddressBoxBase, "AddressBoxes")

void TAddressBox::AddressBoxCreate(TObject*) {
  // Every component of the layout exists by now.
  NameEdit->SetText("Mara Quill");
  StreetEdit->SetText("7 Lantern Row");
  CityEdit->SetText("Eastmere");
}

void TAddressBox::SummaryTimerTimer(TObject*) { SummaryLabel->SetCaption(Summary()); }

void TAddressBox::AddressBoxDestroy(TObject*) { std::cout << Summary() << '\n'; }

struct TAddressBox::Published : TAddressBox_LayoutTable<TAddressBox> {};
DEFINE_CLASS(TAddressBox, "AddressBoxes")

// Registered so that other layouts (a form holding an address box) can name
// them; the classes leave by themselves when the package unloads.
UNIT_INITIALIZATION(AddressBoxes) {
  RegisterClasses({TAddressBoxBase::StaticClass(), TAddressBox::StaticClass()});
}
UNIT_FINALIZATION(AddressBoxes) {}

namespace AddressBoxes {

void Register() {
  // Both serve as bases of new containers; the designed one is also a
  // component on the palette.
  RegisterCustomContainer(TAddressBoxBase::StaticClass());
  RegisterCustomContainer(TAddressBox::StaticClass());
  RegisterComponents("Composites", {TAddressBox::StaticClass()});
}

}  // namespace AddressBoxes
