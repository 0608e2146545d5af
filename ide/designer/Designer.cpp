#include "Designer.h"

#include <algorithm>

#include "Controls.h"
#include "ObjectText.h"
#include "SysInit.h"

DEFINE_PLAIN_CLASS(TDesigner, "Designer")

namespace {
void MarkDesigning(TComponent& c) { c.SetDesigning(true); }

// The writer names the root's own class; the module declares a new one:
// "object Box1: TBox" becomes "object Box1: TBox1".
std::string WithRootClassName(std::string text, const std::string& rootClassName) {
  const std::size_t lineEnd = std::min(text.find_first_of("\r\n"), text.size());
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 2 > lineEnd) throw EInvalidOperation("The layout has no root object");
  const std::size_t nameStart = colon + 2;  // the writer puts one blank after the colon
  text.replace(nameStart, lineEnd - nameStart, rootClassName);
  return text;
}
}  // namespace

Owned<TComponent> TDesigner::CreateRoot(TComponentClass ancestor) {
  return Owned<TComponent>(::CreateComponent(ancestor, nullptr, [](TComponent& c) {
    c.SetDesignInstance(true);
    c.SetDesigning(true);
  }));
}

IPtr<TDesigner> TDesigner::Open(TComponentClass ancestor, const std::string& rootClassName,
                                const std::string& formName, TClass moduleKind, const std::string& layoutFileName) {
  Owned<TComponent> root = CreateRoot(ancestor);
  root->SetName(formName);
  Owned<TBaseCustomModule> module(static_cast<TBaseCustomModule*>(moduleKind->NewInstance()));

  IPtr<TDesigner> designer(new TDesigner);
  designer->root_ = std::move(root);
  designer->module_ = std::move(module);
  designer->rootClassName_ = rootClassName;
  designer->layoutFileName_ = layoutFileName;
  designer->module_->Init(designer->root_.get(), designer.get());
  return designer;
}

void TDesigner::RecreateRoot() {
  Owned<TComponent> root = CreateRoot(root_->ClassType());
  root->SetName(root_->Name());
  root_ = std::move(root);
  module_->Init(root_.get(), this);
}

void TDesigner::Destroy() {
  module_.reset();
  root_.reset();
  inherited::Destroy();
}

std::string TDesigner::UniqueComponentName(TComponentClass cls) const {
  std::string base = cls->Name;
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  for (int n = 1;; ++n) {
    std::string name = base + IntToStr(n);
    if (!root_->FindComponent(name)) return name;
  }
}

TComponent* TDesigner::CreateComponent(TComponentClass cls) {
  Owned<TComponent> component(::CreateComponent(cls, root_.get(), MarkDesigning));
  module_->ValidateComponent(component.get());
  component->SetName(UniqueComponentName(cls));
  if (auto* control = DynCast<TControl>(component.get()))
    if (auto* parent = DynCast<TWinControl>(root_.get())) control->SetParent(parent);
  Modified();
  return component.release();
}

bool TDesigner::UsesClassesOf(HMODULE package) const {
  auto inPackage = [package](const TObject* o) { return FindHInstance(o->ClassType()) == package; };
  if (inPackage(root_.get()) || inPackage(module_.get())) return true;
  for (int i = 0; i < root_->ComponentCount(); ++i)
    if (inPackage(root_->Components(i))) return true;
  return false;
}

std::string TDesigner::LayoutText() {
  TStringStream binary;
  binary.WriteComponent(root_.get());
  return WithRootClassName(ObjectBinaryToText(binary.DataString()), rootClassName_);
}
