// Menus: main and pop-up menus and their items, short-cut keys, the menu
// bar a form shows, and the pop-up windows in which menus open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "ImgList.h"
#include "Types.h"

class TMenu;

enum TPopupAlignment : std::uint8_t { paLeft, paRight, paCenter };
DECLARE_TYPEINFO(TPopupAlignment)
enum TMenuBreak : std::uint8_t { mbNone, mbBreak, mbBarBreak };
DECLARE_TYPEINFO(TMenuBreak)
// An item's flag may follow its parent's; a menu's is one or the other.
enum TMenuItemAutoFlag : std::uint8_t { maAutomatic, maManual, maParent };
using TMenuAutoFlag = TMenuItemAutoFlag;
DECLARE_TYPEINFO(TMenuItemAutoFlag)
DECLARE_TYPEINFO(TMenuAutoFlag)
enum TTrackButton : std::uint8_t { tbRightButton, tbLeftButton };
DECLARE_TYPEINFO(TTrackButton)
enum TMenuAnimation : std::uint8_t { maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone };
using TMenuAnimations = TSet<TMenuAnimation>;
DECLARE_TYPEINFO(TMenuAnimation)
DECLARE_TYPEINFO(TMenuAnimations)
DECLARE_TYPEINFO(TShortCut)
// An owner-drawn item paints its rectangle of the menu's canvas; the canvas
// comes with the font and the brush of the item's state.
using TMenuDrawItemEvent = TEvent<TObject* /*Sender*/, TCanvas* /*ACanvas*/, TRect /*ARect*/, bool /*Selected*/>;
DECLARE_TYPEINFO(TMenuDrawItemEvent)
// An owner-drawn item's size in the menu, given as the item would take it.
using TMenuMeasureItemEvent = TEvent<TObject* /*Sender*/, TCanvas* /*ACanvas*/, int& /*Width*/, int& /*Height*/>;
DECLARE_TYPEINFO(TMenuMeasureItemEvent)

// Short cuts: a key and its shift keys as one value ("Ctrl+S" is 16467).
TShortCut ShortCut(Word key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "Ctrl+Shift+S", "F4", "Del"; empty for none.
std::string ShortCutToText(TShortCut shortCut);
// The caption without its accelerator marks ("E&xit" gives "Exit", "&&" gives "&").
std::string StripHotkey(std::string_view caption);
// The accelerator letter of a caption, upper case ("E&xit" gives 'X'); 0 if none.
char GetHotkey(std::string_view caption);

class TMenuItem : public TComponent {
  DECLARE_CLASS(TMenuItem, TComponent)
 public:
  void Create(TComponent* owner) override;
  // Frees the sub-items first.
  void Destroy() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  bool Checked() const { return checked_; }
  // A radio item checked unchecks the others of its group under the same parent.
  void SetChecked(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool v);
  std::uint8_t GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(std::uint8_t v);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut v);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool v) { autoCheck_ = v; }
  TMenuItemAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuItemAutoFlag v) { autoHotkeys_ = v; }
  TMenuItemAutoFlag AutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuItemAutoFlag v) { autoLineReduction_ = v; }
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak v);
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext v) { helpContext_ = v; }
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex v);
  // The images of the item's own sub-items (else the menu's Images).
  TCustomImageList* SubMenuImages() const { return subMenuImages_; }
  void SetSubMenuImages(TCustomImageList* v);
  // The image list the item's ImageIndex counts in: its parent's
  // SubMenuImages, else the menu's Images; null if neither.
  TCustomImageList* ImageList() const;
  // A glyph drawn left of the caption when the item shows no image of a
  // list; its bottom-left pixel's colour is transparent.
  TBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(TBitmap* v) { bitmap_->Assign(v); }
  bool IsBitmapStored() const { return !bitmap_->Empty(); }

  // The action whose Caption, Checked, Enabled, Hint, ShortCut, Visible and
  // OnExecute the item takes; what it takes is not stored with the item.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* v);
  bool IsCaptionStored() const;
  bool IsCheckedStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsShortCutStored() const;
  bool IsVisibleStored() const;
  bool IsImageIndexStored() const;
  bool IsOnClickStored() const;

  // A separator: its caption is "-".
  bool IsLine() const { return caption_ == "-"; }

  // Sub-items
  int Count() const { return int(items_.size()); }
  TMenuItem* Items(int index) const;  // raises EMenuError outside 0..Count-1
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);  // raises EMenuError for an item that has a parent
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Parent() const { return parent_; }
  int MenuIndex() const;
  void SetMenuIndex(int v);
  // The first sub-item of that caption, accelerator marks ignored; null if none.
  TMenuItem* Find(std::string_view caption) const;
  // The menu the item belongs to, up its parents; null if none.
  TMenu* GetParentMenu() const;

  // What choosing the item does: AutoCheck toggles Checked, then the
  // action runs, else OnClick.
  virtual void Click();
  // Asks the item's action to update itself (OnUpdate).
  void InitiateAction();

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  void ReadState(TReader* reader) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

  TNotifyEvent OnClick;
  // Asked only when the menu is OwnerDraw.
  TMenuDrawItemEvent OnDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  class TActionLink;
  void Changed();
  void BitmapChanged(TObject* sender);
  void ActionChange(const TActionChange& change);
  void TurnSiblingsOff();
  friend class TMenu;

  std::string caption_;
  bool checked_ = false, enabled_ = true, visible_ = true, default_ = false, radioItem_ = false;
  bool autoCheck_ = false;
  std::uint8_t groupIndex_ = 0;
  TShortCut shortCut_ = 0;
  std::string hint_;
  TMenuItemAutoFlag autoHotkeys_ = maParent, autoLineReduction_ = maParent;
  TMenuBreak break_ = mbNone;
  THelpContext helpContext_ = 0;
  TImageIndex imageIndex_ = -1;
  TCustomImageList* subMenuImages_ = nullptr;
  Owned<TBitmap> bitmap_;
  TActionLink* actionLink_ = nullptr;  // made in Create, freed in Destroy
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // for the menu's own root item
  std::vector<TMenuItem*> items_;
};
extern const TTypeInfo TMenuItem_ClassTypeInfo;

