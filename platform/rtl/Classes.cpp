#include "Classes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "RTLConsts.h"
#include "SysInit.h"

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

namespace {

// A message from the run-time library's string table, formatted.
std::string ResFmt(const TResStringRec& rec, TVarRecs args = {}) { return Format(LoadResString(&rec), args); }

template <class E>
[[noreturn]] void RaiseRes(const TResStringRec& rec, TVarRecs args = {}) {
  throw E(ResFmt(rec, args));
}

// Runs body between the target's BeginUpdate and EndUpdate, however body
// ends. Not a destructor: EndUpdate runs change handlers, which may raise.
template <class T, class Body>
void WithinUpdate(T& target, Body body) {
  target.BeginUpdate();
  try {
    body();
  } catch (...) {
    target.EndUpdate();
    throw;
  }
  target.EndUpdate();
}

// Gives a variable a value for the rest of the scope and puts the old one
// back when the scope ends, however it ends.
template <class T>
class TRestore {
 public:
  explicit TRestore(T& var) : var_(var), saved_(var) {}
  TRestore(T& var, std::type_identity_t<T> value) : TRestore(var) { var_ = std::move(value); }
  ~TRestore() { var_ = std::move(saved_); }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

 private:
  T& var_;
  T saved_;
};

}  // namespace

// ---------------------------------------------------------------------------
// TList

DEFINE_PLAIN_CLASS(TList, "Classes")

void TList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) RaiseRes<EListError>(SListIndexError, {index});
}

int TList::Add(void* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  if (index < 0 || index > Count()) RaiseRes<EListError>(SListIndexError, {index});
  items_.insert(items_.begin() + index, item);
}

void* TList::Get(int index) const {
  CheckIndex(index);
  return items_[std::size_t(index)];
}

void TList::Put(int index, void* item) {
  CheckIndex(index);
  items_[std::size_t(index)] = item;
}

void TList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

int TList::Remove(const void* item) {
  int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

int TList::IndexOf(const void* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[std::size_t(index1)], items_[std::size_t(index2)]);
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(newIndex);
  void* item = Get(curIndex);
  items_.erase(items_.begin() + curIndex);
  items_.insert(items_.begin() + newIndex, item);
}

// ---------------------------------------------------------------------------
// TThreadList

DEFINE_PLAIN_CLASS(TThreadList, "Classes")

void TThreadList::Add(void* item) {
  TLockedList list(*this);
  if (duplicates_ != dupAccept && list->IndexOf(item) >= 0) {
    if (duplicates_ == dupError) throw EListError(Format("List does not allow duplicates ($0%x)", {std::int64_t(reinterpret_cast<std::uintptr_t>(item))}));
    return;
  }
  list->Add(item);
}

void TThreadList::Remove(const void* item) {
  TLockedList list(*this);
  list->Remove(item);
}

void TThreadList::Clear() {
  TLockedList list(*this);
  list->Clear();
}

TList* TThreadList::LockList() {
  lock_.lock();
  return &list_;
}

void TThreadList::UnlockList() { lock_.unlock(); }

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

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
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
  name_ = name;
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
}

void TComponent::RemoveFromList(TComponent* c) {
  std::erase(components_, c);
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
// TStrings

DEFINE_PLAIN_CLASS(TStrings, "Classes")

int TStrings::AddObject(const std::string& s, TObject* object) {
  int index = Count();
  InsertObject(index, s, object);
  return index;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

void TStrings::AddStrings(const TStrings* strings) {
  WithinUpdate(*this, [&] {
    for (int i = 0; i < strings->Count(); ++i) AddObject(strings->Get(i), strings->GetObject(i));
  });
}

void TStrings::Assign(TPersistent* source) {
  auto* strings = DynCast<TStrings>(source);
  if (!strings) return inherited::Assign(source);
  if (strings == this) return;
  WithinUpdate(*this, [&] {
    Clear();
    AddStrings(strings);
  });
}

void TStrings::BeginUpdate() {
  if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Put(int index, const std::string& s) {
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

void TStrings::Exchange(int index1, int index2) {
  std::string s1 = Get(index1), s2 = Get(index2);
  TObject* o1 = GetObject(index1);
  TObject* o2 = GetObject(index2);
  Put(index1, s2);
  PutObject(index1, o2);
  Put(index2, s1);
  PutObject(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  std::string s = Get(curIndex);
  TObject* object = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, object);
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const { return AnsiCompareText(a, b); }

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

bool TStrings::Equals(const TStrings* other) const {
  if (!other || other->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other->Get(i)) return false;
  return true;
}

std::string TStrings::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  WithinUpdate(*this, [&] {
    Clear();
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find_first_of("\r\n", start);
      if (end == std::string_view::npos) end = text.size();
      Add(std::string(text.substr(start, end - start)));
      if (end < text.size() && text[end] == '\r') ++end;
      if (end < text.size() && text[end] == '\n') ++end;
      start = end;
    }
  });
}

void TStrings::Error(const TResStringRec& message, int data) const { RaiseRes<EStringListError>(message, {data}); }

void TStrings::DefineProperties(TFiler* filer) {
  auto* ancestor = DynCast<TStrings>(filer->Ancestor());
  bool hasData = ancestor ? !Equals(ancestor) : Count() > 0;
  filer->DefineProperty(
      "Strings",
      [this](TReader& r) {
        r.ReadListBegin();
        WithinUpdate(*this, [&] {
          Clear();
          while (!r.EndOfList()) Add(r.ReadString());
          r.ReadListEnd();
        });
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (int i = 0; i < Count(); ++i) w.WriteString(Get(i));
        w.WriteListEnd();
      },
      hasData);
}

// ---------------------------------------------------------------------------
// TStringList

DEFINE_PLAIN_CLASS(TStringList, "Classes")

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(SListIndexError, index);
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[std::size_t(index)].Text;
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[std::size_t(index)].Object;
}

int TStringList::AddObject(const std::string& s, TObject* object) {
  int index = Count();
  if (sorted_ && Find(s, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError(LoadResString(&SDuplicateString));
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::Insert(int index, const std::string& s) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  if (index < 0 || index > Count()) Error(SListIndexError, index);
  InsertItem(index, s, nullptr);
}

void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
  Changing();
  items_.insert(items_.begin() + index, Item{s, object});
  Changed();
}

void TStringList::Put(int index, const std::string& s) {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index);
  Changing();
  items_[std::size_t(index)].Text = s;
  Changed();
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  items_[std::size_t(index)].Object = object;
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(items_[std::size_t(index1)], items_[std::size_t(index2)]);
  Changed();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? a.compare(b) : AnsiCompareText(a, b);
}

bool TStringList::Find(std::string_view s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(items_[std::size_t(mid)].Text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int TStringList::IndexOf(std::string_view s) const {
  if (!sorted_) return inherited::IndexOf(s);
  int index;
  return Find(s, index) ? index : -1;
}

void TStringList::Sort() {
  Changing();
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.Text, b.Text) < 0; });
  Changed();
}

void TStringList::SetSorted(bool on) {
  if (on == sorted_) return;
  if (on) Sort();
  sorted_ = on;
}

void TStringList::SetCaseSensitive(bool on) {
  if (on == caseSensitive_) return;
  caseSensitive_ = on;
  if (sorted_) Sort();
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) Changing();
  else Changed();
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange.Assigned()) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging.Assigned()) OnChanging(this);
}

// ---------------------------------------------------------------------------
// TCollection

