// Designer: one opened form designer — the design root, the designer module
// kind that edits it, and its layout in text form.
#pragma once

#include <string>

#include "ToolsAPI.h"

// A class name without its T ("Button" for TButton).
std::string ClassNameWithoutT(const std::string& className);

class TDesigner : public TInterfacedObject, public IDesigner, public IOTAFormEditor {
  DECLARE_CLASS(TDesigner, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  TDesigner() = default;

  // Creates `ancestor` as the design root (design instance, designing),
  // names it `formName` and binds a designer module of `moduleKind` to it.
  // `rootClassName` is the class the module declares ("TBox1").
  static IPtr<TDesigner> Open(TComponentClass ancestor, const std::string& rootClassName,
                              const std::string& formName, TClass moduleKind, const std::string& layoutFileName);
  void Destroy() override;

  // The root written with the platform's writer, in text form, under the
  // class name the module declares ("object Box1: TBox1"). Given the
  // ancestor's own instance, only what differs from it is written
  // ("inherited Form2: TForm2");
  // `findAncestor` gives what a component the ancestor lacks is written
  // against (an inline frame, its frame's own layout).
  std::string LayoutText(TComponent* ancestor = nullptr, const decltype(TWriter::OnFindAncestor)& findAncestor = {});
  // A new root as the design root was made (its class, its name): what an
  // ancestor's layouts are read into, for the root to be compared with.
  Owned<TComponent> NewRoot() const { return CreateRoot(root_->ClassType(), root_->Name()); }
  // True when the root, a component on it or the designer module has its
  // class in `package`.
  bool UsesClassesOf(HMODULE package) const;
  // Frees the design root with everything on it and creates the ancestor
  // again, under the same name and designer module (what an undo rebuilds).
  void RecreateRoot();
  // The class name without its T and the first number no component of the
  // root has ("Button1", "Button2").
  std::string UniqueComponentName(TComponentClass cls) const;

  // IDesigner
  TComponent* GetRoot() override { return root_.get(); }
  std::string GetRootClassName() override { return rootClassName_; }
  TBaseCustomModule* GetCustomModule() override { return module_.get(); }
  TComponent* CreateComponent(TComponentClass cls) override;
  void Modified() override { modified_ = true; }
  bool IsModified() override { return modified_; }

  // IOTAFormEditor
  std::string GetFileName() override { return layoutFileName_; }
  TComponent* GetRootComponent() override { return root_.get(); }
  IPtr<IDesigner> GetFormDesigner() override { return IPtr<IDesigner>(this); }

 private:
  static Owned<TComponent> CreateRoot(TComponentClass ancestor, const std::string& name);

  Owned<TComponent> root_;
  Owned<TBaseCustomModule> module_;
  std::string rootClassName_;
  std::string layoutFileName_;
  bool modified_ = false;
};
