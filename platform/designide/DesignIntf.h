// DesignIntf: what the form designer is told about component classes, and
// the designer's side that designer modules talk to.
//
// A package announces "components of this class (and its descendants) are
// edited by a designer module of that class"; the IDE asks, for the class of
// a module it opens, which designer module kind edits it.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"

class TBaseCustomModule;

// The designer of one module, as a designer module sees it.
struct IDesigner : IInterface {
  DECLARE_IID("{6D873C5E-DC61-4ABA-9522-848A283491B3}")  // this library's own identifier
  virtual TComponent* GetRoot() = 0;
  // The class name the module declares for its root (the root itself is an
  // instance of the ancestor: TBox1 is designed on a TBox).
  virtual std::string GetRootClassName() = 0;
  virtual TBaseCustomModule* GetCustomModule() = 0;
  // Drops a new component of `cls` on the root, as the palette does; the
  // designer module may refuse it (ValidateComponent).
  virtual TComponent* CreateComponent(TComponentClass cls) = 0;
  virtual void Modified() = 0;
  virtual bool IsModified() = 0;
};

// ---------------------------------------------------------------------------
// Designer module kinds

enum TCustomModuleAttribute : std::uint8_t {
  cmaVirtualSize  // the root is shown at its own size inside a design surface, not as a window of its own
};
using TCustomModuleAttributes = TSet<TCustomModuleAttribute>;

// The base of every designer module kind. The IDE creates one per opened
// module (blank, through the class record) and binds it with Init.
class TBaseCustomModule : public TObject {
  DECLARE_CLASS(TBaseCustomModule, TObject)
 public:
  virtual void Init(TComponent* root, IDesigner* designer);
  TComponent* Root() const { return root_; }
  IDesigner* Designer() const { return designer_; }

  // Raises when `component` may not be placed in this kind of module.
  virtual void ValidateComponent(TComponent* component);
  virtual TCustomModuleAttributes GetAttributes();

 private:
  TComponent* root_ = nullptr;
  IDesigner* designer_ = nullptr;  // the designer owns the module
};

// ---------------------------------------------------------------------------
// Announcements

struct TCustomModuleAnnouncement {
  TClass ComponentBaseClass;
  TClass CustomModuleClass;
};

// Appends an announcement. Raises EInvalidArgument unless the first class
// descends from TComponent and the second from TBaseCustomModule.
void RegisterCustomModule(TComponentClass componentBaseClass, TClass customModuleClass);

// Every announcement still held, in the order made.
std::vector<TCustomModuleAnnouncement> CustomModuleAnnouncements();

// The designer module kind announced for `componentClass` or its nearest
// announced ancestor (of several announcements for one class the latest
// counts); null when none is announced.
TClass FindCustomModuleClass(TClass componentClass);

// The IDE drops the announcements whose component class or designer module
// class lies in `module` before unloading it; the packages themselves
// withdraw nothing.
void ForgetModuleAnnouncements(HMODULE module);