DEFINE_PLAIN_CLASS(TCollectionItem, "Classes")
DEFINE_PLAIN_CLASS(TCollection, "Classes")
DEFINE_PLAIN_CLASS(TOwnedCollection, "Classes")

void TCollectionItem::Create(TCollection* collection) { SetCollection(collection); }

void TCollectionItem::Destroy() {
  SetCollection(nullptr);
  inherited::Destroy();
}

void TCollectionItem::SetCollection(TCollection* collection) {
  if (collection == collection_) return;
  if (collection_) collection_->RemoveItem(this);
  if (collection) collection->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  auto& items = collection_->items_;
  return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  int current = Index();
  if (current < 0 || index == current) return;
  auto& items = collection_->items_;
  index = std::clamp(index, 0, int(items.size()) - 1);
  items.erase(items.begin() + current);
  items.insert(items.begin() + index, this);
  Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

std::string TCollectionItem::GetNamePath() const {
  if (!collection_) return ClassName();
  return Format("%s[%d]", {collection_->GetNamePath(), Index()});
}

void TCollectionItem::Changed(bool allItems) {
  if (collection_ && collection_->updateCount_ == 0) collection_->Update(allItems ? nullptr : this);
}

TCollection::~TCollection() {
  updateCount_ = 1;  // no updates while tearing down
  while (!items_.empty()) items_.back()->Free();
}

void TCollection::InsertItem(TCollectionItem* item) {
  if (itemClass_ && !item->InheritsFrom(itemClass_)) RaiseInvalidCast();
  items_.push_back(item);
  item->collection_ = this;
  item->id_ = nextId_++;
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  std::erase(items_, item);
  item->collection_ = nullptr;
  Changed();
}

TCollectionItem* TCollection::Add() {
  if (!itemClass_) RaiseInvalidCast();
  auto* item = static_cast<TCollectionItem*>(itemClass_->NewInstance());
  try {
    item->Create(this);
  } catch (...) {
    item->Free();
    throw;
  }
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Assign(TPersistent* source) {
  auto* other = DynCast<TCollection>(source);
  if (!other) return inherited::Assign(source);
  WithinUpdate(*this, [&] {
    Clear();
    for (TCollectionItem* item : other->items_) Add()->Assign(item);
  });
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  if (--updateCount_ == 0) Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  WithinUpdate(*this, [&] {
    while (!items_.empty()) items_.back()->Free();
  });
}

void TCollection::Delete(int index) { Items(index)->Free(); }

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) RaiseRes<EListError>(SListIndexError, {index});
  return items_[std::size_t(index)];
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : items_)
    if (item->id_ == id) return item;
  return nullptr;
}

std::string TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  std::string ownerPath = owner->GetNamePath();
  if (ownerPath.empty()) return ClassName();
  // The owner's property that holds this collection names it.
  for (const TPropInfo* p : GetPropList(owner->ClassType()))
    if (p->GetObj && p->GetObj(owner) == this) return ownerPath + "." + p->Name;
  return ClassName();
}

// ---------------------------------------------------------------------------
// TStream

DEFINE_PLAIN_CLASS(TStream, "Classes")

std::int64_t TStream::Size() {
  std::int64_t pos = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  if (count != 0 && Read(buffer, count) != count) RaiseRes<EReadError>(SReadError);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) RaiseRes<EWriteError>(SWriteError);
}

std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count) {
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  std::vector<std::uint8_t> buffer(std::size_t(std::min<std::int64_t>(count, 0xF000)));
  std::int64_t left = count;
  while (left > 0) {
    std::int64_t n = std::min<std::int64_t>(left, std::int64_t(buffer.size()));
    source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

TComponent* TStream::ReadComponent(TComponent* instance) {
  TReader reader(this);
  return reader.ReadRootComponent(instance);
}

void TStream::WriteComponent(TComponent* instance) { WriteDescendent(instance, nullptr); }

void TStream::WriteDescendent(TComponent* instance, TComponent* ancestor) {
  TWriter writer(this);
  writer.WriteDescendent(instance, ancestor);
}

// A resource file entry: data size, header size, type and name (each a
// 0xFFFF ordinal or a zero-terminated UTF-16 name, padded to four bytes),
// then data version, memory flags, language, version and characteristics.
namespace {
constexpr std::uint16_t RT_RCDATA = 10;

void PutLE(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}
}  // namespace

void TStream::WriteComponentRes(const std::string& resName, TComponent* instance) {
  TMemoryStream data;
  data.WriteComponent(instance);
  std::string header;
  PutLE(header, 0xFFFF, 2);
  PutLE(header, RT_RCDATA, 2);
  for (char c : UpperCase(resName)) PutLE(header, std::uint8_t(c), 2);
  PutLE(header, 0, 2);
  while ((header.size() + 8) % 4) header += '\0';
  PutLE(header, 0, 4);       // data version
  PutLE(header, 0x1030, 2);  // memory flags: moveable, pure, discardable
  PutLE(header, 0, 2);       // language
  PutLE(header, 0, 4);       // version
  PutLE(header, 0, 4);       // characteristics
  std::string entry;
  PutLE(entry, std::uint64_t(data.Size()), 4);
  PutLE(entry, header.size() + 8, 4);
  entry += header;
  WriteBuffer(entry.data(), std::int64_t(entry.size()));
  WriteBuffer(data.Memory(), data.Size());
  static const char pad[4] = {};
  WriteBuffer(pad, (4 - data.Size() % 4) % 4);
}

void TStream::ReadResHeader() {
  // A resource file starts with an empty entry; skip it and read the next.
  for (int entry = 0; entry < 2; ++entry) {
    std::uint32_t sizes[2];
    if (Read(sizes, sizeof sizes) != std::int64_t(sizeof sizes) || sizes[1] < 16 || sizes[1] > 0x10000)
      RaiseRes<EInvalidImage>(SInvalidImage);
    std::vector<std::uint8_t> rest(sizes[1] - 8);
    if (Read(rest.data(), std::int64_t(rest.size())) != std::int64_t(rest.size()))
      RaiseRes<EInvalidImage>(SInvalidImage);
    if (sizes[0] != 0) return;
  }
  RaiseRes<EInvalidImage>(SInvalidImage);
}

TComponent* TStream::ReadComponentRes(TComponent* instance) {
  ReadResHeader();
  return ReadComponent(instance);
}

// ---------------------------------------------------------------------------
// TFileStream

DEFINE_PLAIN_CLASS(TFileStream, "Classes")

TFileStream::TFileStream(const std::string& fileName, std::uint16_t mode) : fileName_(fileName) {
  if ((mode & fmCreate) == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) RaiseRes<EFCreateError>(SFCreateError, {fileName});
    return;
  }
  int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  fd_ = ::open(fileName.c_str(), access | O_CLOEXEC);
  if (fd_ < 0) RaiseRes<EFOpenError>(SFOpenError, {fileName});
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, std::size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(fd_, off_t(offset), whence);
}

void TFileStream::SetSize(std::int64_t size) {
  std::int64_t pos = Position();
  if (::ftruncate(fd_, off_t(size)) != 0) RaiseRes<EWriteError>(SWriteError);
  if (pos > size) Seek(size, soBeginning);
}

// ---------------------------------------------------------------------------
// Memory streams

DEFINE_PLAIN_CLASS(TCustomMemoryStream, "Classes")
DEFINE_PLAIN_CLASS(TMemoryStream, "Classes")

namespace {
// Reading and seeking within bytes held in memory, for the memory and string
// streams alike; a position past the end reads nothing.
std::int64_t ReadBlock(const void* data, std::int64_t size, std::int64_t& position, void* buffer,
                       std::int64_t count) {
  if (count <= 0 || position >= size) return 0;
  std::int64_t n = std::min(count, size - position);
  std::memcpy(buffer, static_cast<const std::uint8_t*>(data) + position, std::size_t(n));
  position += n;
  return n;
}

std::int64_t SeekBlock(std::int64_t size, std::int64_t& position, std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position : size;
  position = std::max<std::int64_t>(0, base + offset);
  return position;
}
}  // namespace

void TCustomMemoryStream::SetPointer(const void* memory, std::int64_t size) {
  memory_ = memory;
  size_ = size;
}

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
  return ReadBlock(memory_, size_, position_, buffer, count);
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  return SeekBlock(size_, position_, offset, origin);
}

