// Classes: lists, strings, collections, streams, class registration,
// persistent objects, components and the binary form streaming that reads
// and writes stored layouts.
#pragma once

#include <array>
#include <cstring>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SysUtils.h"
#include "TypInfo.h"
#include "Windows.h"

class TComponent;
class TCollection;
class TFiler;
class TReader;
class TStream;
class TWriter;

// ---------------------------------------------------------------------------
// Exceptions of the class library's foundation. Their messages come from the
// run-time library's string table (RTLConsts.h).

DECLARE_EXCEPTION(EComponentError, Exception)
DECLARE_EXCEPTION(EListError, Exception)
DECLARE_EXCEPTION(EStringListError, EListError)
DECLARE_EXCEPTION(EResNotFound, Exception)
DECLARE_EXCEPTION(EStreamError, Exception)
DECLARE_EXCEPTION(EFCreateError, EStreamError)
DECLARE_EXCEPTION(EFOpenError, EStreamError)
DECLARE_EXCEPTION(EFilerError, EStreamError)
DECLARE_EXCEPTION(EReadError, EFilerError)
DECLARE_EXCEPTION(EWriteError, EFilerError)
DECLARE_EXCEPTION(EClassNotFound, EFilerError)
DECLARE_EXCEPTION(EMethodNotFound, EFilerError)
DECLARE_EXCEPTION(EInvalidImage, EFilerError)

// ---------------------------------------------------------------------------
// TList: a list of untyped pointers.

class TList : public TObject {
  DECLARE_CLASS(TList, TObject)
 public:
  TList() = default;

  int Add(void* item);                 // returns the new item's index
  void Insert(int index, void* item);  // index 0..Count
  void* Get(int index) const;          // the index errors raise EListError
  void* operator[](int index) const { return Get(index); }
  void Put(int index, void* item);
  void Delete(int index);
  int Remove(const void* item);  // removes the first equal item; its index, or -1
  int IndexOf(const void* item) const;
  int Count() const { return int(items_.size()); }
  void Clear() { items_.clear(); }
  void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }
  std::span<void* const> List() const { return items_; }

 private:
  void CheckIndex(int index) const;
  std::vector<void*> items_;
};

enum TDuplicates : std::uint8_t { dupIgnore, dupAccept, dupError };

// A list behind a lock. LockList takes the lock and hands out the inner
// list; UnlockList releases it. C++ code holds it with TLockedList.
class TThreadList : public TObject {
  DECLARE_CLASS(TThreadList, TObject)
 public:
  TThreadList() = default;

  void Add(void* item);  // ignores an item already there unless Duplicates says otherwise
  void Remove(const void* item);
  void Clear();
  TList* LockList();
  void UnlockList();
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }

 private:
  std::mutex lock_;
  TList list_;
  TDuplicates duplicates_ = dupIgnore;
};

// Holds a TThreadList's lock for its lifetime.
class TLockedList {
 public:
  explicit TLockedList(TThreadList& list) : owner_(list), list_(list.LockList()) {}
  ~TLockedList() { owner_.UnlockList(); }
  TLockedList(const TLockedList&) = delete;
  TLockedList& operator=(const TLockedList&) = delete;
  TList* operator->() const { return list_; }
  TList& operator*() const { return *list_; }

 private:
  TThreadList& owner_;
  TList* list_;
};

// ---------------------------------------------------------------------------
// TPersistent

class TPersistent : public TObject {
  DECLARE_CLASS(TPersistent, TObject)
 public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;

  // Copies `source` into this object; raises EConvertError
  // "Cannot assign a %s to a %s" when neither side knows how.
  virtual void Assign(TPersistent* source);
  virtual std::string GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* dest);
  [[noreturn]] void AssignError(const TPersistent* source) const;
  // Unpublished data a stored layout carries (binary data, lists).
  virtual void DefineProperties(TFiler* filer);
  virtual TPersistent* GetOwner() const { return nullptr; }

  friend class TFiler;
  friend class TReader;
  friend class TWriter;
};

// ---------------------------------------------------------------------------
// TComponent

enum TComponentStateFlag : std::uint8_t {
  csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating, csFixups,
  csFreeNotification, csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateFlag>;
enum TComponentStyleFlag : std::uint8_t { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleFlag>;

enum TOperation : std::uint8_t { opInsert, opRemove };

using TComponentName = std::string;
DECLARE_TYPEINFO(TComponentName)

// The callback through which GetChildren delivers children.
using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
  DECLARE_CLASS(TComponent, TPersistent)
 public:
  TComponent();
  ~TComponent() override;

