// Menus: the pop-up menu that controls refer to.
#pragma once

#include <string>

#include "Classes.h"
#include "Types.h"

enum TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };
DECLARE_TYPEINFO(TPopupAlignment)

// A non-visual component; this platform shows no menus, so Popup only
// records where it was asked to appear and raises OnPopup.
class TPopupMenu : public TComponent {
  DECLARE_CLASS(TPopupMenu, TComponent)
 public:
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool v) { autoPopup_ = v; }
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment v) { alignment_ = v; }
  // The control whose context menu was last asked for (set by Popup callers).
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* v) { popupComponent_ = v; }
  TPoint PopupPoint() const { return popupPoint_; }

  virtual void Popup(int x, int y);

  TNotifyEvent OnPopup;

 private:
  bool autoPopup_ = true;
  TPopupAlignment alignment_ = paLeft;
  TComponent* popupComponent_ = nullptr;
  TPoint popupPoint_{};
};
extern const TTypeInfo TPopupMenu_ClassTypeInfo;