void TCustomMemoryStream::SaveToStream(TStream* stream) { stream->WriteBuffer(memory_, size_); }

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  std::int64_t pos = Position();
  if (pos + count > std::int64_t(data_.size())) SetSize(pos + count);
  std::memcpy(data_.data() + pos, buffer, std::size_t(count));
  Seek(pos + count, soBeginning);
  return count;
}

void TMemoryStream::SetSize(std::int64_t size) {
  std::int64_t pos = Position();
  data_.resize(std::size_t(std::max<std::int64_t>(size, 0)));
  SetPointer(data_.data(), std::int64_t(data_.size()));
  if (pos > size) Seek(0, soEnd);
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  SetPointer(nullptr, 0);
  Seek(0, soBeginning);
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  stream->SetPosition(0);
  std::int64_t size = stream->Size();
  SetSize(size);
  stream->ReadBuffer(data_.data(), size);
  Seek(0, soBeginning);
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// ---------------------------------------------------------------------------
// TStringStream

DEFINE_PLAIN_CLASS(TStringStream, "Classes")

std::int64_t TStringStream::Read(void* buffer, std::int64_t count) {
  return ReadBlock(data_.data(), Size(), position_, buffer, count);
}

std::int64_t TStringStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  if (position_ + count > Size()) data_.resize(std::size_t(position_ + count));
  std::memcpy(data_.data() + position_, buffer, std::size_t(count));
  position_ += count;
  return count;
}

std::int64_t TStringStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  return SeekBlock(Size(), position_, offset, origin);
}

void TStringStream::SetSize(std::int64_t size) {
  data_.resize(std::size_t(std::max<std::int64_t>(size, 0)));
  position_ = std::min(position_, Size());
}

std::string TStringStream::ReadString(std::int64_t count) {
  std::int64_t n = std::clamp<std::int64_t>(count, 0, Size() - std::min(position_, Size()));
  std::string s = data_.substr(std::size_t(position_), std::size_t(n));
  position_ += n;
  return s;
}

void TStringStream::WriteString(std::string_view s) { Write(s.data(), std::int64_t(s.size())); }

// ---------------------------------------------------------------------------
// TResourceStream

DEFINE_PLAIN_CLASS(TResourceStream, "Classes")

TResourceStream::TResourceStream(HMODULE instance, std::string_view resName, TResourceType type) {
  HRSRC res = FindResource(instance, resName, type);
  if (!res) RaiseRes<EResNotFound>(SResNotFound, {resName});
  std::span<const unsigned char> data = ResourceData(res);
  SetPointer(data.data(), std::int64_t(data.size()));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}

// ---------------------------------------------------------------------------
// Class registration

namespace {

struct ClassRegistry {
  std::mutex Lock;
  std::vector<TClass> Classes;
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

TClass FindRegistered(const std::vector<TClass>& classes, std::string_view name) {
  for (TClass c : classes)
    if (SameText(c->Name, name)) return c;
  return nullptr;
}

// Classes of an unloaded module must not stay behind.
[[maybe_unused]] const bool moduleHookInstalled = (AddModuleUnloadProc(&UnRegisterModuleClasses), true);

}  // namespace

void RegisterClass(TClass cls) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  for (TClass c = cls; c && c->Parent; c = c->Parent) {
    TClass known = FindRegistered(r.Classes, c->Name);
    if (known == c) break;
    if (known) RaiseRes<EFilerError>(SDuplicateClass, {c->Name});
    r.Classes.push_back(c);
    if (c == TPersistent::StaticClass()) break;
  }
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  std::erase(r.Classes, cls);
}

void UnRegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) UnRegisterClass(c);
}

void UnRegisterModuleClasses(HMODULE module) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  std::erase_if(r.Classes, [module](TClass c) { return FindClassHInstance(c) == module; });
}

TClass GetClass(std::string_view name) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  return FindRegistered(r.Classes, name);
}

TClass FindClass(std::string_view name) {
  TClass c = GetClass(name);
  if (!c) RaiseRes<EClassNotFound>(SClassNotFound, {name});
  return c;
}

HMODULE FindClassHInstance(TClass cls) { return FindHInstance(cls); }

TRegisterComponentsProc RegisterComponentsProc = nullptr;

void RegisterComponents(const std::string& page, std::span<const TClass> classes) {
  if (!RegisterComponentsProc) throw EComponentError("Cannot register components: no IDE is running");
  RegisterComponentsProc(page, classes);
}

// ---------------------------------------------------------------------------
// TFiler, TReader

DEFINE_PLAIN_CLASS(TFiler, "Classes")
DEFINE_PLAIN_CLASS(TReader, "Classes")
DEFINE_PLAIN_CLASS(TWriter, "Classes")

namespace {

constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};
// Deeper nesting than this is refused, so hostile input cannot exhaust the stack.
constexpr int MaxNesting = 200;

static_assert(std::numeric_limits<long double>::digits == 64, "vaExtended is the x87 80-bit format");
constexpr std::size_t ExtendedSize = 10;

// The components read by the outermost read running on this thread: nested
// reads (a component whose constructor reads its own layout while a layout
// is being read) add to it, so Loaded runs once on each, at the end.
thread_local std::vector<TComponent*>* globalLoaded = nullptr;

class LoadingSession {
 public:
  LoadingSession() : outer_(globalLoaded == nullptr) {
    if (outer_) globalLoaded = &list_;
  }
  ~LoadingSession() {
    if (outer_) globalLoaded = nullptr;
  }
  LoadingSession(const LoadingSession&) = delete;
  LoadingSession& operator=(const LoadingSession&) = delete;
  std::vector<TComponent*>& List() { return *globalLoaded; }
  // Runs Loaded on each component once; only the outermost session does.
  void Notify() {
    if (!outer_) return;
    std::vector<TComponent*> list;
    list.swap(list_);
    globalLoaded = nullptr;
    for (TComponent* c : list) c->Loaded();
  }

 private:
  bool outer_;
  std::vector<TComponent*> list_;
};

bool IsOrdinalKind(TTypeKind k) {
  return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet || k == tkWChar || k == tkInt64;
}

// Wide text held as single bytes: code points above 255 become '?'.
std::string NarrowCodePoints(const std::vector<std::uint32_t>& points) {
  std::string s;
  s.reserve(points.size());
  for (std::uint32_t p : points) s += p < 256 ? char(p) : '?';
  return s;
}

