// Classes: persistent objects, components and their ownership, data modules.
#include "Classes.h"

#include <bit>

#include "ClassesInternal.h"
#include "RTLConsts.h"

using namespace classes_internal;

// ---------------------------------------------------------------------------
// TPersistent

DEFINE_PLAIN_CLASS(TPersistent, "Classes")

void TPersistent::Assign(TPersistent* source) {
  if (source) source->AssignTo(this);
  else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  RaiseRes<EConvertError>(SAssignError, {source ? source->ClassName() : "nil", ClassName()});
}

void TPersistent::DefineProperties(TFiler*) {}

std::string TPersistent::GetNamePath() const { return ClassName(); }

// ---------------------------------------------------------------------------
// TComponent

namespace {

// The names of an owner's components by open addressing over the components
// themselves: an entry costs one pointer, which keeps large containers
// within their memory per component. A pointer leaves its top 16 bits
// unused (user space ends at 2^47) and its low 3 (a component is aligned to
// 8), so they hold the top 19 bits of the name's hash. A probe passes over
// other names, and growing or closing a hole places an entry, without
// touching its component: at many thousand components each touch is a
// cache miss. Nameless components are not entered.
class TComponentNames {
 public:
  explicit TComponentNames(std::span<TComponent* const> components) {
    for (TComponent* c : components) Add(c);
  }

  void Add(TComponent* c) {
    if (c->Name().empty()) return;
    if ((count_ + 1) * 8 > slots_.size() * 7) Grow();
    Place(Tagged(c, KeptHash(FoldedHash(c->Name()))));
  }

  // Linear probing without tombstones: the entries after the hole that
  // cannot reach their home past it move back into it.
  void Remove(TComponent* c) {
    if (c->Name().empty() || slots_.empty()) return;
    const std::uintptr_t entry = Tagged(c, KeptHash(FoldedHash(c->Name())));
    std::size_t hole = HomeOf(entry);
    while (slots_[hole] != entry) {
      if (!slots_[hole]) return;
      hole = Next(hole);
    }
    slots_[hole] = 0;
    --count_;
    for (std::size_t i = Next(hole); slots_[i]; i = Next(i)) {
      const std::size_t home = HomeOf(slots_[i]);
      if (((i - home) & Mask()) >= ((i - hole) & Mask())) {
        slots_[hole] = slots_[i];
        slots_[i] = 0;
        hole = i;
      }
    }
  }

  TComponent* Find(std::string_view name) const {
    if (slots_.empty()) return nullptr;
    const std::uint32_t hash = FoldedHash(name);
    const std::uint32_t kept = KeptHash(hash);
    for (std::size_t i = Home(hash); slots_[i]; i = Next(i)) {
      if (KeptOf(slots_[i]) != kept) continue;
      TComponent* c = Untagged(slots_[i]);
      if (c->Name().size() == name.size() && SameText(c->Name(), name)) return c;
    }
    return nullptr;
  }

 private:
  static_assert(sizeof(std::uintptr_t) == 8, "the hash bits need a 64-bit address space");
  static_assert(alignof(TComponent) >= 8, "the low bits of a component's address hold hash bits");
  static constexpr int HighShift = 48;
  static constexpr int LowBits = 3;
  static constexpr int KeptBits = 64 - HighShift + LowBits;
  static constexpr std::uintptr_t LowMask = (std::uintptr_t(1) << LowBits) - 1;
  static constexpr std::uintptr_t AddressMask = ~(~std::uintptr_t(0) << HighShift) & ~LowMask;

  static std::uint32_t KeptHash(std::uint32_t hash) { return hash >> (32 - KeptBits); }
  static std::uintptr_t Tagged(TComponent* c, std::uint32_t kept) {
    return reinterpret_cast<std::uintptr_t>(c) | (std::uintptr_t(kept >> LowBits) << HighShift) | (kept & LowMask);
  }
  static std::uint32_t KeptOf(std::uintptr_t slot) {
    return std::uint32_t(slot >> HighShift) << LowBits | std::uint32_t(slot & LowMask);
  }
  static TComponent* Untagged(std::uintptr_t slot) { return reinterpret_cast<TComponent*>(slot & AddressMask); }

