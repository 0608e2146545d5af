/*
 * Keeps actions in lists and passes their state on to the menu items and controls linked to them.
 * A list and its actions point at each other, and SetActionList changes both sides together. A
 * setter stores its value and calls Change(); on the client's side ActionChanged gathers the
 * values and hands them to Take with the previous ones. Running and updating try the list's events
 * before the action's own. Lists are on record from Create to Destroy, so that the idle update can
 * reach them.
 */
#include "ActnList.h"

#include <algorithm>

#include "Menus.h"

DEFINE_SIMPLE_TYPEINFO(TActionEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(THintEvent, tkMethod)

namespace {
// The action lists alive, for the idle update.
std::vector<TCustomActionList*>& ActionLists() {
  // Built at the first call, so a list created during static initialisation finds it ready.
  static std::vector<TCustomActionList*> lists;
  return lists;
}
}  // namespace

bool AnyActionList() { return !ActionLists().empty(); }

void UpdateAllActions() {
  // Walks a copy, because an OnUpdate handler may create or destroy lists. The search in the live
  // vector skips a list that has gone since the copy was made, before its pointer is followed.
  const std::vector<TCustomActionList*> lists = ActionLists();
  for (TCustomActionList* list : lists)
    if (std::find(ActionLists().begin(), ActionLists().end(), list) != ActionLists().end()) list->UpdateActions();
}

// ---------------------------------------------------------------------------
// TContainedAction

DEFINE_PLAIN_CLASS(TContainedAction, "ActnList")

void TContainedAction::Destroy() {
  // Leaves the list first, so that actions_ keeps no pointer to a destroyed action.
  SetActionList(nullptr);
  inherited::Destroy();
}

// Takes the action out of the old list and puts it at the end of the new one; null only takes it
// out. Setting the list it is already in returns early and so keeps its place.
void TContainedAction::SetActionList(TCustomActionList* v) {
  if (actionList_ == v) return;
  if (actionList_) std::erase(actionList_->actions_, this);
  actionList_ = v;
  if (actionList_) actionList_->actions_.push_back(this);
}

int TContainedAction::Index() const {
  if (!actionList_) return -1;
  auto& list = actionList_->actions_;
  return int(std::find(list.begin(), list.end(), this) - list.begin());
}

bool TContainedAction::Execute() {
  bool handled = false;
  // A handler that sets handled to true stops the action's own event: the || below then skips the
  // inherited call.
  if (actionList_ && actionList_->OnExecute.Assigned()) actionList_->OnExecute(this, handled);
  return handled || inherited::Execute();
}

bool TContainedAction::Update() {
  bool handled = false;
  if (actionList_ && actionList_->OnUpdate.Assigned()) actionList_->OnUpdate(this, handled);
  return handled || inherited::Update();
}

TComponent* TContainedAction::GetParentComponent() const { return actionList_; }

// A parent that is not an action list is ignored, and the action stays where it was.
void TContainedAction::SetParentComponent(TComponent* value) {
  if (auto* list = DynCast<TCustomActionList>(value)) SetActionList(list);
}

void TContainedAction::ReadState(TReader* reader) {
  SetParentComponent(reader->Parent());
  inherited::ReadState(reader);
}

// ---------------------------------------------------------------------------
// TCustomAction

DEFINE_PLAIN_CLASS(TCustomAction, "ActnList")

namespace {
// Stores before it reports, so clients asked to refresh read the new value. An equal value ends
// here, which also stops a client that writes the same value back from starting another round.
template <class T>
void SetAndChange(T& field, const T& v, const std::function<void()>& change) {
  if (field == v) return;
  field = v;
  change();
}
}  // namespace

void TCustomAction::SetCaption(const std::string& v) { SetAndChange(caption_, v, [this] { Change(); }); }
void TCustomAction::SetEnabled(bool v) { SetAndChange(enabled_, v, [this] { Change(); }); }
void TCustomAction::SetVisible(bool v) { SetAndChange(visible_, v, [this] { Change(); }); }
void TCustomAction::SetHint(const std::string& v) { SetAndChange(hint_, v, [this] { Change(); }); }
void TCustomAction::SetShortCut(TShortCut v) { SetAndChange(shortCut_, v, [this] { Change(); }); }
void TCustomAction::SetHelpContext(THelpContext v) { SetAndChange(helpContext_, v, [this] { Change(); }); }
void TCustomAction::SetHelpKeyword(const std::string& v) { SetAndChange(helpKeyword_, v, [this] { Change(); }); }
void TCustomAction::SetHelpType(THelpType v) { SetAndChange(helpType_, v, [this] { Change(); }); }
void TCustomAction::SetImageIndex(TImageIndex v) { SetAndChange(imageIndex_, v, [this] { Change(); }); }

void TCustomAction::SetChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  // The others are unchecked before this action reports its own change. The recursion is one level
  // deep, since a call with false skips this loop. Group 0 means no group, so such actions are
  // checked independently.
  if (v && groupIndex_ > 0 && ActionList())
    for (int i = 0; i < ActionList()->ActionCount(); ++i)
      if (auto* other = DynCast<TCustomAction>(ActionList()->Actions(i));
          other && other != this && other->groupIndex_ == groupIndex_)
        other->SetChecked(false);
  Change();
}