std::vector<std::uint32_t> DecodeUTF8(std::string_view s) {
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < s.size();) {
    auto b = std::uint8_t(s[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
      points.push_back('?');
      ++i;
      continue;
    }
    std::uint32_t p = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto c = std::uint8_t(s[i + std::size_t(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      p = (p << 6) | (c & 0x3F);
    }
    points.push_back(ok ? p : '?');
    i += ok ? std::size_t(extra) + 1 : 1;
  }
  return points;
}

std::string EncodeUTF8(std::string_view s) {
  std::string out;
  for (char ch : s) {
    auto c = std::uint8_t(ch);
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Whether the ancestor object carries this very property, so that reading
// it through the property's accessors is sound.
bool AncestorHas(const TPersistent* ancestor, const TPropInfo* prop) {
  return ancestor && GetPropInfo(ancestor->ClassType(), prop->Name) == prop;
}

// A layout may only make components of classes that can be instantiated.
TClass CheckCreatable(TClass cls) {
  if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->Factory)
    throw EReadError(Format("Class %s cannot be created from a stored layout", {cls->Name}));
  return cls;
}

bool HasSetter(const TPropInfo* p) { return p->SetOrd || p->SetFloat || p->SetStr || p->SetObj || p->SetMethod; }

// Loaded runs once on each component, however often a read went into it.
void AddToLoaded(std::vector<TComponent*>* loaded, TComponent* c) {
  if (loaded && std::find(loaded->begin(), loaded->end(), c) == loaded->end()) loaded->push_back(c);
}

}  // namespace

class TReader::NestingGuard {
 public:
  explicit NestingGuard(TReader& reader) : reader_(reader) {
    if (++reader_.nesting_ > MaxNesting) {
      --reader_.nesting_;
      throw EReadError(Format("Stored layout nested deeper than %d levels", {MaxNesting}));
    }
  }
  ~NestingGuard() { --reader_.nesting_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  TReader& reader_;
};

void TReader::Read(void* buffer, std::int64_t count) { stream_->ReadBuffer(buffer, count); }

void TReader::PropValueError() const { RaiseRes<EReadError>(SInvalidPropertyValue); }

void TReader::PropertyError(const std::string& name) const { RaiseRes<EReadError>(SUnknownProperty, {name}); }

TValueType TReader::NextValue() {
  TValueType v = ReadValue();
  stream_->Seek(-1, soCurrent);
  return v;
}

TValueType TReader::ReadValue() {
  std::uint8_t b;
  Read(&b, 1);
  return TValueType(b);
}

void TReader::CheckValue(TValueType expected) {
  if (ReadValue() != expected) PropValueError();
}

void TReader::ReadSignature() {
  char signature[4];
  Read(signature, 4);
  if (std::memcmp(signature, FilerSignature, 4) != 0) RaiseRes<EReadError>(SInvalidImage);
}

void TReader::ReadPrefix(TFilerFlags& flags, int& childPos) {
  flags = {};
  std::uint8_t b;
  Read(&b, 1);
  if ((b & 0xF0) != 0xF0) {
    stream_->Seek(-1, soCurrent);
    return;
  }
  flags = TFilerFlags(std::int64_t(b & 0x07));
  if (flags.Contains(ffChildPos)) childPos = ReadInteger();
}

std::uint32_t TReader::ReadLength() {
  std::int32_t n;
  Read(&n, 4);
  // A length never exceeds what is left of the stream.
  if (n < 0 || n > stream_->Size() - stream_->Position()) RaiseRes<EReadError>(SReadError);
  return std::uint32_t(n);
}

std::int32_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8: {
      std::int8_t v;
      Read(&v, 1);
      return v;
    }
    case vaInt16: {
      std::int16_t v;
      Read(&v, 2);
      return v;
    }
    case vaInt32: {
      std::int32_t v;
      Read(&v, 4);
      return v;
    }
    default:
      PropValueError();
  }
}

std::int64_t TReader::ReadInt64() {
  if (NextValue() != vaInt64) return ReadInteger();
  ReadValue();
  std::int64_t v;
  Read(&v, 8);
  return v;
}

bool TReader::ReadBoolean() {
  TValueType v = ReadValue();
  if (v != vaTrue && v != vaFalse) PropValueError();
  return v == vaTrue;
}

char TReader::ReadChar() {
  CheckValue(vaString);
  std::uint8_t n;
  Read(&n, 1);
  if (n != 1) PropValueError();
  char c;
  Read(&c, 1);
  return c;
}

long double TReader::ReadFloat() {
  switch (NextValue()) {
    case vaExtended: {
      ReadValue();
      long double v = 0;  // the ten bytes fill its x87 part
      Read(&v, ExtendedSize);
      return v;
    }
    case vaSingle:
      return ReadSingle();
    case vaDouble:
      return ReadDouble();
    case vaCurrency:
      return ReadCurrency();
    case vaDate:
      return ReadDate();
    default:
      return ReadInt64();
  }
}

namespace {
// A value of `kind`, held in the bytes of T; an integer value is taken too.
template <class T>
T ReadFixedOrInteger(TReader& reader, TValueType kind) {
  if (reader.NextValue() != kind) return T(reader.ReadInt64());
  reader.ReadValue();
  T v;
  reader.Read(&v, sizeof v);
  return v;
}
}  // namespace

float TReader::ReadSingle() { return ReadFixedOrInteger<float>(*this, vaSingle); }

double TReader::ReadDouble() { return ReadFixedOrInteger<double>(*this, vaDouble); }

long double TReader::ReadCurrency() {
  if (NextValue() != vaCurrency) return (long double)ReadInt64();
  ReadValue();
  std::int64_t v;
  Read(&v, 8);
  return (long double)v / 10000;
}

TDateTime TReader::ReadDate() { return ReadFixedOrInteger<TDateTime>(*this, vaDate); }

std::string TReader::ReadStr() {
  std::uint8_t n;
  Read(&n, 1);
  std::string s(n, '\0');
  Read(s.data(), n);
  return s;
}

std::string TReader::ReadString() {
  auto longBytes = [this] {
    std::string s(ReadLength(), '\0');
    Read(s.data(), std::int64_t(s.size()));
    return s;
  };
  switch (ReadValue()) {
    case vaString:
      return ReadStr();
    case vaLString:
      return longBytes();
    case vaUTF8String:
      return NarrowCodePoints(DecodeUTF8(longBytes()));
    case vaWString: {
      std::uint32_t units = ReadLength();
      if (std::int64_t(units) * 2 > stream_->Size() - stream_->Position()) RaiseRes<EReadError>(SReadError);
      std::vector<std::uint16_t> text(units);
      Read(text.data(), std::int64_t(units) * 2);
      std::vector<std::uint32_t> points;
      points.reserve(units);
      for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
          u = 0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00);
        points.push_back(u);
      }
      return NarrowCodePoints(points);
    }
    default:
      PropValueError();
  }
}

std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      PropValueError();
  }
}

std::int64_t TReader::ReadSet(PTypeInfo setType) {
  CheckValue(vaSet);
  PTypeInfo element = setType->Data.CompType;
  std::int64_t bits = 0;
  for (;;) {
    std::string name = ReadStr();
    if (name.empty()) break;
    int value = element ? GetEnumValue(element, name) : -1;
    if (value < 0 || value >= 32) PropValueError();
    bits |= std::int64_t(1) << value;
  }
  return bits;
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) {
  if (!readData || !SameText(name, propName_)) return;
  readData(*this);
  propName_.clear();
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&, bool) {
  if (!readData || !SameText(name, propName_)) return;
  CheckValue(vaBinary);
  TMemoryStream data;
  data.SetSize(ReadLength());
  Read(data.Memory(), data.Size());
  readData(data);
  propName_.clear();
}

