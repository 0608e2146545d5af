// DialogDriver: the host's hand on the wizard's dialog. Choices become the
// input a person would give (clicks, keys, typing) on the application's
// input queue, and the modal loop can be replaced for one run.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Forms.h"
#include "SysUtils.h"

// A base class the dialog does not offer.
DECLARE_EXCEPTION(EUnknownContainer, Exception)

struct TDialogChoices {
  std::optional<std::string> BaseClass;  // a node's text, letter case ignored
  std::optional<int> Mode;               // the item of the mode radio group
  std::optional<std::string> ClassName;  // typed over the class-name box
};

// Posts the input that makes the choices on the open dialog: a click on the
// first node in tree order whose text is the base class, a click on the
// mode's item, and the class name typed over what the box holds. Raises
// EUnknownContainer when the tree has no such node.
void PostChoices(TCustomForm* dialog, const TDialogChoices& choices);

// While it lives, a modal form runs `loop` instead of the application's
// modal loop. One at a time.
class TModalLoopOverride {
 public:
  explicit TModalLoopOverride(std::function<void(TCustomForm*)> loop);
  ~TModalLoopOverride();
  TModalLoopOverride(const TModalLoopOverride&) = delete;
  TModalLoopOverride& operator=(const TModalLoopOverride&) = delete;

 private:
  TModalLoopProc previous_;
};

// The control's client area as it shows.
void PaintClientArea(TWinControl* control, TBitmap& bitmap);
