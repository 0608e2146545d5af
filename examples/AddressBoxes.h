// AddressBoxes: boxes that show a postal address.
//
// TAddressBoxBase is a container class without a layout of its own: the
// package registers it as a container, so the "Custom Container" wizard
// offers it as a base and the designer opens its descendants as boxes.
// TAddressBox is one such descendant, drawn in the designer: its layout
// (AddressBox.dfm) is read whenever an instance is created.
#pragma once

#include <string>

#include "Boxes.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

class TAddressBoxBase : public TBox {
  DECLARE_CLASS(TAddressBoxBase, TBox)
 public:
  // The texts of the box's edit boxes in their order on the box, joined by
  // ", "; empty ones are left out.
  std::string Summary() const;
};

class TAddressBox : public TAddressBoxBase {
  DECLARE_CLASS(TAddressBox, TAddressBoxBase)
 public:
  // The components of the layout; reading it binds them by name.
  TLabel* NameLabel = nullptr;
  TEdit* NameEdit = nullptr;
  TLabel* StreetLabel = nullptr;
  TEdit* StreetEdit = nullptr;
  TLabel* CityLabel = nullptr;
  TEdit* CityEdit = nullptr;
  TLabel* SummaryLabel = nullptr;
  TTimer* SummaryTimer = nullptr;

  // OnCreate: puts a sample address into the edit boxes.
  void AddressBoxCreate(TObject* sender);
  // OnTimer of SummaryTimer: keeps SummaryLabel showing the address.
  void SummaryTimerTimer(TObject* sender);
  // OnDestroy: prints the address the box was left with on standard output.
  void AddressBoxDestroy(TObject* sender);
};

namespace AddressBoxes {
// Called by the IDE after it loads the package.
void Register();
}  // namespace AddressBoxes