  // An entry's home is given by the top bits of its name's hash, which the
  // slot keeps for tables of up to 2^KeptBits slots; past that the name is
  // hashed again.
  std::size_t Home(std::uint32_t hash) const { return hash >> (32 - bits_); }
  std::size_t HomeOf(std::uintptr_t slot) const {
    if (bits_ <= KeptBits) return KeptOf(slot) >> (KeptBits - bits_);
    return Home(FoldedHash(Untagged(slot)->Name()));
  }
  std::size_t Mask() const { return slots_.size() - 1; }
  std::size_t Next(std::size_t i) const { return (i + 1) & Mask(); }

  void Place(std::uintptr_t entry) {
    std::size_t i = HomeOf(entry);
    while (slots_[i]) i = Next(i);
    slots_[i] = entry;
    ++count_;
  }

  void Grow() {
    std::vector<std::uintptr_t> old(std::max<std::size_t>(64, slots_.size() * 2), 0);
    old.swap(slots_);
    bits_ = std::countr_zero(slots_.size());
    count_ = 0;
    for (std::uintptr_t slot : old)
      if (slot) Place(slot);
  }

  std::vector<std::uintptr_t> slots_;
  std::size_t count_ = 0;
  int bits_ = 0;  // log2 of the number of slots
};

// Below this many components a walk through them is as quick as an index.
constexpr std::size_t IndexedOwnerSize = 32;

}  // namespace

struct TComponent::TRarelyUsed {
  std::vector<TComponent*> FreeNotifies;
  std::unique_ptr<TComponentNames> Names;
};

TComponent::TComponent() = default;
TComponent::~TComponent() = default;

TComponent::TRarelyUsed& TComponent::Rare() {
  if (!rare_) rare_ = std::make_unique<TRarelyUsed>();
  return *rare_;
}

struct TComponent::Published {
  static constexpr TPropInfo Properties[] = {
      StrProperty<&TComponent::name_, &TComponent::SetName, &TComponent::NameStored>("Name", TypeInfo(TComponentName),
                                                                                      "False"),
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
  while (rare_ && !rare_->FreeNotifies.empty()) {
    TComponent* c = rare_->FreeNotifies.back();
    rare_->FreeNotifies.pop_back();
    c->ForgetFreeNotification(this);
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
  inherited::Destroy();
}

// An owner of many thousand components marks each before any goes: memory
// that is cold at that size, so each is asked for well before its turn.
void TComponent::Destroying() {
  if (state_.Contains(csDestroying)) return;
  state_.Include(csDestroying);
  constexpr std::size_t Ahead = 16;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (i + Ahead < components_.size()) {
      const TComponent* later = components_[i + Ahead];
      __builtin_prefetch(&later->state_, 1);
      __builtin_prefetch(&later->components_);
    }
    components_[i]->Destroying();
  }
}

void TComponent::DestroyComponents() {
  if (rare_) rare_->Names.reset();  // all go, as for an owner being destroyed
  while (!components_.empty()) {
    TComponent* c = components_.back();
    RemoveComponent(c);
    c->Free();
  }
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) RaiseRes<EListError>(SListIndexError, {index});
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

namespace {
char FoldedLast(std::string_view name) {
  const char c = name.back();
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
}  // namespace

// Names of one owner are mostly numbered alike ("Edit1", "Edit2"): their
// length and last letter rule out nearly all before the names are compared.
TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  if (rare_ && rare_->Names) return rare_->Names->Find(name);
  const char last = FoldedLast(name);
  for (TComponent* c : components_) {
    const std::string& other = c->name_;
    if (other.size() == name.size() && FoldedLast(other) == last && SameText(other, name)) return c;
  }
  return nullptr;
}

void TComponent::ValidateRename(TComponent* component, std::string_view curName, std::string_view newName) {
  if (component && !SameText(curName, newName) && FindComponent(newName))
    RaiseRes<EComponentError>(SDuplicateName, {newName});
}

void TComponent::ValidateContainer(TComponent* component) { component->ValidateInsert(this); }

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name)) RaiseRes<EComponentError>(SInvalidName, {name});
  if (owner_) owner_->ValidateRename(this, name_, name);
  else ValidateRename(nullptr, name_, name);
  CheckFieldClass(owner_, name);
  SetReference(false);
  TComponentNames* names = owner_ && owner_->rare_ ? owner_->rare_->Names.get() : nullptr;
  if (names) names->Remove(this);
  name_ = name;
  if (names) names->Add(this);
  SetReference(true);
}

