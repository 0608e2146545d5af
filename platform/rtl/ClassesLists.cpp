// Classes: pointer lists, the locked list, string lists and collections.
#include "Classes.h"

#include <algorithm>

#include "ClassesInternal.h"
#include "RTLConsts.h"

using namespace classes_internal;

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

// An index equal to Count() is accepted here, unlike in CheckIndex, and appends; an empty list
// therefore takes only 0.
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

// Takes out the first occurrence only and returns the index it had, or -1 with the list unchanged
// when the pointer is not there. The item itself is not freed.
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

// newIndex is the place the item has afterwards, since it is inserted after the erase has closed
// the gap. Move(0, 2) on A B C D leaves B C D after the erase and B C A D after the insert. Both
// indexes are checked before the list is touched.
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
  // One TLockedList spans both the duplicate search and the append, so that no other thread can
  // add the same item between them.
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

// Returns with the lock still held. The caller must pair this with UnlockList on every path, and
// must not use the pointer after that.
TList* TThreadList::LockList() {
  lock_.lock();
  return &list_;
}

void TThreadList::UnlockList() { lock_.unlock(); }

// ---------------------------------------------------------------------------
// TStrings

DEFINE_PLAIN_CLASS(TStrings, "Classes")

int TStrings::AddObject(const std::string& s, TObject* object) {
  int index = Count();
  InsertObject(index, s, object);
  return index;
}

// The index is used twice, so Insert must have put the string exactly there. A list whose Insert
// raises, such as a sorted TStringList, never gets as far as PutObject.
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
  // Without this test, assigning a list to itself would clear it before copying.
  if (strings == this) return;
  WithinUpdate(*this, [&] {
    Clear();
    AddStrings(strings);
  });
}

void TStrings::BeginUpdate() {
  if (updateCount_++ == 0) SetUpdateState(true);
}

// The count is back at zero before SetUpdateState runs, so that TStringList::Changed lets its
// event through. Nested pairs only count: Assign holds one level while AddStrings opens and closes
// a second, and the single notice comes when Assign ends.
void TStrings::EndUpdate() {
  if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::Put(int index, const std::string& s) {
  // The object has to be fetched before Delete drops the entry, as it is attached again to the new
  // text.
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

void TStrings::Exchange(int index1, int index2) {
  // Both strings and both objects are copied out first, because the first Put already overwrites
  // one side.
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

// Compares text exactly, letter case included, whatever CompareStrings does, and leaves the
// attached objects out. DefineProperties relies on this: a change of case alone counts as a
// difference from the ancestor.
bool TStrings::Equals(const TStrings* other) const {
  if (!other || other->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other->Get(i)) return false;
  return true;
}

// Every string gets a line break, the last one too, so a list holding one empty string gives
// "\r\n" and differs from an empty list, which gives "".
std::string TStrings::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

// Takes CR, LF and CR LF as one break each. "a\r\nb" yields a and b; "a\n\nb" yields a, an empty
// string and b. A break at the very end adds no empty string, which makes this the counterpart of
// Text for strings that hold no breaks themselves.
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
  // With an ancestor list, the strings are stored only where they differ from it, even when this
  // list is empty; without one, only when there are any.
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
  // Find leaves the sorted insertion place in index, while an unsorted list keeps Count() and
  // appends. With dupIgnore the index of the string already present is returned, and the object
  // passed in is not stored.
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

// The shared end of AddObject and Insert. It checks neither order nor index, so callers must have
// settled both.
void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
  Changing();
  items_.insert(items_.begin() + index, Item{s, object});
  Changed();
}

void TStringList::Put(int index, const std::string& s) {
  // New text could break the order Find searches by. PutObject has no such test, since objects
  // play no part in the order.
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

// Swaps in place, with one Changing and Changed pair instead of the several that the inherited
// version would cause.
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

// Binary search, meaningful only while the items are ordered by CompareStrings. On a miss, index
// is where s belongs.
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
        // Where duplicates are refused, any match will do, and lo = mid ends the loop at once.
        // With dupAccept the search goes on to the left: for b in a, b, b, c it hits index 1,
        // rejects index 0 and returns 1, the first of the equals.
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
  // The stable sort keeps strings that compare equal in their former order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.Text, b.Text) < 0; });
  Changed();
}

void TStringList::SetSorted(bool on) {
  if (on == sorted_) return;
  // The items are put in order before sorted_ is set, so that Find is not used on an unordered
  // list. Duplicates already present stay.
  if (on) Sort();
  sorted_ = on;
}

void TStringList::SetCaseSensitive(bool on) {
  if (on == caseSensitive_) return;
  caseSensitive_ = on;
  // The order depends on the comparison just switched; without sorting again, the binary search
  // would miss strings that are there.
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
  // Leaving the collection is part of destruction. Freeing an item is therefore enough to remove
  // it, and the loops that free items_.back() until the list is empty depend on this to end.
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

// An index out of range is clamped: in a collection of three, 99 becomes 2 and -5 becomes 0. An
// item without a collection is left alone.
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
  // Checked before anything is changed, so a refused item is not half attached.
  if (itemClass_ && !item->InheritsFrom(itemClass_)) RaiseInvalidCast();
  items_.push_back(item);
  item->collection_ = this;
  // Ids count up and are not given out again by this collection, so FindItemID still finds an item
  // after others have moved or gone. An item that leaves and comes back gets a new id.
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
  // Create may raise after the item has joined the list, for instance from Update; Free then takes
  // it out again.
  try {
    item->Create(this);
  } catch (...) {
    item->Free();
    throw;
  }
  return item;
}

// The item is appended and then moved, so outside BeginUpdate and EndUpdate this may call Update
// twice.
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
    // The copies are made as this collection's own item class, and each then takes over the source
    // item's values.
    for (TCollectionItem* item : other->items_) Add()->Assign(item);
  });
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate() {
  // Closing the outermost level calls Update(nullptr) whether or not anything was changed in
  // between.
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

// Gives a path such as Owner.Items, by looking for the owner's property whose getter returns this
// very collection. Without an owner, an owner path or such a property, the class name stands in.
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
