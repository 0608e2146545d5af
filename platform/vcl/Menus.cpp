/*
 * Implements menu items, the menus that hold them, and the pop-up windows and bar that show them.
 * Items form a tree under a root item owned by the menu; only the root points at the menu, so
 * changes and lookups climb the parents to reach it. Showing a menu builds a TMenuPopup, which is
 * filled first, since Fill updates actions, picks the visible items and measures them, and is then
 * placed. Keyboard and mouse input both end in Choose, which opens a sub-menu or closes the popups
 * and posts the item's Click. The bar's functions share one numbering, that of the visible items.
 */
#include "Menus.h"

#include <algorithm>
#include <cctype>

#include "ActnList.h"
#include "Buttons.h"
#include "Forms.h"
#include "Messages.h"

DEFINE_ENUM_TYPEINFO(TPopupAlignment, "paLeft", "paRight", "paCenter")
DEFINE_ENUM_TYPEINFO(TMenuBreak, "mbNone", "mbBreak", "mbBarBreak")
DEFINE_ENUM_TYPEINFO(TMenuItemAutoFlag, "maAutomatic", "maManual", "maParent")
// A subrange of TMenuItemAutoFlag: the names it shares.
static constexpr const char* TMenuAutoFlag_EnumNames[] = {"maAutomatic", "maManual"};
const TTypeInfo TMenuAutoFlag_TypeInfo = EnumTypeInfo("TMenuAutoFlag", TMenuAutoFlag_EnumNames);
DEFINE_ENUM_TYPEINFO(TTrackButton, "tbRightButton", "tbLeftButton")
DEFINE_ENUM_TYPEINFO(TMenuAnimation, "maLeftToRight", "maRightToLeft", "maTopToBottom", "maBottomToTop", "maNone")
DEFINE_SET_TYPEINFO(TMenuAnimations, TMenuAnimation)
DEFINE_ORD_TYPEINFO(TShortCut, otUWord, 0, 65535)
DEFINE_SIMPLE_TYPEINFO(TMenuDrawItemEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TMenuMeasureItemEvent, tkMethod)
DEFINE_PLAIN_CLASS(EMenuError, "Menus")

// ---------------------------------------------------------------------------
// Short cuts

