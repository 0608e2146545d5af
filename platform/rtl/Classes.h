// Classes: persistent objects and components (ownership, names, state and
// the hooks that the form streaming calls).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "SysUtils.h"
#include "TypInfo.h"

class TComponent;
class TFiler;
class TReader;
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

enum TOperation : std::uint8_t { opInsert, opRemove };

using TComponentName = std::string;
DECLARE_TYPEINFO(TComponentName)

// The callback through which GetChildren delivers children.
using TGetChildProc = std::function<void(TComponent* child)>;

class TComponent : public TPersistent {
  DECLARE_CLASS(TComponent, TPersistent)
 public:
  TComponent() = default;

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
  TComponent* FindComponent(std::string_view name) const;  // ignores case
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

 protected:
  virtual void Notification(TComponent* component, TOperation operation);
  virtual void ValidateRename(TComponent* component, std::string_view curName, std::string_view newName);
  virtual void ValidateInsert(TComponent*) {}
  virtual void ValidateContainer(TComponent* component);
  TPersistent* GetOwner() const override { return owner_; }
  void SetReference(bool enable);

 private:
  void InsertIntoList(TComponent* c);
  void RemoveFromList(TComponent* c);
  void RemoveNotification(TComponent* c);

  TComponent* owner_ = nullptr;
  std::string name_;
  std::int32_t tag_ = 0;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  TComponentState state_;

  friend class TReader;
  friend class TWriter;
};

using TComponentClass = TClass;

// Creates an instance of `cls` (TComponent or a descendant) owned by
// `owner`: a blank instance from the class record, then `prepare` (a
// designer sets csDesignInstance here), then Create(owner), then
// AfterConstruction. When Create throws, Destroy runs on the partly built
// instance, its memory is released and the exception goes on.
TComponent* CreateComponent(TClass cls, TComponent* owner,
                            const std::function<void(TComponent&)>& prepare = {});

template <class T>
T* Construct(TComponent* owner) {
  return static_cast<T*>(CreateComponent(T::StaticClass(), owner));
}