void TReader::ReadProperty(TPersistent* instance) {
  std::string path = ReadStr();
  try {
    // "Font.Name": walk the class properties to the object that holds the last part.
    TPersistent* target = instance;
    std::size_t start = 0;
    for (std::size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
      std::string part = path.substr(start, dot - start);
      const TPropInfo* p = GetPropInfo(target, part);
      if (!p) PropertyError(part);
      auto* next = p->GetObj && p->PropType && p->PropType->Kind == tkClass ? DynCast<TPersistent>(p->GetObj(target))
                                                                            : nullptr;
      if (!next) PropValueError();
      target = next;
    }
    std::string name = path.substr(start);
    if (const TPropInfo* p = GetPropInfo(target, name)) {
      ReadPropValue(target, p);
      return;
    }
    propName_ = name;
    target->DefineProperties(this);
    if (!propName_.empty()) PropertyError(propName_);
  } catch (Exception& e) {
    // Name the property once, at the innermost level that failed.
    static constexpr std::string_view prefix = "Error reading ";
    if (e.Message().starts_with(prefix)) throw;
    std::string owner = instance->GetNamePath();
    std::string message = std::string(prefix) + (owner.empty() ? "" : owner + ".") + path + ": " + e.Message();
    if (Is<EFilerError>(&e)) {
      e.SetMessage(message);
      throw;
    }
    throw EReadError(message);
  }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* prop) {
  TTypeKind kind = prop->PropType ? prop->PropType->Kind : tkUnknown;
  if (IsOrdinalKind(kind)) return ReadOrdValue(instance, prop);
  switch (kind) {
    case tkFloat:
      return ReadFloatValue(instance, prop);
    case tkString:
    case tkLString:
    case tkWString:
      if (!prop->SetStr) PropValueError();
      return SetStrProp(instance, prop, ReadString());
    case tkClass:
      return ReadClassValue(instance, prop);
    case tkMethod:
      return ReadMethodValue(instance, prop);
    default:
      PropValueError();
  }
}

void TReader::ReadOrdValue(TPersistent* instance, const TPropInfo* prop) {
  if (!prop->SetOrd) PropValueError();
  PTypeInfo type = prop->PropType;
  std::int64_t value;
  switch (type->Kind) {
    case tkEnumeration: {
      value = GetEnumValue(type, ReadIdent());
      if (value < 0) PropValueError();
      break;
    }
    case tkSet:
      value = ReadSet(type);
      break;
    case tkChar:
    case tkWChar:
      value = std::uint8_t(ReadChar());
      break;
    case tkInt64:
      value = ReadInt64();
      break;
    default: {
      if (NextValue() == vaIdent) {
        TIdentToInt identToInt = FindIdentToInt(type);
        if (!identToInt || !identToInt(ReadIdent(), value)) PropValueError();
      } else {
        value = ReadInteger();
      }
      // Unsigned 32-bit values travel as their signed bit pattern.
      if (type->Data.OrdType == otULong) value = std::uint32_t(value);
      if (type->Data.MinValue < type->Data.MaxValue && (value < type->Data.MinValue || value > type->Data.MaxValue))
        PropValueError();
    }
  }
  SetOrdProp(instance, prop, value);
}

void TReader::ReadFloatValue(TPersistent* instance, const TPropInfo* prop) {
  if (!prop->SetFloat) PropValueError();
  long double value = ReadFloat();
  // A value the property's type cannot hold is refused rather than converted.
  long double limit = 0;
  switch (prop->PropType->Data.FloatType) {
    case ftSingle:
      limit = FLT_MAX;
      break;
    case ftDouble:
    case ftComp:
      limit = DBL_MAX;
      break;
    case ftCurr:
      limit = 922337203685477.0L;
      break;
    case ftExtended:
      break;
  }
  if (limit != 0 && std::isfinite(value) && std::fabs(value) > limit) PropValueError();
  SetFloatProp(instance, prop, value);
}

void TReader::ReadClassValue(TPersistent* instance, const TPropInfo* prop) {
  TClass propClass = prop->PropType->Data.ClassType;
  bool isReference = propClass && propClass->InheritsFrom(TComponent::StaticClass());
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      if (!isReference || !prop->SetObj) PropValueError();
      SetObjectProp(instance, prop, nullptr);
      return;
    case vaCollection: {
      ReadValue();
      auto* collection = prop->GetObj ? DynCast<TCollection>(prop->GetObj(instance)) : nullptr;
      if (!collection) PropValueError();
      ReadCollection(collection);
      return;
    }
    default: {
      std::string name = ReadIdent();
      if (!isReference || !prop->SetObj) PropValueError();
      // Resolved once the whole layout is read: it may name a later component.
      fixups_.push_back({instance, prop, name});
    }
  }
}

void TReader::ReadMethodValue(TPersistent* instance, const TPropInfo* prop) {
  if (NextValue() == vaNil) {
    ReadValue();
    SetMethodProp(instance, prop, TMethod{});
    return;
  }
  std::string name = ReadIdent();
  const TMethodInfo* method = root_ ? root_->ClassType()->FindMethod(name) : nullptr;
  if (!method) throw EMethodNotFound(Format("Method %s not found in %s", {name, root_ ? root_->ClassName() : "nil"}));
  // The handler is called through the event's own signature, so it must fit.
  bool fits = method->EventType == prop->PropType ||
              (method->EventType && prop->PropType && std::strcmp(method->EventType->Name, prop->PropType->Name) == 0);
  if (!fits)
    throw EMethodNotFound(Format("Method %s does not fit an event of type %s",
                                 {name, prop->PropType ? prop->PropType->Name : "?"}));
  SetMethodProp(instance, prop, TMethod{method->Code, root_});
}