void TComponent::InsertComponent(TComponent* c) {
  c->ValidateContainer(this);
  if (!c->name_.empty()) ValidateRename(c, "", c->name_);
  c->CheckFieldClass(this, c->name_);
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
  if (rare_ && rare_->Names) rare_->Names->Add(c);
  else if (components_.size() > IndexedOwnerSize) Rare().Names = std::make_unique<TComponentNames>(components_);
  if (c->listens_) Listen();
}

// From the end: components are mostly removed latest first.
void TComponent::RemoveFromList(TComponent* c) {
  // An owner being destroyed loses all: its index would only be taken apart
  // entry by entry.
  if (rare_ && rare_->Names) {
    if (state_.Contains(csDestroying)) rare_->Names.reset();
    else rare_->Names->Remove(c);
  }
  auto it = std::find(components_.rbegin(), components_.rend(), c);
  if (it != components_.rend()) components_.erase(std::next(it).base());
  c->owner_ = nullptr;
}

// A published field holds a pointer of its declared class; binding a
// component of another class to it would break that type.
void TComponent::CheckFieldClass(const TComponent* owner, std::string_view name) const {
  if (!owner || name.empty()) return;
  const TFieldInfo* field = owner->ClassType()->FindField(name);
  if (field && field->FieldClass && !InheritsFrom(field->FieldClass))
    throw EComponentError(Format("Field %s.%s is of class %s, not %s",
                                 {owner->ClassName(), std::string(name), field->FieldClass->Name, ClassName()}));
}

void TComponent::SetReference(bool enable) {
  if (!owner_ || name_.empty()) return;
  const TFieldInfo* field = owner_->ClassType()->FindField(name_);
  if (!field || (field->FieldClass && !InheritsFrom(field->FieldClass))) return;
  if (enable) field->Set(owner_, this);
  else if (field->Get(owner_) == this) field->Set(owner_, nullptr);
}

// Only the owned components that listen are told: a component that never
// asked for free notification keeps no reference to another, so the news
// would change nothing in it, and reading or freeing n components would
// cost n * n calls.
void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  if (!listens_) return;
  for (TComponent* c : components_)
    if (c != component && c->listens_) c->Notification(component, operation);
}

void TComponent::Listen() {
  for (TComponent* c = this; c && !c->listens_; c = c->owner_) c->listens_ = true;
}

void TComponent::FreeNotification(TComponent* c) {
  if (!c || c == this) return;
  Listen();
  c->Listen();
  if (owner_ && c->owner_ == owner_) return;  // the common owner tells both already
  std::vector<TComponent*>& mine = Rare().FreeNotifies;
  if (std::find(mine.begin(), mine.end(), c) == mine.end()) {
    mine.push_back(c);
    c->Rare().FreeNotifies.push_back(this);
  }
  state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* c) {
  ForgetFreeNotification(c);
  if (c) c->ForgetFreeNotification(this);
}

void TComponent::ForgetFreeNotification(TComponent* c) {
  if (rare_) std::erase(rare_->FreeNotifies, c);
}

namespace {
void SetStateFlag(TComponentState& state, TComponentStateFlag flag, bool on) {
  if (on) state.Include(flag);
  else state.Exclude(flag);
}
}  // namespace

void TComponent::SetDesigning(bool on, bool children) {
  SetStateFlag(state_, csDesigning, on);
  if (children)
    for (TComponent* c : components_) c->SetDesigning(on, true);
}

void TComponent::SetInline(bool on) { SetStateFlag(state_, csInline, on); }

void TComponent::SetDesignInstance(bool on) { SetStateFlag(state_, csDesignInstance, on); }

void TComponent::SetAncestor(bool on) {
  SetStateFlag(state_, csAncestor, on);
  for (TComponent* c : components_) c->SetAncestor(on);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}
void TComponent::SetChildOrder(TComponent*, int) {}
TComponent* TComponent::GetChildOwner() { return nullptr; }
TComponent* TComponent::GetChildParent() { return this; }
void TComponent::SetParentComponent(TComponent*) {}

