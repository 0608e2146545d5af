#include "Classes.h"

#include <algorithm>

DEFINE_PLAIN_CLASS(EComponentError, "Classes")
DEFINE_PLAIN_CLASS(EListError, "Classes")
DEFINE_PLAIN_CLASS(EStringListError, "Classes")
DEFINE_PLAIN_CLASS(EResNotFound, "Classes")
DEFINE_PLAIN_CLASS(EStreamError, "Classes")
DEFINE_PLAIN_CLASS(EFCreateError, "Classes")
DEFINE_PLAIN_CLASS(EFOpenError, "Classes")
DEFINE_PLAIN_CLASS(EFilerError, "Classes")
DEFINE_PLAIN_CLASS(EReadError, "Classes")
DEFINE_PLAIN_CLASS(EWriteError, "Classes")
DEFINE_PLAIN_CLASS(EClassNotFound, "Classes")
DEFINE_PLAIN_CLASS(EMethodNotFound, "Classes")
DEFINE_PLAIN_CLASS(EInvalidImage, "Classes")
DEFINE_SIMPLE_TYPEINFO(TComponentName, tkLString)

// ---------------------------------------------------------------------------
// TPersistent

DEFINE_PLAIN_CLASS(TPersistent, "Classes")

void TPersistent::Assign(TPersistent* source) {
  if (source) source->AssignTo(this);
  else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  throw EConvertError(Format("Cannot assign a %s to a %s", {source ? source->ClassName() : "nil", ClassName()}));
}

void TPersistent::DefineProperties(TFiler*) {}

std::string TPersistent::GetNamePath() const { return ClassName(); }

// ---------------------------------------------------------------------------
// TComponent

struct TComponent::Published {
  static constexpr TPropInfo Properties[] = {
      StrProperty<&TComponent::name_, &TComponent::SetName>("Name", TypeInfo(TComponentName)),
      OrdProperty<&TComponent::tag_, &TComponent::tag_>("Tag", TypeInfo(Integer), 0),
  };
};
DEFINE_CLASS(TComponent, "Classes")

void TComponent::Create(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
  if (!state_.Contains(csDestroying)) Destroying();
}

void TComponent::Destroy() {
  Destroying();
  // Tell everyone who asked; each removes its references to this component.
  while (!freeNotifies_.empty()) {
    TComponent* c = freeNotifies_.back();
    freeNotifies_.pop_back();
    std::erase(c->freeNotifies_, this);
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
  inherited::Destroy();
}

void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    RemoveComponent(c);
    c->Free();
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EComponentError(Format("List index out of bounds (%d)", {index}));
  return components_[std::size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  auto it = std::find(owner_->components_.begin(), owner_->components_.end(), this);
  return it == owner_->components_.end() ? -1 : int(it - owner_->components_.begin());
}

void TComponent::SetComponentIndex(int index) {
  if (!owner_) return;
  auto& list = owner_->components_;
  int current = ComponentIndex();
  if (current < 0) return;
  index = std::clamp(index, 0, int(list.size()) - 1);
  if (index == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::ValidateRename(TComponent* component, std::string_view curName, std::string_view newName) {
  if (component && !SameText(curName, newName) && FindComponent(newName))
    throw EComponentError(Format("A component named %s already exists", {std::string(newName)}));
}

void TComponent::ValidateContainer(TComponent* component) { component->ValidateInsert(this); }

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError(Format("''%s'' is not a valid component name", {name}));
  if (owner_) owner_->ValidateRename(this, name_, name);
  else ValidateRename(nullptr, name_, name);
  name_ = name;
}

void TComponent::InsertComponent(TComponent* c) {
  c->ValidateContainer(this);
  if (!c->name_.empty()) ValidateRename(c, "", c->name_);
  InsertIntoList(c);
  c->SetReference(true);
  if (state_.Contains(csDesigning)) c->SetDesigning(true);
  Notification(c, opInsert);
}

void TComponent::RemoveComponent(TComponent* c) {
  Notification(c, opRemove);
  c->SetReference(false);
  RemoveFromList(c);
}

void TComponent::InsertIntoList(TComponent* c) {
  components_.push_back(c);
  c->owner_ = this;
}

void TComponent::RemoveFromList(TComponent* c) {
  std::erase(components_, c);
  c->owner_ = nullptr;
}

void TComponent::SetReference(bool) {}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  for (TComponent* c : components_)
    if (c != component) c->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* c) {
  if (!c || c == this) return;
  if (owner_ && c->owner_ == owner_) return;  // the common owner tells both already
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), c) == freeNotifies_.end()) {
    freeNotifies_.push_back(c);
    c->freeNotifies_.push_back(this);
  }
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
  std::erase(freeNotifies_, c);
  if (c) std::erase(c->freeNotifies_, this);
}

void TComponent::SetDesigning(bool on, bool children) {
  if (on) state_.Include(csDesigning);
  else state_.Exclude(csDesigning);
  if (children)
    for (TComponent* c : components_) c->SetDesigning(on, true);
}

void TComponent::SetInline(bool on) {
  if (on) state_.Include(csInline);
  else state_.Exclude(csInline);
}

void TComponent::SetDesignInstance(bool on) {
  if (on) state_.Include(csDesignInstance);
  else state_.Exclude(csDesignInstance);
}

void TComponent::SetAncestor(bool on) {
  if (on) state_.Include(csAncestor);
  else state_.Exclude(csAncestor);
  for (TComponent* c : components_) c->SetAncestor(on);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}
void TComponent::SetChildOrder(TComponent*, int) {}
TComponent* TComponent::GetChildOwner() { return nullptr; }
TComponent* TComponent::GetChildParent() { return this; }
void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded() { state_.Exclude(csLoading); }

TComponent* CreateComponent(TClass cls, TComponent* owner, const std::function<void(TComponent&)>& prepare) {
  if (!cls->InheritsFrom(TComponent::StaticClass())) RaiseInvalidCast();
  auto* c = static_cast<TComponent*>(cls->NewInstance());
  try {
    if (prepare) prepare(*c);
    c->Create(owner);
  } catch (...) {
    c->Destroy();
    delete c;
    throw;
  }
  c->AfterConstruction();
  return c;
}