void TReader::ReadCollection(TCollection* collection) {
  NestingGuard nesting(*this);
  WithinUpdate(*collection, [&] {
    if (!EndOfList()) collection->Clear();
    while (!EndOfList()) {
      TValueType v = NextValue();
      if (v == vaInt8 || v == vaInt16 || v == vaInt32) ReadInteger();  // the item's order; unused
      TCollectionItem* item = collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  });
}

TClass TReader::FindComponentClass(const std::string& className) const {
  TClass found = nullptr;
  // The classes of the root's published fields come first, as the
  // compiler's field class table does.
  for (const TComponent* r : {root_, lookupRoot_}) {
    if (!r || found) continue;
    for (TClass c = r->ClassType(); c && !found; c = c->Parent)
      for (const TFieldInfo& f : c->Fields)
        if (f.FieldClass && SameText(f.FieldClass->Name, className)) {
          found = f.FieldClass;
          break;
        }
  }
  if (!found) found = GetClass(className);
  if (!found) RaiseRes<EClassNotFound>(SClassNotFound, {className});
  return CheckCreatable(found);
}

TComponent* TReader::CreateChild(TClass cls, TFilerFlags flags) {
  TComponent* c = CreateComponent(cls, owner_, [flags](TComponent& blank) {
    if (flags.Contains(ffInline)) blank.IncludeState(csInline);
    blank.IncludeState(csLoading);
  });
  created_.push_back(c);
  return c;
}

void TReader::SetComponentName(TComponent* component, const std::string& name) {
  if (!name.empty() && !IsValidIdent(name)) RaiseRes<EReadError>(SInvalidName, {name});
  TComponent* owner = component->Owner();
  if (owner) {
    TComponent* clash = owner->FindComponent(name);
    if (clash && clash != component) RaiseRes<EReadError>(SDuplicateName, {name});
  }
  try {
    component->SetName(name);
  } catch (EComponentError& e) {
    throw EReadError(e.Message());
  }
}

TReader::Mark TReader::CurrentMark() const { return {created_.size(), fixups_.size(), loaded_ ? loaded_->size() : 0}; }

namespace {

// Freeing one component of a failed read may free others with it: a parent
// takes its child controls along, and an entry marked inherited may have
// moved an earlier control under a later one. The watch takes each freed
// component off the lists it is given, so that none is freed twice, and
// clears it in the list of components being read, whose places stay.
class TReaderFreeWatch : public TComponent {
  DECLARE_CLASS(TReaderFreeWatch, TComponent)
 public:
  void Watch(std::initializer_list<std::vector<TComponent*>*> lists, std::vector<TComponent*>& reading) {
    for (std::vector<TComponent*>* list : lists)
      if (list) {
        lists_.push_back(list);
        WatchAll(*list);
      }
    reading_ = &reading;
    WatchAll(reading);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    for (std::vector<TComponent*>* list : lists_) std::erase(*list, component);
    std::replace(reading_->begin(), reading_->end(), component, static_cast<TComponent*>(nullptr));
  }

 private:
  void WatchAll(const std::vector<TComponent*>& list) {
    for (TComponent* c : list)
      if (c) c->FreeNotification(this);
  }

  std::vector<std::vector<TComponent*>*> lists_;
  std::vector<TComponent*>* reading_ = nullptr;
};

}  // namespace

DEFINE_PLAIN_CLASS(TReaderFreeWatch, "Classes")

void TReader::Rollback(const Mark& mark) {
  if (fixups_.size() > mark.Fixups) fixups_.resize(mark.Fixups);
  if (loaded_ && loaded_->size() > mark.Loaded) loaded_->resize(mark.Loaded);
  if (created_.size() <= mark.Created) return;
  std::vector<TComponent*> doomed(created_.begin() + std::ptrdiff_t(mark.Created), created_.end());
  created_.resize(mark.Created);
  Owned<TReaderFreeWatch> watch(Construct<TReaderFreeWatch>(nullptr));
  watch->Watch({&doomed, &created_, loaded_}, reading_);
  // Later components may be owned by earlier ones: free the latest first.
  while (!doomed.empty()) {
    TComponent* c = doomed.back();
    doomed.pop_back();
    c->Free();
  }
}

TComponent* TReader::ReadComponent(TComponent* component) {
  NestingGuard nesting(*this);
  Mark mark = CurrentMark();
  // A component not created here is not freed on failure, but the failure
  // may free it with a parent created here: its place in reading_ tells.
  const std::size_t readingPlace = reading_.size();
  try {
    TFilerFlags flags;
    int position = 0;
    ReadPrefix(flags, position);
    std::string className = ReadStr();
    std::string name = ReadStr();
    TComponent* existing = component;
    if (!existing && flags.Contains(ffInherited)) {
      existing = owner_ ? owner_->FindComponent(name) : nullptr;
      if (!existing && lookupRoot_) existing = lookupRoot_->FindComponent(name);
      if (!existing) RaiseRes<EReadError>(SAncestorNotFound, {name});
    }
    if (existing) reading_.push_back(existing);
    TComponent* result = existing ? existing : CreateChild(FindComponentClass(className), flags);
    result->IncludeState(csLoading);
    if (!flags.Contains(ffInherited)) SetComponentName(result, name);
    result->IncludeState(csReading);
    result->ReadState(this);
    result->ExcludeState(csReading);
    if (flags.Contains(ffChildPos) && parent_) parent_->SetChildOrder(result, position);
    AddToLoaded(loaded_, result);
    reading_.resize(readingPlace);
    return result;
  } catch (...) {
    Rollback(mark);
    if (reading_.size() > readingPlace && reading_[readingPlace]) reading_[readingPlace]->ExcludeState(csReading);
    reading_.resize(readingPlace);
    throw;
  }
}

void TReader::ReadData(TComponent* instance) {
  TRestore depth(readDataDepth_, readDataDepth_ + 1);
  while (!EndOfList()) ReadProperty(instance);
  ReadListEnd();
  {
    TRestore keepParent(parent_, instance->GetChildParent());
    TRestore keepOwner(owner_, instance->GetChildOwner());
    if (!owner_) owner_ = root_;
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
  }
  if (readDataDepth_ == 1) DoFixupReferences();
}

TComponent* TReader::FindReference(const std::string& name) const {
  TComponent* current = nullptr;
  std::size_t start = 0;
  do {
    std::size_t dot = name.find('.', start);
    std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!current) {
      current = SameText(part, "Owner") || (root_ && SameText(part, root_->Name())) ? root_ : nullptr;
      if (!current && root_) current = root_->FindComponent(part);
    } else {
      current = current->FindComponent(part);
    }
    if (!current) return nullptr;
    start = dot == std::string::npos ? std::string::npos : dot + 1;
  } while (start != std::string::npos);
  return current;
}

// An unresolved reference is an error here: every layout this platform
// reads names only components of its own root.
void TReader::DoFixupReferences() {
  std::vector<Fixup> fixups;
  fixups.swap(fixups_);
  for (const Fixup& f : fixups) {
    TComponent* target = FindReference(f.Name);
    TClass propClass = f.Prop->PropType->Data.ClassType;
    if (!target || (propClass && !target->InheritsFrom(propClass)))
      throw EReadError(Format("Error reading %s.%s: Invalid reference %s",
                              {f.Instance->GetNamePath(), f.Prop->Name, f.Name}));
    SetObjectProp(f.Instance, f.Prop, target);
  }
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  LoadingSession session;
  loaded_ = &session.List();
  Mark mark = CurrentMark();
  TComponent* created = nullptr;
  try {
    ReadSignature();
    TFilerFlags flags;
    int position = 0;
    ReadPrefix(flags, position);
    std::string className = ReadStr();
    std::string name = ReadStr();
    if (!root) {
      root = created = CreateComponent(CheckCreatable(FindClass(className)), nullptr);
    }
    root->IncludeState(csLoading);
    root->IncludeState(csReading);
    if (!root->ComponentState().Contains(csDesigning)) SetComponentName(root, name);
    root_ = lookupRoot_ = owner_ = root;
    AddToLoaded(loaded_, root);
    root->ReadState(this);
    root->ExcludeState(csReading);
  } catch (...) {
    Rollback(mark);
    loaded_ = nullptr;
    if (created) {
      created->Free();
    } else if (root) {
      root->ExcludeState(csReading);
      root->ExcludeState(csLoading);
    }
    throw;
  }
  loaded_ = nullptr;
  created_.clear();
  try {
    session.Notify();
  } catch (...) {
    if (created) created->Free();
    throw;
  }
  return root;
}

// ---------------------------------------------------------------------------
// TWriter

void TWriter::Write(const void* buffer, std::int64_t count) { stream_->WriteBuffer(buffer, count); }

void TWriter::WriteValue(TValueType value) {
  auto b = std::uint8_t(value);
  Write(&b, 1);
}

void TWriter::WriteSignature() { Write(FilerSignature, 4); }