TShortCut ShortCut(Word key, TShiftState shift) {
  // The low byte holds the key and the modifier flags sit above it, so a key code over 0xFF cannot
  // be encoded. The result 0 means no short cut, and FindShortCut finds nothing for it.
  if (key & 0xFF00) return 0;
  TShortCut result = key;
  if (shift.Contains(ssShift)) result |= scShift;
  if (shift.Contains(ssCtrl)) result |= scCtrl;
  if (shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
  // Undoes ShortCut: the low byte is the key, and shift is cleared first so that old contents of
  // the caller's set do not survive.
  key = shortCut & 0xFF;
  shift = {};
  if (shortCut & scShift) shift.Include(ssShift);
  if (shortCut & scCtrl) shift.Include(ssCtrl);
  if (shortCut & scAlt) shift.Include(ssAlt);
}

namespace {
struct TKeyText {
  Word Key;
  const char* Text;
};
constexpr TKeyText KeyTexts[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},    {VK_ESCAPE, "Esc"},   {VK_RETURN, "Enter"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},      {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
};

std::string KeyText(Word key) {
  // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so the code itself
  // is the text.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, char(key));
  // Covers F1 to F24; VK_F1 + 11 gives "F12".
  if (key >= VK_F1 && key < VK_F1 + 24) return "F" + std::to_string(key - VK_F1 + 1);
  for (const TKeyText& k : KeyTexts)
    if (k.Key == key) return k.Text;
  return {};
}
}  // namespace

std::string ShortCutToText(TShortCut shortCut) {
  const std::string key = KeyText(shortCut & 0xFF);
  // A key without a name gives no text at all, rather than a bare "Ctrl+". Otherwise the modifiers
  // come in a fixed order, as in "Shift+Ctrl+S".
  if (key.empty()) return {};
  std::string text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  return text + key;
}

std::string StripHotkey(std::string_view caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Skips the '&' and copies what follows unexamined, so "&File" gives "File" and "Save && Exit"
    // gives "Save & Exit". A '&' at the very end has nothing to mark and stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

char GetHotkey(std::string_view caption) {
  // Returns the first marked letter in upper case, so callers must compare it with an upper-case
  // letter. A doubled '&' is stepped over as a pair: "A && &b" gives 'B'. The bound i + 1 < size
  // keeps the look-ahead inside the caption and also copes with an empty one.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] != '&') return char(std::toupper(static_cast<unsigned char>(caption[i + 1])));
      ++i;
    }
  return 0;
}

// ---------------------------------------------------------------------------
// TMenuItem

// What an item takes from its action; a value taken is the action's, not
// the item's, so it is not stored.
class TMenuItem::TActionLink : public TValuesActionLink {
 public:
  explicit TActionLink(TMenuItem* item) : TValuesActionLink(item), item_(item) {}

 protected:
  // The link holds no values for the item; it passes the change on, and the item decides field by
  // field what to take.
  void Take(const TActionChange& change) override { item_->ActionChange(change); }

 private:
  TMenuItem* item_;
};

void TMenuItem::ActionChange(const TActionChange& change) {
  // Each field is tested separately, so an item can take its caption from the action and keep its
  // own hint. Values go in through the setters, so a change taken from an action also turns radio
  // siblings off and reports to the menu, as a direct one does.
  const TActionValues& now = change.Now;
  if (change.Follows(caption_, &TActionValues::Caption)) SetCaption(now.Caption);
  if (change.Follows(checked_, &TActionValues::Checked)) SetChecked(now.Checked);
  if (change.Follows(enabled_, &TActionValues::Enabled)) SetEnabled(now.Enabled);
  if (change.Follows(hint_, &TActionValues::Hint)) SetHint(now.Hint);
  if (change.Follows(shortCut_, &TActionValues::ShortCut)) SetShortCut(now.ShortCut);
  if (change.Follows(visible_, &TActionValues::Visible)) SetVisible(now.Visible);
  if (change.Follows(helpContext_, &TActionValues::HelpContext)) SetHelpContext(now.HelpContext);
  if (change.Follows(imageIndex_, &TActionValues::ImageIndex)) SetImageIndex(now.ImageIndex);
  if (change.Follows(autoCheck_, &TActionValues::AutoCheck)) SetAutoCheck(now.AutoCheck);
}

struct TMenuItem::Published {
  using I = TMenuItem;
  // The "Is...Stored" functions named here keep values that came from the action out of a stored
  // layout; see IsCaptionStored and those after it. Properties without one, such as GroupIndex,
  // are not taken from an action.
  static constexpr TPropInfo Properties[] = {
      ClassProperty<&I::Action, &I::SetAction>("Action", &TBasicAction_ClassTypeInfo),
      OrdProperty<&I::AutoCheck, &I::SetAutoCheck>("AutoCheck", TypeInfo(Boolean), false),
      OrdProperty<&I::AutoHotkeys, &I::SetAutoHotkeys>("AutoHotkeys", TypeInfo(TMenuItemAutoFlag), maParent),
      OrdProperty<&I::AutoLineReduction, &I::SetAutoLineReduction>("AutoLineReduction",
                                                                   TypeInfo(TMenuItemAutoFlag), maParent),
      ClassProperty<&I::Bitmap, &I::SetBitmap, &I::IsBitmapStored>("Bitmap", &TBitmap_ClassTypeInfo,
                                                                   "IsBitmapStored"),
      OrdProperty<&I::Break, &I::SetBreak>("Break", TypeInfo(TMenuBreak), mbNone),
      StrProperty<&I::Caption, &I::SetCaption, &I::IsCaptionStored>("Caption", TypeInfo(AnsiString),
                                                                    "IsCaptionStored"),
      OrdProperty<&I::Checked, &I::SetChecked, &I::IsCheckedStored>("Checked", TypeInfo(Boolean), false,
                                                                    "IsCheckedStored"),
      ClassProperty<&I::SubMenuImages, &I::SetSubMenuImages>("SubMenuImages", &TCustomImageList_ClassTypeInfo),
      OrdProperty<&I::Default, &I::SetDefault>("Default", TypeInfo(Boolean), false),
      OrdProperty<&I::Enabled, &I::SetEnabled, &I::IsEnabledStored>("Enabled", TypeInfo(Boolean), true,
                                                                    "IsEnabledStored"),
      OrdProperty<&I::GroupIndex, &I::SetGroupIndex>("GroupIndex", TypeInfo(Byte), 0),
      OrdProperty<&I::HelpContext, &I::SetHelpContext>("HelpContext", TypeInfo(THelpContext), 0),
      StrProperty<&I::Hint, &I::SetHint, &I::IsHintStored>("Hint", TypeInfo(AnsiString), "IsHintStored"),
      OrdProperty<&I::ImageIndex, &I::SetImageIndex, &I::IsImageIndexStored>("ImageIndex", TypeInfo(TImageIndex),
                                                                             -1, "IsImageIndexStored"),
      OrdProperty<&I::RadioItem, &I::SetRadioItem>("RadioItem", TypeInfo(Boolean), false),
      OrdProperty<&I::ShortCut, &I::SetShortCut, &I::IsShortCutStored>("ShortCut", TypeInfo(TShortCut), 0,
                                                                       "IsShortCutStored"),
      OrdProperty<&I::Visible, &I::SetVisible, &I::IsVisibleStored>("Visible", TypeInfo(Boolean), true,
                                                                    "IsVisibleStored"),
      EventProperty<&I::OnClick, &I::OnClick, &I::IsOnClickStored>("OnClick", TypeInfo(TNotifyEvent),
                                                                     "IsOnClickStored"),
      EventProperty<&I::OnDrawItem>("OnDrawItem", TypeInfo(TMenuDrawItemEvent)),
      EventProperty<&I::OnMeasureItem>("OnMeasureItem", TypeInfo(TMenuMeasureItemEvent)),
  };
};
DEFINE_CLASS(TMenuItem, "Menus")

namespace {
[[noreturn]] void RaiseIndexError() { throw EMenuError("Menu index out of range"); }
}  // namespace

void TMenuItem::Create(TComponent* owner) {
  inherited::Create(owner);
  // The link is made once and lives as long as the item, even with no action set; SetAction, Click
  // and the stored tests use it without a null check.
  actionLink_ = new TActionLink(this);
  bitmap_.reset(new TBitmap);
  // Drawing into the bitmap in place must repaint the menu just as replacing it does, so its
  // change event leads to Changed.
  bitmap_->OnChange = MakeEvent<TNotifyEvent, &TMenuItem::BitmapChanged>(this);
}

void TMenuItem::Destroy() {
  while (!items_.empty()) items_.back()->Free();
  // A child being freed runs this line too and removes itself from the parent's items_. That is
  // what makes the loop above end, and why it takes the last item afresh each time instead of
  // iterating.
  if (parent_) parent_->Remove(this);
  delete actionLink_;
  // Action() tests for null, so a call arriving during the rest of the destruction finds no action
  // rather than a deleted link.
  actionLink_ = nullptr;
  SetSubMenuImages(nullptr);
  bitmap_.reset();
  inherited::Destroy();
}

void TMenuItem::BitmapChanged(TObject*) { Changed(); }

TCustomImageList* TMenuItem::ImageList() const {
  // The images of the direct parent win over those of the menu. SubMenuImages reaches one level
  // down only: a grandchild whose own parent has none falls back to the menu's list.
  if (parent_ && parent_->subMenuImages_) return parent_->subMenuImages_;
  const TMenu* menu = GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

void TMenuItem::Changed() {
  // Only the root item has menu_ set, so the walk goes to the top of the tree. Items not yet in a
  // menu reach the end and nobody is told.
  for (const TMenuItem* i = this; i; i = i->parent_)
    if (i->menu_) return i->menu_->MenuChanged();
}

void TMenuItem::SetCaption(const std::string& v) {
  if (caption_ == v) return;
  caption_ = v;
  Changed();
}

void TMenuItem::TurnSiblingsOff() {
  // Writes checked_ directly instead of calling SetChecked, so the caller's single Changed covers
  // the whole group. Only radio items with the same group index are touched; plain checked items
  // among the siblings stay as they are.
  if (!parent_ || !radioItem_) return;
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
}

void TMenuItem::SetChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  // Checking a radio item clears the others of its group, but unchecking one selects no
  // replacement, so a group may have none checked.
  if (v) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  Changed();
}

void TMenuItem::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  Changed();
}

