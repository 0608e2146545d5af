// AddressBoxes: boxes that show a postal address.
//
// TAddressBoxBase is a container class without a layout of its own: the
// package registers it as a container, so the "Custom Container" wizard
// offers it as a base and the designer opens its descendants as boxes.
// TAddressBox is one such descendant, drawn in the designer: its layout
// (AddressBox.dfm) is read whenever an instance is created, and gives the
// class its fields and handlers at build time (AddressBox.layout.h).
#pragma once

#include <string>

#include "AddressBox.layout.h"
#include "Boxes.h"

class TAddressBoxBase : public TBox {
  DECLARE_CLASS(TAddressBoxBase, TBox)
 public:
  // The texts of the box's edit boxes in their order on the box, joined by
  // ", "; empty ones are left out.
  std::string Summary() const;
};

class TAddressBox : public TAddressBoxBase {
  DECLARE_CLASS(TAddressBox, TAddressBoxBase)
  // Its labels, edit boxes and timer, and its handlers AddressBoxCreate
  // (OnCreate: puts a sample address into the edit boxes),
  // SummaryTimerTimer (OnTimer of SummaryTimer: keeps SummaryLabel showing
  // the address) and AddressBoxDestroy (OnDestroy: prints the address the
  // box was left with on standard output), as its layout names them.
  TAddressBox_LAYOUT
};

namespace AddressBoxes {
// Called by the IDE after it loads the package.
void Register();
}  // namespace AddressBoxes
