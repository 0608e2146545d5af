#include "Menus.h"

DEFINE_ENUM_TYPEINFO(TPopupAlignment, "paLeft", "paRight", "paCenter")

struct TPopupMenu::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TPopupMenu::Alignment, &TPopupMenu::SetAlignment>("Alignment", TypeInfo(TPopupAlignment), paLeft),
      OrdProperty<&TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup>("AutoPopup", TypeInfo(Boolean), true),
      EventProperty<&TPopupMenu::OnPopup>("OnPopup", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TPopupMenu, "Menus")

void TPopupMenu::Popup(int x, int y) {
  popupPoint_ = TPoint{x, y};
  if (OnPopup.Assigned()) OnPopup(this);
}

namespace {
const bool MenusClassesRegistered = (RegisterClass(TPopupMenu::StaticClass()), true);
}