void TWriter::WritePrefix(TFilerFlags flags, int childPos) {
  if (flags.Empty()) return;
  auto prefix = std::uint8_t(0xF0 | flags.Bits());
  Write(&prefix, 1);
  if (flags.Contains(ffChildPos)) WriteInteger(childPos);
}

void TWriter::WriteInteger(std::int64_t value) {
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteValue(vaInt8);
    auto v = std::int8_t(value);
    Write(&v, 1);
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteValue(vaInt16);
    auto v = std::int16_t(value);
    Write(&v, 2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(vaInt32);
    auto v = std::int32_t(value);
    Write(&v, 4);
  } else {
    WriteValue(vaInt64);
    Write(&value, 8);
  }
}

void TWriter::WriteFloat(long double value) {
  WriteValue(vaExtended);
  unsigned char bytes[ExtendedSize];
  std::memcpy(bytes, &value, ExtendedSize);
  Write(bytes, ExtendedSize);
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  Write(&value, 4);
}

void TWriter::WriteDouble(double value) {
  WriteValue(vaDouble);
  Write(&value, 8);
}

void TWriter::WriteCurrency(long double value) {
  long double scaled = std::nearbyint(value * 10000);
  if (!(std::fabs(scaled) < 9.2e18L)) RaiseRes<EWriteError>(SWriteError);
  WriteValue(vaCurrency);
  auto v = std::int64_t(scaled);
  Write(&v, 8);
}

void TWriter::WriteDate(TDateTime value) {
  WriteValue(vaDate);
  Write(&value, 8);
}

void TWriter::WriteStr(std::string_view s) {
  if (s.size() > 255) throw EWriteError(Format("Name too long for a stored layout: %s", {s.substr(0, 64)}));
  auto n = std::uint8_t(s.size());
  Write(&n, 1);
  Write(s.data(), std::int64_t(s.size()));
}

namespace {
void WriteLength(TWriter& w, std::size_t n) {
  if (n > std::size_t(INT32_MAX)) RaiseRes<EWriteError>(SWriteError);
  auto len = std::int32_t(n);
  w.Write(&len, 4);
}
}  // namespace

void TWriter::WriteString(std::string_view value) {
  if (value.size() <= 255) {
    WriteValue(vaString);
    WriteStr(value);
    return;
  }
  WriteValue(vaLString);
  WriteLength(*this, value.size());
  Write(value.data(), std::int64_t(value.size()));
}

void TWriter::WriteWideString(std::string_view value) {
  WriteValue(vaWString);
  WriteLength(*this, value.size());
  std::vector<std::uint16_t> units(value.begin(), value.end());
  for (std::uint16_t& u : units) u &= 0xFF;  // single bytes are their own code points
  Write(units.data(), std::int64_t(units.size() * 2));
}

void TWriter::WriteUTF8String(std::string_view value) {
  std::string utf8 = EncodeUTF8(value);
  WriteValue(vaUTF8String);
  WriteLength(*this, utf8.size());
  Write(utf8.data(), std::int64_t(utf8.size()));
}

void TWriter::WriteIdent(std::string_view ident) {
  if (SameText(ident, "False")) return WriteValue(vaFalse);
  if (SameText(ident, "True")) return WriteValue(vaTrue);
  if (SameText(ident, "Null")) return WriteValue(vaNull);
  if (SameText(ident, "nil")) return WriteValue(vaNil);
  WriteValue(vaIdent);
  WriteStr(ident);
}

void TWriter::WritePropName(std::string_view name) { WriteStr(propPath_ + std::string(name)); }

void TWriter::WriteBinary(const TStreamProc& writeData) {
  TMemoryStream data;
  writeData(data);
  WriteValue(vaBinary);
  WriteLength(*this, std::size_t(data.Size()));
  Write(data.Memory(), data.Size());
}

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& writeData, bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  WriteBinary(writeData);
}

void TWriter::WriteCollection(TCollection* collection) {
  WriteValue(vaCollection);
  auto* ancestor = DynCast<TCollection>(ancestor_);
  TRestore keepPath(propPath_, std::string());
  TRestore keepAncestor(ancestor_);
  for (int i = 0; i < collection->Count(); ++i) {
    ancestor_ = ancestor && i < ancestor->Count() ? ancestor->Items(i) : nullptr;
    WriteListBegin();
    WriteProperties(collection->Items(i));
    WriteListEnd();
  }
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance) {
  for (const TPropInfo* p : GetPropList(instance->ClassType()))
    if (IsStoredProp(instance, p)) WriteProperty(instance, p);
  instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo* prop) {
  if (!prop->PropType) return;
  TPersistent* ancestor = AncestorHas(ancestor_, prop) ? ancestor_ : nullptr;
  TTypeKind kind = prop->PropType->Kind;
  if (kind == tkClass) return WriteObjectProp(instance, prop, ancestor);
  if (!HasSetter(prop)) return;  // a read-only value cannot be read back
  if (IsOrdinalKind(kind)) return WriteOrdProp(instance, prop, ancestor);
  switch (kind) {
    case tkFloat:
      return WriteFloatProp(instance, prop, ancestor);
    case tkString:
    case tkLString:
    case tkWString:
      return WriteStrProp(instance, prop, ancestor);
    case tkMethod:
      return WriteMethodProp(instance, prop, ancestor);
    default:
      return;
  }
}

void TWriter::WriteOrdProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  std::int64_t value = GetOrdProp(instance, prop);
  if (ancestor ? value == GetOrdProp(ancestor, prop) : IsDefaultPropertyValue(instance, prop)) return;
  PTypeInfo type = prop->PropType;
  WritePropName(prop->Name);
  switch (type->Kind) {
    case tkEnumeration:
      return WriteIdent(GetEnumName(type, value));
    case tkSet: {
      WriteValue(vaSet);
      PTypeInfo element = type->Data.CompType;
      // A bit without a name cannot be written (the empty name ends the set).
      for (int i = 0; i < 32 && element; ++i)
        if (value & (std::int64_t(1) << i))
          if (std::string name = GetEnumName(element, i); !name.empty()) WriteStr(name);
      return WriteStr("");
    }
    case tkChar:
    case tkWChar:
      return WriteChar(char(value));
    case tkInt64:
      return WriteInteger(value);
    default: {
      std::string ident;
      TIntToIdent intToIdent = FindIntToIdent(type);
      if (intToIdent && intToIdent(value, ident)) return WriteIdent(ident);
      // Integers are 32-bit in the format; unsigned ones keep their bit pattern.
      return WriteInteger(std::int32_t(std::uint32_t(value)));
    }
  }
}

void TWriter::WriteFloatProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  long double value = GetFloatProp(instance, prop);
  long double defaultValue = ancestor ? GetFloatProp(ancestor, prop) : 0;
  if (value == defaultValue) return;
  WritePropName(prop->Name);
  if (prop->PropType == TypeInfo(TDateTime)) return WriteDate(double(value));
  switch (prop->PropType->Data.FloatType) {
    case ftSingle:
      return WriteSingle(float(value));
    case ftCurr:
      return WriteCurrency(value);
    default:
      return WriteFloat(value);
  }
}

void TWriter::WriteStrProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  std::string value = GetStrProp(instance, prop);
  if (ancestor ? value == GetStrProp(ancestor, prop) : value.empty()) return;
  WritePropName(prop->Name);
  if (prop->PropType->Kind == tkWString) return WriteWideString(value);
  WriteString(value);
}