DECLARE_EXCEPTION(EMenuError, Exception)

// What main and pop-up menus share: the root item whose sub-items the menu
// shows (not itself stored; its items are the menu's children in a layout).
class TMenu : public TComponent {
  DECLARE_CLASS(TMenu, TComponent)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TMenuItem* Items() const { return items_; }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  // Items are measured and painted by their OnMeasureItem and OnDrawItem.
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool v) { ownerDraw_ = v; }
  TMenuAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag v) { autoHotkeys_ = v; }
  TMenuAutoFlag AutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuAutoFlag v) { autoLineReduction_ = v; }
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode v);
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool v) { parentBiDiMode_ = v; }
  bool IsBiDiModeStored() const { return !parentBiDiMode_; }

  // The item, enabled and showing, whose ShortCut that key is; null if none.
  TMenuItem* FindShortCut(TShortCut shortCut) const;
  // Runs the item a key is the short cut of; true when there was one.
  bool IsShortCut(Word key, TShiftState shift);

  // The control that shows the menu (a form's menu bar), repainted when an
  // item changes.
  TControl* ShownBy() const { return shownBy_; }
  void SetShownBy(TControl* v);

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

  TNotifyEvent OnChange;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  friend class TMenuItem;
  virtual void MenuChanged();

 private:
  TMenuItem* items_ = nullptr;
  TCustomImageList* images_ = nullptr;
  bool ownerDraw_ = false;
  TMenuAutoFlag autoHotkeys_ = maAutomatic, autoLineReduction_ = maAutomatic;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  TControl* shownBy_ = nullptr;
};

class TMainMenu : public TMenu {
  DECLARE_CLASS(TMainMenu, TMenu)
 public:
  bool AutoMerge() const { return autoMerge_; }
  void SetAutoMerge(bool v) { autoMerge_ = v; }

 private:
  bool autoMerge_ = false;
};
extern const TTypeInfo TMainMenu_ClassTypeInfo;

class TPopupMenu : public TMenu {
  DECLARE_CLASS(TPopupMenu, TMenu)
 public:
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool v) { autoPopup_ = v; }
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment v) { alignment_ = v; }
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext v) { helpContext_ = v; }
  TMenuAnimations MenuAnimation() const { return menuAnimation_; }
  void SetMenuAnimation(TMenuAnimations v) { menuAnimation_ = v; }
  TTrackButton TrackButton() const { return trackButton_; }
  void SetTrackButton(TTrackButton v) { trackButton_ = v; }
  // The control whose context menu was last asked for (set by Popup callers).
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* v) { popupComponent_ = v; }
  TPoint PopupPoint() const { return popupPoint_; }

  // Raises OnPopup and opens the menu's items in a pop-up window at the
  // screen point (x, y), aligned there as Alignment says.
  virtual void Popup(int x, int y);

  TNotifyEvent OnPopup;

 private:
  bool autoPopup_ = true;
  TPopupAlignment alignment_ = paLeft;
  THelpContext helpContext_ = 0;
  TMenuAnimations menuAnimation_;
  TTrackButton trackButton_ = tbRightButton;
  TComponent* popupComponent_ = nullptr;
  TPoint popupPoint_{};
};
extern const TTypeInfo TPopupMenu_ClassTypeInfo;

// ---------------------------------------------------------------------------
// The menu bar of a form

inline constexpr int MenuBarHeight = 19;

// The rectangles of the bar's items (its visible top-level items), laid
// out from the left of `bar`.
std::vector<TRect> MenuBarItemRects(TMainMenu* menu, const TRect& bar, TFont* font);
// Paints the bar in `bar`: its items' captions, the one whose menu is open
// pushed in.
void PaintMenuBar(TCanvas* canvas, TMainMenu* menu, const TRect& bar, TFont* font);
// A press at `point` of `bar` (both in `window`'s own coordinates) opens
// the menu of the item there; true when it hit one.
bool ClickMenuBar(TWinControl* window, TMainMenu* menu, const TRect& bar, TPoint point);
// Alt+letter: opens the bar item with that accelerator; true when one has it.
bool OpenMenuBarAccelerator(TWinControl* window, TMainMenu* menu, const TRect& bar, char letter);

namespace Publish {
constexpr TPropInfo PopupMenu() {
  return ClassProperty<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu", &TPopupMenu_ClassTypeInfo);
}
}  // namespace Publish