void TCustomAction::SetGroupIndex(int v) {
  if (groupIndex_ == v) return;
  groupIndex_ = v;
  // A checked action joining a group leaves it with one checked.
  if (checked_) {
    // Cleared first, because SetChecked(true) would return early on an action already checked and
    // leave the new group's others checked.
    checked_ = false;
    SetChecked(true);
  }
}

bool TCustomAction::Execute() {
  if (!enabled_) return false;
  // Toggled before the events run, so a handler sees the new state of Checked.
  if (autoCheck_) SetChecked(!checked_);
  return inherited::Execute();
}

struct TAction::Published {
  using A = TCustomAction;
  // The defaults repeat the field initialisers in the header, such as true for Enabled and -1 for
  // ImageIndex; change the two together.
  static constexpr TPropInfo Properties[] = {
      StrProperty<&A::Category, &A::SetCategory>("Category", TypeInfo(AnsiString)),
      OrdProperty<&A::AutoCheck, &A::SetAutoCheck>("AutoCheck", TypeInfo(Boolean), false),
      StrProperty<&A::Caption, &A::SetCaption>("Caption", TypeInfo(AnsiString)),
      OrdProperty<&A::Checked, &A::SetChecked>("Checked", TypeInfo(Boolean), false),
      OrdProperty<&A::Enabled, &A::SetEnabled>("Enabled", TypeInfo(Boolean), true),
      OrdProperty<&A::GroupIndex, &A::SetGroupIndex>("GroupIndex", TypeInfo(Integer), 0),
      OrdProperty<&A::HelpContext, &A::SetHelpContext>("HelpContext", TypeInfo(THelpContext), 0),
      StrProperty<&A::HelpKeyword, &A::SetHelpKeyword>("HelpKeyword", TypeInfo(AnsiString)),
      OrdProperty<&A::HelpType, &A::SetHelpType>("HelpType", TypeInfo(THelpType), htKeyword),
      StrProperty<&A::Hint, &A::SetHint>("Hint", TypeInfo(AnsiString)),
      OrdProperty<&A::ImageIndex, &A::SetImageIndex>("ImageIndex", TypeInfo(TImageIndex), -1),
      OrdProperty<&A::ShortCut, &A::SetShortCut>("ShortCut", TypeInfo(TShortCut), 0),
      OrdProperty<&A::Visible, &A::SetVisible>("Visible", TypeInfo(Boolean), true),
      EventProperty<&A::OnExecute>("OnExecute", TypeInfo(TNotifyEvent)),
      EventProperty<&A::OnHint>("OnHint", TypeInfo(THintEvent)),
      EventProperty<&A::OnUpdate>("OnUpdate", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TAction, "ActnList")

// ---------------------------------------------------------------------------
// TCustomActionList

DEFINE_PLAIN_CLASS(TCustomActionList, "ActnList")

void TCustomActionList::Create(TComponent* owner) {
  inherited::Create(owner);
  ActionLists().push_back(this);
}

void TCustomActionList::Destroy() {
  // Off the record first, so that UpdateAllActions cannot reach a list that is being taken down.
  std::erase(ActionLists(), this);
  // The actions stay with their owner; they only leave the list.
  while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
  SetImages(nullptr);
  inherited::Destroy();
}

TContainedAction* TCustomActionList::Actions(int index) const {
  if (index < 0 || index >= ActionCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return actions_[std::size_t(index)];
}

void TCustomActionList::SetImages(TCustomImageList* v) { SetFollowedComponent(this, images_, v); }

void TCustomActionList::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // The image list belongs to someone else; without this the pointer would outlive it.
  if (operation == opRemove && component == images_) images_ = nullptr;
}

bool TCustomActionList::IsShortCut(Word key, TShiftState shift) {
  const TShortCut wanted = ShortCut(key, shift);
  // Actions without a short cut hold 0, so a key that gives 0 would otherwise match them.
  if (wanted == 0) return false;
  for (TContainedAction* a : actions_) {
    auto* action = DynCast<TCustomAction>(a);
    if (!action || action->ShortCut() != wanted) continue;
    // Updated before the test, so that OnUpdate can enable or disable the action for this very key
    // press. A disabled match does not end the search: a later action with the same short cut may
    // still run.
    action->Update();
    if (!action->Enabled()) continue;
    action->Execute();
    return true;
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  // A copy for the same reason as in UpdateAllActions: a handler may remove actions from the list.
  const std::vector<TContainedAction*> actions = actions_;
  for (TContainedAction* a : actions)
    if (std::find(actions_.begin(), actions_.end(), a) != actions_.end() && a->ClientCount() > 0) a->Update();
}

void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TContainedAction* a : actions_)
    if (a->Owner() == root) proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* child, int order) {
  auto* action = DynCast<TContainedAction>(child);
  // A child that is no action gives null here, which is not found, so it is ignored like an action
  // of another list.
  auto at = std::find(actions_.begin(), actions_.end(), action);
  if (at == actions_.end()) return;
  actions_.erase(at);
  // The range is that of the list without the action: with three actions, order 9 is cut to 2 and
  // puts it last.
  actions_.insert(actions_.begin() + std::clamp<std::ptrdiff_t>(order, 0, std::ptrdiff_t(actions_.size())), action);
}

struct TActionList::Published {
  using L = TCustomActionList;
  static constexpr TPropInfo Properties[] = {
      ClassProperty<&L::Images, &L::SetImages>("Images", &TCustomImageList_ClassTypeInfo),
      EventProperty<&L::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      EventProperty<&L::OnExecute>("OnExecute", TypeInfo(TActionEvent)),
      EventProperty<&L::OnUpdate>("OnUpdate", TypeInfo(TActionEvent)),
  };
};
DEFINE_CLASS(TActionList, "ActnList")

// ---------------------------------------------------------------------------
// TValuesActionLink

namespace {
bool IsLoading(const TComponent* c) {
  return c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading);
}
}  // namespace

void TValuesActionLink::ActionChanged() {
  auto* a = DynCast<TCustomAction>(Action());
  if (!a) {
    given_.reset();
    return;
  }
  const TActionValues now{a->Caption(),    a->Hint(),       a->Enabled(),    a->Visible(),  a->Checked(),
                          a->HelpContext(), a->ImageIndex(), a->GroupIndex(), a->ShortCut(), a->AutoCheck()};
  // Given() points into given_, so given_ may be overwritten only after Take has compared old and
  // new. At the first change it is null, as nothing was given yet.
  Take(TActionChange{now, Given(), IsLoading(client_) || IsLoading(a)});
  given_ = now;
}

// Forgets the remembered values without touching the client, so a later action starts as if it
// were the first.
void TValuesActionLink::Unlink() {
  SetAction(nullptr);
  given_.reset();
}

namespace {
const bool ActnListClassesRegistered =
    (RegisterClasses({TActionList::StaticClass(), TAction::StaticClass()}), true);
}