  // Construction proper: each class overrides it and calls inherited::Create
  // first. Use CreateComponent / Construct<T> to build an instance.
  virtual void Create(TComponent* owner);
  void Destroy() override;
  void BeforeDestruction() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // Raises EComponentError for a name that is not an identifier or that the
  // owner already holds.
  virtual void SetName(const std::string& name);
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t v) { tag_ = v; }

  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int index) const;  // raises EListError outside 0..count-1
  int ComponentIndex() const;               // -1 without an owner
  // Moves this component to `index` in its owner's list, shifting the
  // others; the index is clamped to the list.
  void SetComponentIndex(int index);
  // Ignores case; an owner of more than a few dozen components looks the
  // name up in an index of their names.
  TComponent* FindComponent(std::string_view name) const;
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);
  void DestroyComponents();
  void Destroying();

  TComponentState ComponentState() const { return state_; }
  void SetDesigning(bool on, bool children = true);
  void SetInline(bool on);
  void SetDesignInstance(bool on);
  void SetAncestor(bool on);
  void IncludeState(TComponentStateFlag f) { state_.Include(f); }
  void ExcludeState(TComponentStateFlag f) { state_.Exclude(f); }
  TComponentStyle ComponentStyle() const {
    return subComponent_ ? TComponentStyle{csInheritable, csSubComponent} : TComponentStyle{csInheritable};
  }
  // A sub-component (an edit's own label) is stored as properties of the
  // component whose property holds it, not as a reference.
  void SetSubComponent(bool on) { subComponent_ = on; }

  // Asks that `c` be told (c->Notification(this, opRemove)) when this
  // component goes, and the other way round; within one owner the owner
  // tells them. Only components that took part in a free notification hear
  // of their owner's other components being inserted and removed.
  void FreeNotification(TComponent* c);
  void RemoveFreeNotification(TComponent* c);

  // Streaming hooks (dynamic methods of the platform).
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
  virtual void SetChildOrder(TComponent* child, int order);
  virtual TComponent* GetChildOwner();
  virtual TComponent* GetChildParent();
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* value);
  virtual void ReadState(TReader* reader);
  virtual void WriteState(TWriter* writer);
  // Runs once a component has been read; clears csLoading.
  virtual void Loaded();

  std::string GetNamePath() const override { return name_; }

  // A non-visual component's place in the designer: left in the low 16
  // bits, top in the high 16 bits.
  std::int32_t DesignInfo() const { return designInfo_; }
  void SetDesignInfo(std::int32_t info) { designInfo_ = info; }

 protected:
  // The design position of a non-visual component ("Left", "Top").
  void DefineProperties(TFiler* filer) override;
  virtual void Notification(TComponent* component, TOperation operation);
  virtual void ValidateRename(TComponent* component, std::string_view curName, std::string_view newName);
  virtual void ValidateInsert(TComponent*) {}
  virtual void ValidateContainer(TComponent* component);
  TPersistent* GetOwner() const override { return owner_; }
  // Sets (or clears) the owner's published field named after this component.
  void SetReference(bool enable);

 private:
  void CheckFieldClass(const TComponent* owner, std::string_view name) const;
  bool NameStored() const { return false; }
  void InsertIntoList(TComponent* c);
  void RemoveFromList(TComponent* c);
  // Marks this component and its owners, up the chain, as listening.
  void Listen();
  void ForgetFreeNotification(TComponent* c);  // one side of RemoveFreeNotification
  struct TRarelyUsed;
  TRarelyUsed& Rare();

  TComponent* owner_ = nullptr;
  std::string name_;
  std::int32_t tag_ = 0;
  std::int32_t designInfo_ = 0;
  std::vector<TComponent*> components_;
  // What few components need, made when first needed: those to tell when
  // this one goes and who tell it, and an owner's index of many names.
  std::unique_ptr<TRarelyUsed> rare_;
  TComponentState state_;
  // Set once this component, or one it owns, asked for free notification
  // (either side of it): owners pass the insertion and removal of their
  // components on only to those that listen. It stays set.
  bool listens_ = false;
  bool subComponent_ = false;

  friend class TReader;
  friend class TWriter;
};

using TComponentClass = TClass;

// Creates an instance of `cls` (TComponent or a descendant) owned by
// `owner`: a blank instance from the class record, then `prepare` (a
// designer sets csDesignInstance here), then Create(owner), then
// AfterConstruction. When either throws, Destroy runs on the partly built
// instance, its memory is released and the exception goes on.
TComponent* CreateComponent(TClass cls, TComponent* owner,
                            const std::function<void(TComponent&)>& prepare = {});