void TMenuItem::SetDefault(bool v) {
  if (default_ == v) return;
  // One default item among its siblings.
  if (v && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = v;
  Changed();
}

void TMenuItem::SetRadioItem(bool v) {
  if (radioItem_ == v) return;
  radioItem_ = v;
  // An item that is already checked when it becomes a radio item, or moves to another group in
  // SetGroupIndex, takes over as the checked one there.
  if (checked_) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetGroupIndex(std::uint8_t v) {
  if (groupIndex_ == v) return;
  groupIndex_ = v;
  if (checked_) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetShortCut(TShortCut v) {
  if (shortCut_ == v) return;
  shortCut_ = v;
  Changed();
}

void TMenuItem::SetBreak(TMenuBreak v) {
  if (break_ == v) return;
  break_ = v;
  Changed();
}

void TMenuItem::SetImageIndex(TImageIndex v) {
  if (imageIndex_ == v) return;
  // The index is stored without a range check, because the list may be set or filled later;
  // ShowsListImage checks it when the item is measured and drawn.
  imageIndex_ = v;
  Changed();
}

void TMenuItem::SetSubMenuImages(TCustomImageList* v) { SetFollowedComponent(this, subMenuImages_, v); }

TBasicAction* TMenuItem::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* v) {
  // Setting null goes to Unlink; the link object itself stays for the next action.
  if (!v) return actionLink_->Unlink();
  actionLink_->SetAction(v);
}

// This and the tests below compare the item's field with the same field of the linked action, so a
// value changed on the item itself can be told from one that was taken over.
bool TMenuItem::IsCaptionStored() const { return IsOwnActionValue(actionLink_->Given(), caption_, &TActionValues::Caption); }
bool TMenuItem::IsCheckedStored() const { return IsOwnActionValue(actionLink_->Given(), checked_, &TActionValues::Checked); }
bool TMenuItem::IsEnabledStored() const { return IsOwnActionValue(actionLink_->Given(), enabled_, &TActionValues::Enabled); }
bool TMenuItem::IsHintStored() const { return IsOwnActionValue(actionLink_->Given(), hint_, &TActionValues::Hint); }
bool TMenuItem::IsShortCutStored() const {
  return IsOwnActionValue(actionLink_->Given(), shortCut_, &TActionValues::ShortCut);
}
bool TMenuItem::IsImageIndexStored() const {
  return IsOwnActionValue(actionLink_->Given(), imageIndex_, &TActionValues::ImageIndex);
}
bool TMenuItem::IsVisibleStored() const { return IsOwnActionValue(actionLink_->Given(), visible_, &TActionValues::Visible); }
bool TMenuItem::IsOnClickStored() const {
  // Two events are equal when both their code and their object match. OnClick counts as the item's
  // own if there is no action or if it differs from the action's OnExecute; Click relies on the
  // same test.
  return !Action() || static_cast<const TMethod&>(OnClick) != static_cast<const TMethod&>(Action()->OnExecute);
}

void TMenuItem::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // Drops the pointer when the image list is freed, so ImageList does not return a dead list.
  if (operation == opRemove && component == subMenuImages_) subMenuImages_ = nullptr;
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseIndexError();
  return items_[std::size_t(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  // An item has one parent at a time: it must be removed from the old one first. Both checks come
  // before the list is touched, so a refused insert changes nothing. An index equal to Count()
  // appends.
  if (item->parent_) throw EMenuError("Menu inserted twice");
  if (index < 0 || index > Count()) RaiseIndexError();
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto at = std::find(items_.begin(), items_.end(), item);
  if (at == items_.end()) throw EMenuError("Sub-menu is not in menu");
  items_.erase(at);
  // The item is detached, not freed; it can be inserted elsewhere afterwards.
  item->parent_ = nullptr;
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto at = std::find(items_.begin(), items_.end(), item);
  return at == items_.end() ? -1 : int(at - items_.begin());
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int v) {
  if (!parent_) return;
  // Remove clears parent_, so it is kept in a local for the insert.
  TMenuItem* parent = parent_;
  parent->Remove(this);
  // Count() is already one lower here, so v is the final position. With three items, moving the
  // first to 2 puts it last, and 9 is clamped to the same place.
  parent->Insert(std::clamp(v, 0, parent->Count()), this);
}

TMenuItem* TMenuItem::Find(std::string_view caption) const {
  // Both captions are compared without their '&' marks and without regard to case, so "open" finds
  // "&Open". Direct sub-items only are searched, and the first match wins.
  const std::string wanted = StripHotkey(caption);
  for (TMenuItem* item : items_)
    if (SameText(StripHotkey(item->caption_), wanted)) return item;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  // Null for an item whose topmost parent does not belong to a menu.
  return top->menu_;
}

void TMenuItem::Click() {
  // A disabled item ignores the click, whichever way it came.
  if (!enabled_) return;
  // An action that checks itself checks the item through the link.
  if (autoCheck_ && !(actionLink_->Given() && actionLink_->Given()->AutoCheck)) SetChecked(!checked_);
  // An OnClick of the item's own replaces the action. Otherwise the action runs, and an OnClick
  // equal to its OnExecute is called just when Execute reports that it did nothing, so the same
  // handler does not run twice.
  if (OnClick.Assigned() && IsOnClickStored()) OnClick(this);
  else if (!actionLink_->Execute(this) && OnClick.Assigned()) OnClick(this);
}

void TMenuItem::InitiateAction() {
  // Gives the action a chance to refresh its state; callers do this before they trust Visible or
  // Enabled.
  if (Action()) Action()->Update();
}

// In a layout an item is a child of its parent item, or of the menu for a
// top-level one.
TComponent* TMenuItem::GetParentComponent() const {
  // The root item is internal to the menu, so for a top-level item the menu is reported in its
  // place.
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  // Leaves the old parent first, because Insert refuses an item that still has one. A value that
  // is neither a menu nor an item leaves this one detached.
  if (parent_) parent_->Remove(this);
  if (auto* menu = DynCast<TMenu>(value)) menu->Items()->Add(this);
  else if (auto* item = DynCast<TMenuItem>(value)) item->Add(this);
}

void TMenuItem::ReadState(TReader* reader) {
  // The item joins its parent before its properties are read, so setters that look at the
  // siblings, such as SetChecked, can find them.
  if (reader->Parent() && !parent_) SetParentComponent(reader->Parent());
  inherited::ReadState(reader);
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Only items owned by root are passed on, so items added under another owner, or none, are left
  // out of root's layout.
  for (TMenuItem* item : items_)
    if (item->Owner() == root) proc(item);
}

void TMenuItem::SetChildOrder(TComponent* child, int order) {
  if (auto* item = DynCast<TMenuItem>(child); item && item->parent_ == this) item->SetMenuIndex(order);
}

// ---------------------------------------------------------------------------
// TMenu

DEFINE_PLAIN_CLASS(TMenu, "Menus")

void TMenu::Create(TComponent* owner) {
  inherited::Create(owner);
  // The root has no owner and is freed by Destroy. Setting menu_ on it is what connects the whole
  // tree, since Changed and GetParentMenu look for it there.
  items_ = Construct<TMenuItem>(nullptr);
  items_->menu_ = this;
}

void TMenu::Destroy() {
  // Whatever shows the menu hears of this through its free notification.
  FreeAndNil(items_);
  SetImages(nullptr);
  inherited::Destroy();
}

void TMenu::SetImages(TCustomImageList* v) { SetFollowedComponent(this, images_, v); }

void TMenu::SetBiDiMode(TBiDiMode v) {
  biDiMode_ = v;
  // Choosing a direction explicitly ends following the parent's.
  parentBiDiMode_ = false;
}

void TMenu::SetShownBy(TControl* v) { SetFollowedComponent(this, shownBy_, v); }

void TMenu::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == images_) images_ = nullptr;
  if (component == shownBy_) shownBy_ = nullptr;
}

void TMenu::MenuChanged() {
  // A form shows only the bar of its menu.
  if (auto* form = DynCast<TCustomForm>(shownBy_)) form->InvalidateBoundsRect(form->MenuBarRect());
  else if (shownBy_) shownBy_->Invalidate();
  // Repainting happens during loading too, but OnChange waits until loading is over, so handlers
  // do not run for each item being read.
  if (OnChange.Assigned() && !ComponentState().Contains(csLoading)) OnChange(this);
}

namespace {
TMenuItem* FindShortCutIn(TMenuItem* parent, TShortCut shortCut) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    // A hidden or disabled item is skipped along with everything below it, so the short cuts of a
    // disabled sub-menu do not work. The search goes depth first and returns the first match.
    if (!item->Visible() || !item->Enabled()) continue;
    if (item->ShortCut() == shortCut) return item;
    if (TMenuItem* inner = FindShortCutIn(item, shortCut)) return inner;
  }
  return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindShortCut(TShortCut shortCut) const {
  // Items without a short cut hold 0, so a search for 0 would match the first of them.
  return shortCut == 0 ? nullptr : FindShortCutIn(items_, shortCut);
}

bool TMenu::IsShortCut(Word key, TShiftState shift) {
  TMenuItem* item = FindShortCut(ShortCut(key, shift));
  if (!item) return false;
  // The action's update may disable the item just now, so Enabled is tested again before the
  // click. A false result tells the caller that the key was not used.
  item->InitiateAction();
  if (!item->Enabled()) return false;
  item->Click();
  return true;
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { items_->GetChildren(proc, root); }

void TMenu::SetChildOrder(TComponent* child, int order) { items_->SetChildOrder(child, order); }

struct TMainMenu::Published {
  using M = TMainMenu;
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&M::AutoHotkeys, &M::SetAutoHotkeys>("AutoHotkeys", TypeInfo(TMenuAutoFlag), maAutomatic),
      OrdProperty<&M::AutoLineReduction, &M::SetAutoLineReduction>("AutoLineReduction", TypeInfo(TMenuAutoFlag),
                                                                   maAutomatic),
      OrdProperty<&M::AutoMerge, &M::SetAutoMerge>("AutoMerge", TypeInfo(Boolean), false),
      OrdProperty<&M::BiDiMode, &M::SetBiDiMode, &M::IsBiDiModeStored>("BiDiMode", TypeInfo(TBiDiMode), NoDefault,
                                                                       "IsBiDiModeStored"),
      ClassProperty<&M::Images, &M::SetImages>("Images", &TCustomImageList_ClassTypeInfo),
      OrdProperty<&M::OwnerDraw, &M::SetOwnerDraw>("OwnerDraw", TypeInfo(Boolean), false),
      OrdProperty<&M::ParentBiDiMode, &M::SetParentBiDiMode>("ParentBiDiMode", TypeInfo(Boolean), true),
      EventProperty<&M::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TMainMenu, "Menus")

struct TPopupMenu::Published {
  using M = TPopupMenu;
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&M::Alignment, &M::SetAlignment>("Alignment", TypeInfo(TPopupAlignment), paLeft),
      OrdProperty<&M::AutoHotkeys, &M::SetAutoHotkeys>("AutoHotkeys", TypeInfo(TMenuAutoFlag), maAutomatic),
      OrdProperty<&M::AutoLineReduction, &M::SetAutoLineReduction>("AutoLineReduction", TypeInfo(TMenuAutoFlag),
                                                                   maAutomatic),
      OrdProperty<&M::AutoPopup, &M::SetAutoPopup>("AutoPopup", TypeInfo(Boolean), true),
      OrdProperty<&M::BiDiMode, &M::SetBiDiMode, &M::IsBiDiModeStored>("BiDiMode", TypeInfo(TBiDiMode), NoDefault,
                                                                       "IsBiDiModeStored"),
      OrdProperty<&M::HelpContext, &M::SetHelpContext>("HelpContext", TypeInfo(THelpContext), 0),
      ClassProperty<&M::Images, &M::SetImages>("Images", &TCustomImageList_ClassTypeInfo),
      OrdProperty<&M::MenuAnimation, &M::SetMenuAnimation>("MenuAnimation", TypeInfo(TMenuAnimations), 0),
      OrdProperty<&M::OwnerDraw, &M::SetOwnerDraw>("OwnerDraw", TypeInfo(Boolean), false),
      OrdProperty<&M::ParentBiDiMode, &M::SetParentBiDiMode>("ParentBiDiMode", TypeInfo(Boolean), true),
      OrdProperty<&M::TrackButton, &M::SetTrackButton>("TrackButton", TypeInfo(TTrackButton), tbRightButton),
      EventProperty<&M::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      EventProperty<&M::OnPopup>("OnPopup", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TPopupMenu, "Menus")

// ---------------------------------------------------------------------------
// The pop-up window of a menu: the visible sub-items of one item

namespace {

constexpr int MenuFrame = 3;
constexpr int MenuItemHeight = 19, MenuLineHeight = 8;
constexpr int MenuCheckWidth = 18, MenuArrowWidth = 16, MenuShortCutGap = 16;

// Lines and disabled items can be passed over by the arrow keys and cannot be chosen.
bool Choosable(const TMenuItem* item) { return item->Enabled() && !item->IsLine(); }

// Measures text in a font, as a window's canvas would draw it.
class TTextMeasure {
 public:
  // An off-screen bitmap supplies the canvas, so text can be measured before any pop-up window is
  // showing.
  explicit TTextMeasure(TFont* font) { bitmap_.Canvas()->SetFont(font); }
  int Width(std::string_view text) { return bitmap_.Canvas()->TextWidth(text); }

 private:
  TBitmap bitmap_;
};

// Where a bar menu came from: its form, menu and bar, for Left and Right.
struct TBarPlace {
  // Null for context menus and sub-menus; Left and Right then do not travel along a bar.
  TMainMenu* Menu = nullptr;
  TRect Bar;
};

// One window of an open menu; each open sub-menu is another instance that follows its parent in
// OpenPopups. Row numbers index shown_ and heights_ alike, not the parent's Items, because hidden
// items are left out. Fill is meant for a newly built window, as it appends to shown_ without
// clearing it. The window refers to the items and does not own them.
class TMenuPopup : public TPopupWindow {
  DECLARE_CLASS(TMenuPopup, TPopupWindow)
 public:
  // Takes the visible sub-items of `parent` (their actions updated) and
  // sizes itself to them; PopupBeside then shows them.
  void Fill(TMenuItem* parent, TBarPlace bar);
  TMenuItem* ParentItem() const { return parent_; }

  int ItemCount() const override { return int(shown_.size()); }
  std::string ItemText(int i) const override { return shown_[std::size_t(i)]->Caption(); }
  TRect ItemRect(int i) const override;
  void PopupKeyDown(Word key, TShiftState shift) override;
  void Select(int index);
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  int ItemAt(int y) const;
  void Layout();
  void Step(int direction);
  // Opens the sub-menu of the selected item, or runs it.
  void Choose(int index, bool selectFirst);
  void OpenSubMenu(int index, bool selectFirst);
  TMenuPopup* OpenSub() const;
  bool OwnerDrawn(const TMenuItem* item) const;
  void PaintItem(TCanvas* canvas, int index);
  void PaintGlyph(TCanvas* canvas, const TMenuItem* item, const TRect& row) const;

  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> shown_;
  std::vector<int> heights_;         // of the shown items, as Layout measured them
  int glyphWidth_ = MenuCheckWidth;  // the column left of the captions
  // -1 while no row is selected.
  int selected_ = -1;
  TBarPlace bar_;
};
DEFINE_PLAIN_CLASS(TMenuPopup, "Menus")

// The open menu of one of the bar's items; null if none.
TMenuPopup* OpenBarPopup(TMainMenu* menu) {
  for (TPopupWindow* p : OpenPopups())
    if (auto* m = DynCast<TMenuPopup>(p); m && m->ParentItem() && m->ParentItem()->Parent() == menu->Items()) return m;
  return nullptr;
}

// The visible items of the bar, and their rectangles.
std::vector<TMenuItem*> BarItems(TMainMenu* menu) {
  std::vector<TMenuItem*> items;
  for (int i = 0; i < menu->Items()->Count(); ++i)
    if (menu->Items()->Items(i)->Visible()) items.push_back(menu->Items()->Items(i));
  return items;
}

TRect ScreenRectOf(TControl* window, TRect r) {
  OffsetRect(r, window->Left(), window->Top());
  return r;
}

// Opens the menu of the bar's `index`th visible item (only closing what is
// open when that item has no sub-items: it then runs).
void OpenBarItem(TWinControl* window, TMainMenu* menu, const TRect& bar, int index, bool selectFirst) {
  std::vector<TMenuItem*> items = BarItems(menu);
  if (index < 0 || index >= int(items.size())) return;
  TMenuItem* item = items[std::size_t(index)];
  // Whatever is open is closed and the bar repainted before the item is looked at, so a disabled
  // item closes the old menu and opens nothing.
  CloseAllPopups();
  window->InvalidateBoundsRect(bar);
  if (!item->Enabled()) return;
  if (item->Count() == 0) {
    // The click is posted instead of being called here, so its handler does not run in the middle
    // of the key or mouse handling.
    PostAfterMessage([item] { item->Click(); });
    return;
  }
  // The item's own OnClick runs as its menu drops, to bring the items up to date.
  if (item->OnClick.Assigned()) item->OnClick(item);
  TFont* font = window->Font();
  const TRect at = MenuBarItemRects(menu, bar, font)[std::size_t(index)];
  auto* popup = Construct<TMenuPopup>(nullptr);
  // Comes after the item's OnClick, which may add, hide or rename sub-items, and before the window
  // is placed, since Fill sets its size.
  popup->Fill(item, TBarPlace{menu, bar});
  popup->PopupBeside(window, ScreenRectOf(window, at), TPopupSide::Below);
  // The bar is painted a second time because PaintMenuBar draws the item of the open popup pushed
  // in, and the popup exists only now.
  window->InvalidateBoundsRect(bar);
  // Nothing is selected in a new window, so one Down moves to its first choosable row.
  if (selectFirst) popup->PopupKeyDown(VK_DOWN, {});
}

}  // namespace

void TMenuPopup::Fill(TMenuItem* parent, TBarPlace bar) {
  SetFollowedComponent(this, parent_, parent);
  bar_ = bar;
  // Named input finds the window by the item's name (or the menu's).
  if (!parent->Name().empty()) SetName(parent->Name());
  else if (TMenu* menu = parent->GetParentMenu()) SetName(menu->Name());
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    // The update runs before Visible is tested, because an action may show or hide its item.
    item->InitiateAction();
    if (item->Visible()) shown_.push_back(item);
  }
  Layout();
}

void TMenuPopup::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == parent_) {
    parent_ = nullptr;
    // The rows belong to the item that is going away, so they are forgotten before the window is
    // closed.
    shown_.clear();
    ClosePopup();
  } else if (std::erase(shown_, component) > 0) {
    // Removing a row shifts those below it, so the old selection index could mean another item.
    selected_ = -1;
    Invalidate();
  }
}