void TComponent::ReadState(TReader* reader) { reader->ReadData(this); }
void TComponent::WriteState(TWriter* writer) { writer->WriteData(this); }

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::DefineProperties(TFiler* filer) {
  std::int32_t ancestorInfo = 0;
  if (auto* ancestor = DynCast<TComponent>(filer->Ancestor())) ancestorInfo = ancestor->designInfo_;
  auto low = [](std::int32_t v) { return std::int16_t(std::uint32_t(v) & 0xFFFF); };
  auto high = [](std::int32_t v) { return std::int16_t(std::uint32_t(v) >> 16); };
  auto setLow = [this](std::int32_t v) {
    designInfo_ = std::int32_t((std::uint32_t(designInfo_) & 0xFFFF0000u) | (std::uint32_t(v) & 0xFFFF));
  };
  auto setHigh = [this](std::int32_t v) {
    designInfo_ = std::int32_t((std::uint32_t(designInfo_) & 0xFFFF) | (std::uint32_t(v) << 16));
  };
  filer->DefineProperty(
      "Left", [setLow](TReader& r) { setLow(r.ReadInteger()); },
      [this, low](TWriter& w) { w.WriteInteger(low(designInfo_)); }, low(designInfo_) != low(ancestorInfo));
  filer->DefineProperty(
      "Top", [setHigh](TReader& r) { setHigh(r.ReadInteger()); },
      [this, high](TWriter& w) { w.WriteInteger(high(designInfo_)); }, high(designInfo_) != high(ancestorInfo));
}

TComponent* CreateComponent(TClass cls, TComponent* owner, const std::function<void(TComponent&)>& prepare) {
  if (!cls->InheritsFrom(TComponent::StaticClass())) RaiseInvalidCast();
  auto* c = static_cast<TComponent*>(cls->NewInstance());
  // AfterConstruction is part of construction: when it raises, the
  // instance is torn down as well.
  try {
    if (prepare) prepare(*c);
    c->Create(owner);
    c->AfterConstruction();
  } catch (...) {
    c->Destroy();
    delete c;
    throw;
  }
  return c;
}

// ---------------------------------------------------------------------------
// TDataModule

void (*ApplicationHandleException)(TObject* sender) = nullptr;

struct TDataModule::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TDataModule::OldCreateOrder, &TDataModule::OldCreateOrder>("OldCreateOrder", TypeInfo(Boolean)),
      EventProperty<&TDataModule::OnCreate>("OnCreate", TypeInfo(TNotifyEvent)),
      EventProperty<&TDataModule::OnDestroy>("OnDestroy", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TDataModule, "Classes")

namespace {
// An event handler's exception goes to the application's handler when one
// is installed, otherwise on to the caller.
void RaiseEvent(const TNotifyEvent& event, TObject* sender) {
  if (!event.Assigned()) return;
  try {
    event(sender);
  } catch (...) {
    if (!ApplicationHandleException) throw;
    ApplicationHandleException(sender);
  }
}
}  // namespace

void TDataModule::Create(TComponent* owner) {
  inherited::Create(owner);
  TComponentState state = ComponentState();
  if (ClassType() == StaticClass() || state.Contains(csDesigning) || state.Contains(csDesignInstance)) return;
  if (!InitInheritedComponent(this, StaticClass())) RaiseRes<EResNotFound>(SResNotFound, {ClassName()});
  if (OldCreateOrder) DoCreate();
}

void TDataModule::AfterConstruction() {
  inherited::AfterConstruction();
  if (!OldCreateOrder) DoCreate();
}

void TDataModule::BeforeDestruction() {
  inherited::BeforeDestruction();
  if (!OldCreateOrder) DoDestroy();
}

void TDataModule::Destroy() {
  if (OldCreateOrder) DoDestroy();
  inherited::Destroy();
}

void TDataModule::GetChildren(const TGetChildProc& proc, TComponent* root) {
  inherited::GetChildren(proc, root);
  if (root != this) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (!Components(i)->HasParent()) proc(Components(i));
}

void TDataModule::DoCreate() { RaiseEvent(OnCreate, this); }

void TDataModule::DoDestroy() { RaiseEvent(OnDestroy, this); }

void TDataModule::DefineProperties(TFiler* filer) {
  inherited::DefineProperties(filer);
  auto* ancestor = DynCast<TDataModule>(filer->Ancestor());
  auto define = [&](const char* name, std::int32_t TDataModule::*field) {
    std::int32_t ancestorValue = ancestor ? ancestor->*field : 0;
    filer->DefineProperty(
        name, [this, field](TReader& r) { this->*field = r.ReadInteger(); },
        [this, field](TWriter& w) { w.WriteInteger(this->*field); }, this->*field != ancestorValue);
  };
  define("Height", &TDataModule::DesignHeight);
  define("HorizontalOffset", &TDataModule::HorizontalOffset);
  define("VerticalOffset", &TDataModule::VerticalOffset);
  define("Width", &TDataModule::DesignWidth);
}