template <class T>
T* Construct(TComponent* owner) {
  return static_cast<T*>(CreateComponent(T::StaticClass(), owner));
}

// ---------------------------------------------------------------------------
// TStrings, TStringList

class TStrings : public TPersistent {
  DECLARE_CLASS(TStrings, TPersistent)
 public:
  virtual int Add(const std::string& s) { return AddObject(s, nullptr); }
  virtual int AddObject(const std::string& s, TObject* object);
  void AddStrings(const TStrings* strings);
  void Assign(TPersistent* source) override;
  void BeginUpdate();
  void EndUpdate();
  virtual void Clear() = 0;
  virtual void Delete(int index) = 0;
  virtual void Insert(int index, const std::string& s) = 0;
  void InsertObject(int index, const std::string& s, TObject* object);
  virtual void Exchange(int index1, int index2);
  void Move(int curIndex, int newIndex);
  virtual int IndexOf(std::string_view s) const;  // letter case ignored unless the list says otherwise
  int IndexOfObject(const TObject* object) const;
  bool Equals(const TStrings* other) const;  // same strings in the same order

  int Count() const { return GetCount(); }
  std::string Strings(int index) const { return Get(index); }
  void SetStrings(int index, const std::string& s) { Put(index, s); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* object) { PutObject(index, object); }
  // The lines, each followed by CR LF; setting splits at CR LF, CR or LF.
  std::string Text() const;
  void SetText(std::string_view text);

 protected:
  // Stored layouts carry the lines as the defined property "Strings".
  void DefineProperties(TFiler* filer) override;
  virtual std::string Get(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int) const { return nullptr; }
  virtual void Put(int index, const std::string& s);
  virtual void PutObject(int, TObject*) {}
  virtual void SetUpdateState(bool) {}
  virtual int CompareStrings(std::string_view a, std::string_view b) const;
  int UpdateCount() const { return updateCount_; }
  [[noreturn]] void Error(const TResStringRec& message, int data) const;

 private:
  int updateCount_ = 0;
};

class TStringList : public TStrings {
  DECLARE_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;

  int AddObject(const std::string& s, TObject* object) override;
  void Clear() override;
  void Delete(int index) override;
  void Insert(int index, const std::string& s) override;
  void Exchange(int index1, int index2) override;
  int IndexOf(std::string_view s) const override;
  // Binary search of a sorted list: true when found; `index` is where s is
  // or would be inserted.
  bool Find(std::string_view s, int& index) const;
  virtual void Sort();

  bool Sorted() const { return sorted_; }
  void SetSorted(bool on);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool on);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  std::string Get(int index) const override;
  int GetCount() const override { return int(items_.size()); }
  TObject* GetObject(int index) const override;
  void Put(int index, const std::string& s) override;
  void PutObject(int index, TObject* object) override;
  void SetUpdateState(bool updating) override;
  int CompareStrings(std::string_view a, std::string_view b) const override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct Item {
    std::string Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(int index) const;
  void InsertItem(int index, const std::string& s, TObject* object);

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
};

// ---------------------------------------------------------------------------
// TCollection, TCollectionItem. A stored layout writes a collection as one
// value (vaCollection) holding each item's properties.

class TCollectionItem : public TPersistent {
  DECLARE_CLASS(TCollectionItem, TPersistent)
 public:
  TCollectionItem() = default;
  // Set-up of an item made through its class record: joins `collection`.
  virtual void Create(TCollection* collection);
  void Destroy() override;  // leaves the collection

  TCollection* Collection() const { return collection_; }
  void SetCollection(TCollection* collection);
  int Index() const;
  virtual void SetIndex(int index);
  int ID() const { return id_; }
  virtual std::string DisplayName() const { return ClassName(); }
  std::string GetNamePath() const override;

 protected:
  TPersistent* GetOwner() const override;
  void Changed(bool allItems);

 private:
  TCollection* collection_ = nullptr;
  int id_ = 0;
  friend class TCollection;
};

class TCollection : public TPersistent {
  DECLARE_CLASS(TCollection, TPersistent)
 public:
  TCollection() = default;
  explicit TCollection(TClass itemClass) : itemClass_(itemClass) {}
  ~TCollection() override;  // frees the items