namespace {
bool ShowsListImage(const TMenuItem* item) {
  const TCustomImageList* images = item->ImageList();
  // Both ends are checked, so -1 or an index past the end of the list counts as no list image, and
  // GlyphSize turns to the item's bitmap.
  return images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count();
}

// The picture an item shows left of its caption: the image of its list,
// else its bitmap; empty for none.
TSize GlyphSize(const TMenuItem* item) {
  if (ShowsListImage(item)) return TSize{item->ImageList()->Width(), item->ImageList()->Height()};
  if (!item->IsLine() && !item->Bitmap()->Empty()) return TSize{item->Bitmap()->Width(), item->Bitmap()->Height()};
  return TSize{0, 0};
}
}  // namespace

bool TMenuPopup::OwnerDrawn(const TMenuItem* item) const {
  const TMenu* menu = item->GetParentMenu();
  return menu && menu->OwnerDraw();
}

void TMenuPopup::Layout() {
  TTextMeasure measure(Font());
  int text = 0, keys = 0;
  glyphWidth_ = MenuCheckWidth;
  // The first pass finds the widest caption, short cut and picture, because the columns are shared
  // by the rows. A 16-pixel picture needs 16 + 4 = 20, which widens the default column of 18.
  for (TMenuItem* item : shown_) {
    text = std::max(text, measure.Width(StripHotkey(item->Caption())));
    keys = std::max(keys, measure.Width(ShortCutToText(item->ShortCut())));
    glyphWidth_ = std::max(glyphWidth_, GlyphSize(item).cx + 4);
  }
  // With a picture column of 20, captions up to 60 and short cuts up to 40, this is 20 + 60 + (16
  // + 40) + 16 = 152. Without any short cuts their column and gap vanish, leaving 96.
  const int natural = glyphWidth_ + text + (keys > 0 ? MenuShortCutGap + keys : 0) + MenuArrowWidth;
  int width = natural, height = 0;
  TCanvas canvas;
  canvas.SetFont(Font());
  heights_.clear();
  for (TMenuItem* item : shown_) {
    int itemWidth = natural;
    int itemHeight = item->IsLine() ? MenuLineHeight : std::max(MenuItemHeight, GlyphSize(item).cy + 3);
    // The handler starts from the normal size and may change both values. Its width can widen the
    // window but not narrow it below natural, and a negative height is raised to 0 below.
    if (OwnerDrawn(item) && item->OnMeasureItem.Assigned()) item->OnMeasureItem(item, &canvas, itemWidth, itemHeight);
    width = std::max(width, itemWidth);
    heights_.push_back(std::max(itemHeight, 0));
    height += heights_.back();
  }
  // Adds the frame on both sides: two plain rows and a line are 19 + 19 + 8 = 46 high, so the
  // window is 52. An empty menu still gets 4 pixels inside the frame.
  SetBounds(Left(), Top(), 2 * MenuFrame + width, 2 * MenuFrame + std::max(height, 4));
}

