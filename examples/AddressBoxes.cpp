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

// The layout names these fields and handlers; reading it finds them here.
struct TAddressBox::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TAddressBox::NameLabel>("NameLabel", &TLabel::ClassRecord),
      PublishedField<&TAddressBox::NameEdit>("NameEdit", &TEdit::ClassRecord),
      PublishedField<&TAddressBox::StreetLabel>("StreetLabel", &TLabel::ClassRecord),
      PublishedField<&TAddressBox::StreetEdit>("StreetEdit", &TEdit::ClassRecord),
      PublishedField<&TAddressBox::CityLabel>("CityLabel", &TLabel::ClassRecord),
      PublishedField<&TAddressBox::CityEdit>("CityEdit", &TEdit::ClassRecord),
      PublishedField<&TAddressBox::SummaryLabel>("SummaryLabel", &TLabel::ClassRecord),
      PublishedField<&TAddressBox::SummaryTimer>("SummaryTimer", &TTimer::ClassRecord),
  };
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TAddressBox::AddressBoxCreate>("AddressBoxCreate", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TAddressBox::SummaryTimerTimer>("SummaryTimerTimer", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TAddressBox::AddressBoxDestroy>("AddressBoxDestroy", TypeInfo(TNotifyEvent)),
  };
};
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