  TCollectionItem* Add();  // a new item of ItemClass at the end
  TCollectionItem* Insert(int index);
  void Assign(TPersistent* source) override;
  void BeginUpdate();
  void EndUpdate();
  void Clear();
  void Delete(int index);
  int Count() const { return int(items_.size()); }
  TCollectionItem* Items(int index) const;  // raises EListError outside 0..Count-1
  TClass ItemClass() const { return itemClass_; }
  TPersistent* Owner() const { return GetOwner(); }
  TCollectionItem* FindItemID(int id) const;
  std::string GetNamePath() const override;

 protected:
  virtual void Update(TCollectionItem*) {}
  void Changed();
  int UpdateCount() const { return updateCount_; }

 private:
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  TClass itemClass_ = nullptr;
  std::vector<TCollectionItem*> items_;
  int nextId_ = 0;
  int updateCount_ = 0;
  friend class TCollectionItem;
};

// A collection that names its owner (a component's Items property).
class TOwnedCollection : public TCollection {
  DECLARE_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection() = default;
  TOwnedCollection(TPersistent* owner, TClass itemClass) : TCollection(itemClass), owner_(owner) {}

 protected:
  TPersistent* GetOwner() const override { return owner_; }

 private:
  TPersistent* owner_ = nullptr;
};

// ---------------------------------------------------------------------------
// Streams

enum TSeekOrigin : std::uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
  DECLARE_CLASS(TStream, TObject)
 public:
  // Read and Write return the number of bytes moved.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  // All or nothing: raise EReadError / EWriteError when short.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies `count` bytes from the source's position; count 0 copies the
  // whole source from its start. Returns the number copied.
  std::int64_t CopyFrom(TStream* source, std::int64_t count);

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t pos) { Seek(pos, soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t) {}  // streams of fixed size ignore it

  // Stored layouts: the binary form (signature TPF0) of a root component.
  TComponent* ReadComponent(TComponent* instance);
  void WriteComponent(TComponent* instance);
  void WriteDescendent(TComponent* instance, TComponent* ancestor);
  // The same behind a resource file entry header (RCDATA, the name in upper case).
  TComponent* ReadComponentRes(TComponent* instance);
  void WriteComponentRes(const std::string& resName, TComponent* instance);
  void ReadResHeader();  // skips the header; raises EInvalidImage when there is none
};

// File open modes; the share modes are accepted and ignored.
constexpr std::uint16_t fmCreate = 0xFF00;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareCompat = 0x0000;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyRead = 0x0030;
constexpr std::uint16_t fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
  DECLARE_CLASS(TFileStream, TStream)
 public:
  // fmCreate creates or truncates the file (EFCreateError); the open modes
  // need an existing file (EFOpenError).
  TFileStream(const std::string& fileName, std::uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;
  const std::string& FileName() const { return fileName_; }

 private:
  int fd_ = -1;
  std::string fileName_;
};

// A stream over a block of memory.
class TCustomMemoryStream : public TStream {
  DECLARE_CLASS(TCustomMemoryStream, TStream)
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return size_; }
  void SaveToStream(TStream* stream);
  void SaveToFile(const std::string& fileName);
  const void* Memory() const { return memory_; }

 protected:
  void SetPointer(const void* memory, std::int64_t size);

 private:
  const void* memory_ = nullptr;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  DECLARE_CLASS(TMemoryStream, TCustomMemoryStream)
 public:
  TMemoryStream() = default;
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  std::int64_t Write(const void* buffer, std::int64_t count) override;
  void SetSize(std::int64_t size) override;
  void Clear();
  void LoadFromStream(TStream* stream);
  void LoadFromFile(const std::string& fileName);
  void* Memory() { return data_.data(); }
  using TCustomMemoryStream::Memory;

 private:
  std::vector<std::uint8_t> data_;
};

// A stream over a string of bytes.
class TStringStream : public TStream {
  DECLARE_CLASS(TStringStream, TStream)
 public:
  TStringStream() = default;
  explicit TStringStream(std::string data) : data_(std::move(data)) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return std::int64_t(data_.size()); }
  void SetSize(std::int64_t size) override;
  std::string ReadString(std::int64_t count);
  void WriteString(std::string_view s);
  const std::string& DataString() const { return data_; }

 private:
  std::string data_;
  std::int64_t position_ = 0;
};

// A read-only stream over a resource of a module; EResNotFound
// "Resource %s not found" when the module has none of that name.
class TResourceStream : public TCustomMemoryStream {
  DECLARE_CLASS(TResourceStream, TCustomMemoryStream)
 public:
  TResourceStream(HMODULE instance, std::string_view resName, TResourceType type = TResourceType::RCData);
  std::int64_t Write(const void* buffer, std::int64_t count) override;  // raises EStreamError
};