TRect TMenuPopup::ItemRect(int index) const {
  int top = MenuFrame;
  // Rows differ in height, so the top is the sum of those above. With heights 19, 8 and 19, row 2
  // runs from 3 + 27 = 30 to 49. The index must be that of a shown row.
  for (int i = 0; i < index; ++i) top += heights_[std::size_t(i)];
  return TRect{MenuFrame, top, Width() - MenuFrame, top + heights_[std::size_t(index)]};
}

int TMenuPopup::ItemAt(int y) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (const TRect r = ItemRect(i); y >= r.Top && y < r.Bottom) return i;
  return -1;
}

TMenuPopup* TMenuPopup::OpenSub() const {
  auto at = std::find(OpenPopups().begin(), OpenPopups().end(), this);
  // Relies on OpenPopups listing a sub-menu directly after the window it was opened from. The last
  // window has no sub-menu.
  if (at == OpenPopups().end() || at + 1 == OpenPopups().end()) return nullptr;
  return DynCast<TMenuPopup>(*(at + 1));
}

void TMenuPopup::Select(int index) {
  if (index == selected_) return;
  // Only the row losing the highlight and the one gaining it are repainted; -1 has no rectangle
  // and is skipped.
  if (selected_ >= 0) InvalidateBoundsRect(ItemRect(selected_));
  selected_ = index;
  if (selected_ >= 0) InvalidateBoundsRect(ItemRect(selected_));
}