// An event is written as the name of the lookup root's published method; a
// handler that is no such method (set in code) is not part of the layout.
void TWriter::WriteMethodProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  TMethod value = GetMethodProp(instance, prop);
  TMethod ancestorValue = ancestor ? GetMethodProp(ancestor, prop) : TMethod{};
  if (value.Code == ancestorValue.Code) return;
  if (!value.Assigned()) {
    WritePropName(prop->Name);
    return WriteValue(vaNil);
  }
  const TMethodInfo* method = lookupRoot_ ? lookupRoot_->ClassType()->FindMethodByCode(value.Code) : nullptr;
  if (!method) return;
  WritePropName(prop->Name);
  WriteIdent(method->Name);
}

std::string TWriter::ReferenceName(const TComponent* component, const TComponent* lookupRoot) const {
  if (!component) return {};
  if (component == lookupRoot) return "Owner";
  if (component->Name().empty()) return {};
  if (component->Owner() == lookupRoot) return component->Name();
  if (component->Owner() && !component->Owner()->Name().empty())
    return component->Owner()->Name() + "." + component->Name();
  return component->Name();
}

void TWriter::WriteObjectProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  if (!prop->GetObj) return;
  TObject* value = GetObjectProp(instance, prop);
  TObject* ancestorValue = ancestor ? GetObjectProp(ancestor, prop) : nullptr;
  if (auto* component = DynCast<TComponent>(value); component || !value) {
    if (!prop->SetObj) return;
    std::string name = ReferenceName(component, lookupRoot_);
    std::string ancestorName = ReferenceName(DynCast<TComponent>(ancestorValue), rootAncestor_);
    if (name == ancestorName) return;
    WritePropName(prop->Name);
    return name.empty() ? WriteValue(vaNil) : WriteIdent(name);
  }
  auto* persistent = DynCast<TPersistent>(value);
  if (!persistent) return;
  TRestore keepAncestor(ancestor_, DynCast<TPersistent>(ancestorValue));
  {
    // A sub-object's values are written under dotted names ("Font.Name").
    TRestore keepPath(propPath_, propPath_ + prop->Name + ".");
    WriteProperties(persistent);
  }
  if (auto* collection = DynCast<TCollection>(persistent)) {
    auto* ancestorCollection = DynCast<TCollection>(ancestor_);
    bool differs = true;
    if (ancestorCollection) {
      // Collections are equal when they stream to the same bytes.
      TMemoryStream mine, theirs;
      TWriter a(&mine), b(&theirs);
      a.root_ = a.lookupRoot_ = root_;
      b.root_ = b.lookupRoot_ = rootAncestor_;
      a.WriteCollection(collection);
      b.WriteCollection(ancestorCollection);
      differs = mine.Size() != theirs.Size() || std::memcmp(mine.Memory(), theirs.Memory(), std::size_t(mine.Size())) != 0;
    }
    if (differs) {
      WritePropName(prop->Name);
      ancestor_ = ancestorCollection;
      WriteCollection(collection);
    }
  }
}

TComponent* TWriter::FindAncestor(std::string_view name) const {
  if (!ancestorList_) return nullptr;
  for (TComponent* c : *ancestorList_)
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

void TWriter::WriteComponent(TComponent* component) {
  TRestore keepAncestor(ancestor_);
  TRestore keepRootAncestor(rootAncestor_);
  if (ancestorList_) ancestor_ = FindAncestor(component->Name());
  struct Writing {
    TComponent* component;
    ~Writing() { component->ExcludeState(csWriting); }
  } writing{component};
  component->IncludeState(csWriting);
  component->WriteState(this);
}

void TWriter::WriteData(TComponent* instance) {
  std::int64_t start = stream_->Position();
  bool appending = start == stream_->Size();
  TFilerFlags flags;
  if (instance->ComponentState().Contains(csInline)) {
    if (ancestor_ && instance->ComponentState().Contains(csAncestor) && ancestorList_) flags.Include(ffInherited);
    else flags.Include(ffInline);
  } else if (ancestor_) {
    flags.Include(ffInherited);
  }
  // A component that comes before the ancestor's next child carries its place.
  bool beforeAncestors = ancestorList_ && ancestorPos_ < ancestorList_->size();
  if (beforeAncestors && (!ancestor_ || (*ancestorList_)[ancestorPos_] != ancestor_)) flags.Include(ffChildPos);
  WritePrefix(flags, childPos_);
  WriteStr(instance->ClassName());
  WriteStr(instance->Name());
  std::int64_t propertiesStart = stream_->Position();
  if (beforeAncestors) {
    if (ancestor_) ++ancestorPos_;
    ++childPos_;
  }
  WriteProperties(instance);
  WriteListEnd();

  if (!ignoreChildren_) {
    std::vector<TComponent*> ancestors;
    TRestore keepList(ancestorList_, nullptr);
    TRestore keepPos(ancestorPos_, 0);
    TRestore keepChildPos(childPos_, 0);
    TRestore keepRoot(root_);
    TRestore keepRootAncestor(rootAncestor_);
    if (auto* ancestor = DynCast<TComponent>(ancestor_)) {
      if (ancestor->ComponentState().Contains(csInline)) rootAncestor_ = ancestor;
      ancestor->GetChildren([&ancestors](TComponent* c) { ancestors.push_back(c); }, rootAncestor_);
      ancestorList_ = &ancestors;
    }
    if (instance->ComponentState().Contains(csInline)) root_ = instance;
    instance->GetChildren([this](TComponent* c) { WriteComponent(c); }, root_);
  }
  WriteListEnd();
  // An inherited component that changed nothing is left out.
  if (instance != root_ && flags == TFilerFlags{ffInherited} && stream_->Position() == propertiesStart + 2) {
    stream_->SetPosition(start);
    if (appending) stream_->SetSize(start);
  }
}

void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
  rootAncestor_ = ancestor;
  ancestor_ = ancestor;
  root_ = lookupRoot_ = root;
  WriteSignature();
  WriteComponent(root);
}

// ---------------------------------------------------------------------------
// Reading stored layouts at construction

bool InternalReadComponentRes(const std::string& resName, HMODULE module, TComponent* instance) {
  if (!module || !FindResource(module, resName, TResourceType::RCData)) return false;
  TResourceStream stream(module, resName);
  stream.ReadComponent(instance);
  return true;
}

TComponent* ReadComponentRes(const std::string& resName, TComponent* instance) {
  if (!InternalReadComponentRes(UpperCase(resName), FindClassHInstance(instance->ClassType()), instance))
    RaiseRes<EResNotFound>(SResNotFound, {resName});
  return instance;
}

namespace {
bool ReadClassLayouts(TComponent* instance, TClass cls, TClass rootAncestor) {
  if (!cls || cls == TComponent::StaticClass() || cls == rootAncestor) return false;
  bool read = ReadClassLayouts(instance, cls->Parent, rootAncestor);
  return InternalReadComponentRes(UpperCase(cls->Name), FindClassHInstance(cls), instance) || read;
}
}  // namespace

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  // One session over all the layouts (unless the instance is itself being
  // read), so that Loaded runs after the last of them.
  LoadingSession session;
  bool read = ReadClassLayouts(instance, instance->ClassType(), rootAncestor);
  session.Notify();
  return read;
}

void (*ApplicationHandleException)(TObject* sender) = nullptr;

// ---------------------------------------------------------------------------
// TDataModule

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