// ---------------------------------------------------------------------------
// Class registration: the classes that stored layouts may name.

// Registers the class and its ancestors up to TPersistent; a different class
// of the same name raises EFilerError "A class named %s already exists".
void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
void UnRegisterClasses(std::initializer_list<TClass> classes);
// Drops every registered class whose class record lies in `module`; installed
// as a module-unload hook.
void UnRegisterModuleClasses(HMODULE module);
TClass GetClass(std::string_view name);   // ignores case; null when none
TClass FindClass(std::string_view name);  // EClassNotFound "Class %s not found" when none
// The module whose image holds the class record.
HMODULE FindClassHInstance(TClass cls);

// Palette registration: the IDE installs the hook; without one,
// RegisterComponents raises EComponentError.
using TRegisterComponentsProc = void (*)(const std::string& page, std::span<const TClass> classes);
extern TRegisterComponentsProc RegisterComponentsProc;
void RegisterComponents(const std::string& page, std::span<const TClass> classes);
inline void RegisterComponents(const std::string& page, std::initializer_list<TClass> classes) {
  RegisterComponents(page, std::span<const TClass>(classes.begin(), classes.size()));
}

// ---------------------------------------------------------------------------
// The binary form: TFiler, TReader, TWriter

enum TValueType : std::uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary,
  vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String,
  vaDouble
};

enum TFilerFlag : std::uint8_t { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
using TStreamProc = std::function<void(TStream& stream)>;

class TFiler : public TObject {
  DECLARE_CLASS(TFiler, TObject)
 public:
  explicit TFiler(TStream* stream) : stream_(stream) {}

  // Unpublished data of an object (DefineProperties calls these): the
  // reader calls readData when the layout holds the property, the writer
  // calls writeData when hasData.
  virtual void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                              bool hasData) = 0;
  // The same for raw bytes, handed over as a stream.
  virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                                    const TStreamProc& writeData, bool hasData) = 0;

  TStream* Stream() const { return stream_; }
  TComponent* Root() const { return root_; }
  TComponent* LookupRoot() const { return lookupRoot_; }
  // While writing: the object whose values this object's are compared with.
  TPersistent* Ancestor() const { return ancestor_; }
  void SetAncestor(TPersistent* ancestor) { ancestor_ = ancestor; }
  bool IgnoreChildren() const { return ignoreChildren_; }
  void SetIgnoreChildren(bool on) { ignoreChildren_ = on; }

 protected:
  TStream* stream_;
  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
  TPersistent* ancestor_ = nullptr;
  bool ignoreChildren_ = false;
};

// The reader reads ahead through a buffer of its own; once it goes, the
// stream stands just after what it read.
class TReader : public TFiler {
  DECLARE_CLASS(TReader, TFiler)
 public:
  explicit TReader(TStream* stream) : TFiler(stream) {}
  ~TReader() override;
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;
  // Where in the stream the next value starts.
  std::int64_t Position();

  void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

  // Reads a whole layout into `root` (or into a new instance of the class
  // the layout names, when root is null), binds references, fields and
  // events, then runs Loaded on every component read. On failure every
  // component this read created is freed, the root's own state flags are
  // cleared, and the exception goes on; a root it created is freed too.
  TComponent* ReadRootComponent(TComponent* root);
  // Reads one component (a child) owned by Owner(); a component passed in
  // is read into, otherwise one is created. On failure what this call
  // created is freed.
  TComponent* ReadComponent(TComponent* component);
  // A component's properties and children (TComponent::ReadState).
  void ReadData(TComponent* instance);
  void ReadProperty(TPersistent* instance);
  void ReadCollection(TCollection* collection);
  // Looks every property up by its class alone, without the order earlier
  // instances of the class gave, which the reader otherwise follows: what
  // that shortcut must always agree with.
  void SetPlainPropertyLookup(bool on) { plainPropertyLookup_ = on; }