void TMenuPopup::Step(int direction) {
  const int n = ItemCount();
  for (int k = 1; k <= n; ++k) {
    // Adding 2 * n keeps the sum from going negative before the remainder. With four rows, Down
    // from 3 gives (3 + 1 + 8) % 4 = 0, and Up with nothing selected starts from n and gives (4 -
    // 1 + 8) % 4 = 3. The loop makes at most one round, so a menu without choosable rows keeps its
    // selection, and an empty one never reaches the remainder.
    const int i = ((selected_ < 0 && direction < 0 ? n : selected_) + direction * k + 2 * n) % n;
    if (Choosable(shown_[std::size_t(i)])) return Select(i);
  }
}

void TMenuPopup::OpenSubMenu(int index, bool selectFirst) {
  if (TMenuPopup* sub = OpenSub()) {
    // The mouse moving within one row calls this again and again; a sub-menu already open for that
    // row is left alone instead of being rebuilt.
    if (sub->parent_ == shown_[std::size_t(index)]) return;
    sub->ClosePopup();
  }
  TRect row = ItemRect(index);
  // Starting one frame above the row makes the sub-menu's first item line up with it, as that item
  // lies one frame below its own window's top.
  const TPoint topLeft = ClientToScreen(TPoint{0, row.Top - MenuFrame});
  const TRect anchor{topLeft.X, topLeft.Y, topLeft.X + Width() - MenuFrame, topLeft.Y + row.Height()};
  auto* sub = Construct<TMenuPopup>(nullptr);
  sub->Fill(shown_[std::size_t(index)], TBarPlace{});
  sub->PopupBeside(Opener(), anchor, TPopupSide::Right);
  if (selectFirst) sub->Step(1);
}

void TMenuPopup::Choose(int index, bool selectFirst) {
  if (index < 0) return;
  // Fetched before the popups close, so neither CloseAllPopups nor the posted click needs shown_
  // again; the lambda holds the item and not this window.
  TMenuItem* item = shown_[std::size_t(index)];
  if (!Choosable(item)) return;
  if (item->Count() > 0) return OpenSubMenu(index, selectFirst);
  CloseAllPopups();
  PostAfterMessage([item] { item->Click(); });
}

void TMenuPopup::PopupKeyDown(Word key, TShiftState shift) {
  switch (key) {
    case VK_UP: return Step(-1);
    case VK_DOWN: return Step(1);
    case VK_RETURN:
    case VK_SPACE: return Choose(selected_, true);
    case VK_RIGHT:
      // On a row without sub-items Right means the next menu of the bar, so it falls through to
      // the code shared with Left.
      if (selected_ >= 0 && shown_[std::size_t(selected_)]->Count() > 0) return Choose(selected_, true);
      [[fallthrough]];
    case VK_LEFT:
      if (bar_.Menu && Opener()) {
        // Along the bar to the next menu.
        std::vector<TMenuItem*> items = BarItems(bar_.Menu);
        const int n = int(items.size());
        const int here = int(std::find(items.begin(), items.end(), parent_) - items.begin());
        auto* window = static_cast<TWinControl*>(Opener());
        // Left adds n - 1 instead of subtracting 1, so the value stays positive: with four menus,
        // Left from 0 gives 3 and Right from 3 gives 0.
        return OpenBarItem(window, bar_.Menu, bar_.Bar, (here + (key == VK_RIGHT ? 1 : n - 1)) % n, true);
      }
      // Outside a bar menu Left closes a sub-menu but leaves a lone context menu open. Right does
      // nothing here.
      if (key == VK_LEFT && OpenPopups().size() > 1) return ClosePopup();
      return;
    default: break;
  }
  if (key == VK_ESCAPE) return inherited::PopupKeyDown(key, shift);
  // A letter chooses the item it is the accelerator of.
  for (int i = 0; i < ItemCount(); ++i)
    if (GetHotkey(shown_[std::size_t(i)]->Caption()) == char(key) && Choosable(shown_[std::size_t(i)])) {
      Select(i);
      return Choose(i, true);
    }
}

void TMenuPopup::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  const int index = x >= 0 && x < Width() ? ItemAt(y) : -1;
  // Moving off the rows keeps the selection, so the row stays highlighted while the mouse crosses
  // into its sub-menu.
  if (index < 0) return;
  Select(index);
  if (Choosable(shown_[std::size_t(index)]) && shown_[std::size_t(index)]->Count() > 0) OpenSubMenu(index, false);
  else if (TMenuPopup* sub = OpenSub()) sub->ClosePopup();
}

void TMenuPopup::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseUp(button, shift, x, y);
  if (x < 0 || x >= Width()) return;
  const int index = ItemAt(y);
  // Releasing over a line or a disabled item does nothing, since Choose tests the row itself.
  if (index >= 0) Choose(index, false);
}

void TMenuPopup::PaintItem(TCanvas* canvas, int index) {
  TMenuItem* item = shown_[std::size_t(index)];
  const TRect r = ItemRect(index);
  if (item->IsLine()) {
    const int y = (r.Top + r.Bottom) / 2 - 1;
    // The style must be set again because a row painted earlier leaves the pen clear. The dark
    // line with a light one directly below makes the groove.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->MoveTo(r.Left + 1, y);
    canvas->LineTo(r.Right - 1, y);
    canvas->Pen()->SetColor(clBtnHighlight);
    canvas->MoveTo(r.Left + 1, y + 1);
    canvas->LineTo(r.Right - 1, y + 1);
    return;
  }
  const bool selected = index == selected_;
  FillWithColor(canvas, r, selected ? clHighlight : clMenu);
  TColor ink = !item->Enabled() ? clGrayText : selected ? clHighlightText : clMenuText;
  // Assigned afresh for each row; otherwise the bold of a default item would carry on into the
  // rows after it.
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(ink);
  if (OwnerDrawn(item) && item->OnDrawItem.Assigned()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clHighlight : clMenu);
    // The handler gets a background already filled, with font and brush set to match, and draws
    // everything else itself, including any tick or arrow.
    return item->OnDrawItem(item, canvas, r, selected);
  }
  if (item->Default()) canvas->Font()->SetStyle(TFontStyles{fsBold});
  canvas->Brush()->SetStyle(bsClear);
  TRect text{r.Left + glyphWidth_, r.Top, r.Right - MenuArrowWidth, r.Bottom};
  canvas->TextRect(text, item->Caption(), TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft});
  if (const std::string keys = ShortCutToText(item->ShortCut()); !keys.empty()) {
    TRect right = text;
    // Right-aligned in the caption's own rectangle, which ends before the arrow column. No prefix
    // handling here, as a key's text carries no accelerator mark.
    canvas->TextRect(right, keys, TTextFormat{tfSingleLine, tfVerticalCenter, tfRight, tfNoPrefix});
  }
  // From here on shapes are filled in the text colour without an outline, so tick, dot and arrow
  // match the caption on highlighted and disabled rows.
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(ink);
  canvas->Pen()->SetStyle(psClear);
  const int cy = (r.Top + r.Bottom) / 2;
  if (GlyphSize(item).cx > 0) {
    PaintGlyph(canvas, item, r);
  } else if (item->Checked()) {
    const int cx = r.Left + glyphWidth_ / 2;
    if (item->RadioItem()) {
      canvas->Ellipse(cx - 3, cy - 3, cx + 3, cy + 3);
    } else {
      const TPoint tick[] = {{cx - 4, cy - 1}, {cx - 2, cy + 1}, {cx + 3, cy - 4}, {cx + 3, cy - 2},
                             {cx - 2, cy + 3}, {cx - 4, cy + 1}};
      canvas->Polygon(tick);
    }
  }
  if (item->Count() > 0) {
    const int ax = r.Right - MenuArrowWidth / 2 - 2;
    const TPoint arrow[] = {{ax, cy - 4}, {ax + 4, cy}, {ax, cy + 4}};
    canvas->Polygon(arrow);
  }
}