  // The values of the format; a value of another kind raises EReadError.
  TValueType NextValue() {
    if (bufferPos_ == bufferEnd_) FillBuffer();
    return TValueType(buffer_[bufferPos_]);
  }
  TValueType ReadValue() {
    const TValueType v = NextValue();
    ++bufferPos_;
    return v;
  }
  void CheckValue(TValueType expected);
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadSignature();
  void ReadPrefix(TFilerFlags& flags, int& childPos);
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  std::int32_t ReadInteger();
  std::int64_t ReadInt64();
  bool ReadBoolean();
  char ReadChar();
  long double ReadFloat();  // any of the float kinds, or an integer
  float ReadSingle();
  double ReadDouble();
  long double ReadCurrency();
  TDateTime ReadDate();
  std::string ReadString();  // any of the string kinds, as UTF-8
  std::string ReadIdent();   // an identifier, False, True, nil or Null
  std::string ReadStr();     // a short string (length byte and bytes)
  void Read(void* buffer, std::int64_t count) {
    if (count > 0 && std::uint64_t(count) <= bufferEnd_ - bufferPos_) {
      std::memcpy(buffer, buffer_.data() + bufferPos_, std::size_t(count));
      bufferPos_ += std::size_t(count);
      return;
    }
    ReadAcross(buffer, count);
  }
  // Passes over `count` bytes; EReadError past the end of the stream.
  void Skip(std::int64_t count);

  // Where the components being read go: their owner and the component
  // that is their parent (the controls' ReadState takes its Parent here).
  TComponent* Owner() const { return owner_; }
  void SetOwner(TComponent* owner) { owner_ = owner; }
  TComponent* Parent() const { return parent_; }
  void SetParent(TComponent* parent) { parent_ = parent; }

  // Passes over the next value, whatever its kind (lists, collections and
  // binary data whole); EReadError for a value the format does not know.
  void SkipValue();

  // The hooks through which an IDE reads layouts written elsewhere. Without
  // them a read stays strict.
  // A property the instance lacks, or a value it cannot take: the value is
  // passed over when the handler sets `handled`.
  using TReaderError = std::function<void(TReader& reader, const std::string& message, bool& handled)>;
  // A class the layout names and nothing registers: the handler may name
  // one to create instead. ClassNameRead() gives the name, the component's
  // too, while the hook runs.
  using TFindComponentClassEvent =
      std::function<void(TReader& reader, const std::string& className, TComponentClass& cls)>;
  // Creates the component of `cls` itself when it sets `component`.
  using TCreateComponentEvent = std::function<void(TReader& reader, TComponentClass cls, TComponent*& component)>;
  // An `inherited` entry whose component the ancestor does not hold: the
  // handler may create one (owned by Owner()) to read into.
  using TAncestorNotFoundEvent = std::function<void(TReader& reader, const std::string& componentName,
                                                    TComponentClass cls, TComponent*& component)>;
  TReaderError OnError;
  TFindComponentClassEvent OnFindComponentClass;
  TCreateComponentEvent OnCreateComponent;
  TAncestorNotFoundEvent OnAncestorNotFound;
  // The class and component names of the entry being read.
  const std::string& ClassNameRead() const { return classNameRead_; }
  const std::string& ComponentNameRead() const { return componentNameRead_; }

 private:
  struct Fixup {
    TPersistent* Instance;
    const TPropInfo* Prop;
    std::string Name;
  };
  struct Mark {
    std::size_t Created, Fixups, Loaded;
  };
  class NestingGuard;
  // The properties instances of a class listed, in the order they came: the
  // next instance mostly lists the same ones, or some of them, in that order.
  // A cursor is where one instance's list has got to.
  struct TPropEntry {
    const TPropInfo* Prop;
    std::size_t NameLength;
  };
  using TPropOrder = std::vector<TPropEntry>;
  struct TPropCursor {
    TPropOrder* Order;
    std::size_t Next = 0;
  };
  // Room for a short string, whose length is one byte.
  using TShortText = std::array<char, 255>;