// The item's image or bitmap centred in the column left of the caption;
// a checked item's pushed in, a disabled item's embossed.
void TMenuPopup::PaintGlyph(TCanvas* canvas, const TMenuItem* item, const TRect& row) const {
  const TSize size = GlyphSize(item);
  // Only Left and Top of this rectangle are used. A 16-pixel picture in a column of 20 and a row
  // of 19 starts 2 pixels in and 1 down, which leaves room for the one-pixel frame below.
  const TRect at{row.Left + (glyphWidth_ - size.cx) / 2, row.Top + (row.Height() - size.cy) / 2, 0, 0};
  if (item->Checked()) {
    TRect frame{at.Left - 1, at.Top - 1, at.Left + size.cx + 1, at.Top + size.cy + 1};
    Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
  }
  TCustomImageList* images = item->ImageList();
  const bool fromList = ShowsListImage(item);
  if (fromList && item->Enabled()) return images->Draw(canvas, at.Left, at.Top, item->ImageIndex());
  if (!fromList) return DrawGlyph(canvas, item->Bitmap(), at.Left, at.Top, !item->Enabled());
  TBitmap picture;
  // DrawGlyph works from a bitmap, so a disabled list image is copied out of its list first.
  images->GetBitmap(item->ImageIndex(), &picture);
  DrawGlyph(canvas, &picture, at.Left, at.Top, true);
}

void TMenuPopup::Paint() {
  TCanvas* canvas = Canvas();
  DrawRaisedFace(canvas, TRect{0, 0, Width(), Height()});
  FillWithColor(canvas, TRect{2, 2, Width() - 2, Height() - 2}, clMenu);
  for (int i = 0; i < ItemCount(); ++i) PaintItem(canvas, i);
}

// ---------------------------------------------------------------------------
// TPopupMenu

void TPopupMenu::Popup(int x, int y) {
  popupPoint_ = TPoint{x, y};
  // Runs before the count is tested, so a handler may fill a menu that was empty; popupPoint_ is
  // already set for it to read.
  if (OnPopup.Assigned()) OnPopup(this);
  if (Items()->Count() == 0) return;
  CloseAllPopups();
  auto* popup = Construct<TMenuPopup>(nullptr);
  popup->Fill(Items(), TBarPlace{});
  // Fill has sized the window by now, so its width is known. For x = 200 and a width of 120 the
  // left edge lands at 200, 80 or 140 for left, right and centre alignment.
  const int shift = alignment_ == paLeft ? 0 : alignment_ == paRight ? popup->Width() : popup->Width() / 2;
  popup->PopupAt(DynCast<TControl>(popupComponent_), TPoint{x - shift, y});
}

// ---------------------------------------------------------------------------
// The menu bar

std::vector<TRect> MenuBarItemRects(TMainMenu* menu, const TRect& bar, TFont* font) {
  TTextMeasure measure(font);
  std::vector<TRect> rects;
  int x = bar.Left;
  for (TMenuItem* item : BarItems(menu)) {
    // The rectangles touch: captions 30 and 40 wide on a bar starting at 0 take 0 to 44 and 44 to
    // 98. Painting, clicking and opening all use this function, so they agree on the places.
    const int width = measure.Width(StripHotkey(item->Caption())) + 14;
    rects.push_back(TRect{x, bar.Top + 1, x + width, bar.Bottom - 1});
    x += width;
  }
  return rects;
}

void PaintMenuBar(TCanvas* canvas, TMainMenu* menu, const TRect& bar, TFont* font) {
  FillWithColor(canvas, bar, clMenu);
  const std::vector<TMenuItem*> items = BarItems(menu);
  const std::vector<TRect> rects = MenuBarItemRects(menu, bar, font);
  const TMenuPopup* open = OpenBarPopup(menu);
  for (std::size_t i = 0; i < items.size(); ++i) {
    TRect r = rects[i];
    if (open && open->ParentItem() == items[i]) {
      Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
      // Frame3D shrinks the rectangle it is given, so the full one is restored before the shift
      // that makes the caption look pushed in.
      r = rects[i];
      OffsetRect(r, 1, 1);
    }
    canvas->Font()->Assign(font);
    canvas->Font()->SetColor(items[i]->Enabled() ? clMenuText : clGrayText);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(r, items[i]->Caption(), TTextFormat{tfSingleLine, tfVerticalCenter, tfCenter});
  }
}

bool ClickMenuBar(TWinControl* window, TMainMenu* menu, const TRect& bar, TPoint point) {
  const std::vector<TRect> rects = MenuBarItemRects(menu, bar, window->Font());
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (!PtInRect(rects[i], point)) continue;
    // A press on the item whose menu is open closes it.
    const TMenuPopup* open = OpenBarPopup(menu);
    if (open && open->ParentItem() == BarItems(menu)[i]) {
      CloseAllPopups();
      window->InvalidateBoundsRect(bar);
    } else {
      OpenBarItem(window, menu, bar, int(i), false);
    }
    // True for a press on any of the rectangles, even a disabled item's; false means that the
    // point missed the items.
    return true;
  }
  return false;
}

bool OpenMenuBarAccelerator(TWinControl* window, TMainMenu* menu, const TRect& bar, char letter) {
  const std::vector<TMenuItem*> items = BarItems(menu);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]->Enabled() && GetHotkey(items[i]->Caption()) == letter) {
      OpenBarItem(window, menu, bar, int(i), true);
      return true;
    }
  return false;
}

namespace {
// The initializer runs at program start for its side effect, so the classes can be found by name
// when a layout is read later.
const bool MenusClassesRegistered =
    (RegisterClasses({TMainMenu::StaticClass(), TPopupMenu::StaticClass(), TMenuItem::StaticClass()}), true);
}