  std::string_view ReadStr(TShortText& into);
  void ReadProperty(TPersistent* instance, TPropCursor* cursor);
  const TPropEntry* TakeExpectedProperty(TPropCursor* cursor);
  const TPropInfo* FindProperty(TPersistent* instance, std::string_view name, TPropCursor* cursor);
  void ReadPropValue(TPersistent* instance, const TPropInfo* prop);
  void ReadOrdValue(TPersistent* instance, const TPropInfo* prop);
  void ReadFloatValue(TPersistent* instance, const TPropInfo* prop);
  void ReadClassValue(TPersistent* instance, const TPropInfo* prop);
  void ReadMethodValue(TPersistent* instance, const TPropInfo* prop);
  std::int64_t ReadSet(PTypeInfo setType);
  std::uint32_t ReadLength();
  TClass FindComponentClass(std::string_view className);
  TComponent* CreateChild(TClass cls, TFilerFlags flags);
  void SetComponentName(TComponent* component, const std::string& name);
  void DoFixupReferences();
  TComponent* FindReference(const std::string& name) const;
  Mark CurrentMark() const;
  void Rollback(const Mark& mark);
  [[noreturn]] void PropValueError() const;
  [[noreturn]] void PropertyError(const std::string& name) const;
  bool Ignored(const std::string& message);
  void SeekValue(std::int64_t position);
  TComponent* InheritedEntry(const std::string& name, std::string_view className);
  std::string classNameRead_, componentNameRead_;

  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  std::string propName_;  // the property DefineProperty is asked for
  std::vector<TComponent*> created_;
  std::vector<TComponent*> reading_;  // found components being read, outermost first
  std::vector<Fixup> fixups_;
  std::vector<TComponent*>* loaded_ = nullptr;
  int readDataDepth_ = 0;
  int nesting_ = 0;
  bool plainPropertyLookup_ = false;
  // A layout names few classes: a short list, whose entries stay put.
  std::deque<std::pair<TClass, TPropOrder>> propOrders_;
  TPropOrder& PropOrderOf(TClass cls);
  TPropCursor* CursorOrNone(TPropCursor& cursor) const { return plainPropertyLookup_ ? nullptr : &cursor; }
  // The classes found for the names a layout gave, with the classes of the
  // roots whose fields were searched: a layout names few classes many times.
  struct ClassHit {
    std::string Name;
    TClass Root, LookupRoot;
    TClass Class;
  };
  std::vector<ClassHit> classHits_;

  // What was read ahead from the stream and not yet consumed: bytes
  // bufferPos_ to bufferEnd_.
  void FillBuffer();
  void ReadAcross(void* buffer, std::int64_t count);  // Read past what is buffered
  std::int64_t Remaining();  // what is left to read, the buffer's bytes included
  static constexpr std::size_t BufferSize = 4096;
  std::array<unsigned char, BufferSize> buffer_;
  std::size_t bufferPos_ = 0, bufferEnd_ = 0;
};

class TWriter : public TFiler {
  DECLARE_CLASS(TWriter, TFiler)
 public:
  explicit TWriter(TStream* stream) : TFiler(stream) {}

  void DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc& writeData,
                      bool hasData) override;
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc& writeData,
                            bool hasData) override;

  // A whole layout: the signature, then the root and its children. With an
  // ancestor only what differs from it is written, and the root's children
  // that the ancestor has are marked inherited.
  void WriteRootComponent(TComponent* root) { WriteDescendent(root, nullptr); }
  void WriteDescendent(TComponent* root, TComponent* ancestor);
  // The ancestor of a component that the ancestor's children do not give
  // one (an inline frame, against its own class's layout); null for none.
  std::function<TComponent*(TWriter& writer, TComponent* component)> OnFindAncestor;
  void WriteComponent(TComponent* component);
  // A component's header, properties and children (TComponent::WriteState).
  void WriteData(TComponent* instance);
  void WriteProperties(TPersistent* instance);
  void WriteProperty(TPersistent* instance, const TPropInfo* prop);
  void WriteCollection(TCollection* collection);

  void WriteValue(TValueType value);
  void WriteSignature();
  void WritePrefix(TFilerFlags flags, int childPos);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteInteger(std::int64_t value);  // the smallest kind that holds it
  void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
  void WriteChar(char value) { WriteString(std::string(1, value)); }
  void WriteFloat(long double value);  // vaExtended
  void WriteSingle(float value);
  void WriteDouble(double value);
  void WriteCurrency(long double value);
  void WriteDate(TDateTime value);
  // UTF-8 text: ASCII as vaString up to 255 bytes, else vaLString; text
  // beyond ASCII as vaWString, so that no reader narrows it.
  void WriteString(std::string_view value);
  void WriteWideString(std::string_view value);  // UTF-8 text as vaWString
  void WriteUTF8String(std::string_view value);
  void WriteIdent(std::string_view ident);  // False, True, nil and Null as their own kinds
  void WriteStr(std::string_view s);        // a short string; longer than 255 raises EWriteError
  void Write(const void* buffer, std::int64_t count);
  TComponent* RootAncestor() const { return rootAncestor_; }

 private:
  void WritePropName(std::string_view name);
  void WriteBinary(const TStreamProc& writeData);
  void WriteOrdProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor);
  void WriteFloatProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor);
  void WriteStrProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor);
  void WriteMethodProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor);
  void WriteObjectProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor);
  std::string ReferenceName(const TComponent* component, const TComponent* lookupRoot) const;
  TComponent* FindAncestor(std::string_view name) const;

  std::string propPath_;
  TComponent* rootAncestor_ = nullptr;
  const std::vector<TComponent*>* ancestorList_ = nullptr;
  std::size_t ancestorPos_ = 0;
  int childPos_ = 0;
};

// ---------------------------------------------------------------------------
// Actions: a command that menu items and controls share

// A key with its shift keys: the key's code in the low byte, and scShift,
// scCtrl, scAlt; 0 for none.
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

class TBasicAction;

// What a client of an action (a menu item, a button) keeps: it registers
// with the action, and is told when the action changes and when it goes.
class TBasicActionLink {
 public:
  TBasicActionLink() = default;
  virtual ~TBasicActionLink();
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return action_; }
  void SetAction(TBasicAction* action);
  // Runs the action for `target`; false when there is none to run.
  bool Execute(TComponent* target);
  // The action's properties changed (or the link was made): the client
  // takes them.
  virtual void ActionChanged() = 0;

 private:
  friend class TBasicAction;
  TBasicAction* action_ = nullptr;
};

class TBasicAction : public TComponent {
  DECLARE_CLASS(TBasicAction, TComponent)
 public:
  void Destroy() override;
  // Raises OnExecute; false when it is not assigned.
  virtual bool Execute();
  // Raises OnUpdate; false when it is not assigned.
  virtual bool Update();
  // The client that ran the action last.
  TComponent* ActionComponent() const { return actionComponent_; }
  void SetActionComponent(TComponent* v) { actionComponent_ = v; }
  int ClientCount() const { return int(clients_.size()); }

  TNotifyEvent OnExecute, OnUpdate;

 protected:
  // Tells every client that a property changed.
  void Change();

 private:
  friend class TBasicActionLink;
  std::vector<TBasicActionLink*> clients_;
  TComponent* actionComponent_ = nullptr;
};
extern const TTypeInfo TBasicAction_ClassTypeInfo;

// ---------------------------------------------------------------------------
// Reading stored layouts at construction

// Reads into `instance` the stored layout of every class from its actual
// class up to, not including, rootAncestor (never TComponent's), base-most
// first, each from the module that declares the class; Loaded runs once on
// every component after the last one. False when none had a layout.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);
// Reads the RCDATA resource resName of `module` into instance; false when
// the module has no such resource.
bool InternalReadComponentRes(const std::string& resName, HMODULE module, TComponent* instance);
// What the reader of each stored layout read at construction is given
// before it reads, with the layout's stream (at its start): an IDE that
// builds a class as an application would, yet keeps what no loaded package
// makes, sets the reader's hooks here. Empty, as it is unless a scope set
// it: the read stays strict. One thread's, as reading layouts is.
using TStoredLayoutReaderSetup = std::function<void(TReader& reader, TStream& layout)>;
class TStoredLayoutReaderScope {
 public:
  explicit TStoredLayoutReaderScope(TStoredLayoutReaderSetup setup);
  ~TStoredLayoutReaderScope();
  TStoredLayoutReaderScope(const TStoredLayoutReaderScope&) = delete;
  TStoredLayoutReaderScope& operator=(const TStoredLayoutReaderScope&) = delete;

 private:
  TStoredLayoutReaderSetup previous_;
};
// The same from the module of the instance's class; EResNotFound when missing.
TComponent* ReadComponentRes(const std::string& resName, TComponent* instance);

// The application's exception handler (the class library's Application sets
// it); called inside a catch block, it reports the exception in flight.
// Null: events' exceptions go on to the caller.
extern void (*ApplicationHandleException)(TObject* sender);

// ---------------------------------------------------------------------------
// TDataModule

class TDataModule : public TComponent {
  DECLARE_CLASS(TDataModule, TComponent)
 public:
  TDataModule() = default;
  // A descendant reads its stored layout (EResNotFound when it has none),
  // unless it is being designed.
  void Create(TComponent* owner) override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Destroy() override;
  // Its own layout holds the owned components that have no parent.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  bool OldCreateOrder = false;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  // Where the designer shows the module.
  std::int32_t DesignWidth = 0;
  std::int32_t DesignHeight = 0;
  std::int32_t HorizontalOffset = 0;
  std::int32_t VerticalOffset = 0;

 protected:
  void DefineProperties(TFiler* filer) override;
  virtual void DoCreate();
  virtual void DoDestroy();
};
