#include "Designer.h"

#include <algorithm>

#include "Controls.h"
#include "Forms.h"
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

Owned<TComponent> TDesigner::CreateRoot(TComponentClass ancestor, const std::string& name) {
  Owned<TComponent> root(::CreateComponent(ancestor, nullptr, [](TComponent& c) {
    c.SetDesignInstance(true);
    c.SetDesigning(true);
  }));
  root->SetName(name);
  // A form named anew shows its name in its caption bar, as long as its
  // layout gives it no caption of its own.
  if (auto* form = DynCast<TCustomForm>(root.get()); form && form->Caption().empty()) form->SetCaption(name);
  return root;
}

IPtr<TDesigner> TDesigner::Open(TComponentClass ancestor, const std::string& rootClassName,
                                const std::string& formName, TClass moduleKind, const std::string& layoutFileName) {
  Owned<TComponent> root = CreateRoot(ancestor, formName);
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
  Owned<TComponent> root = CreateRoot(root_->ClassType(), root_->Name());
  root_ = std::move(root);
  module_->Init(root_.get(), this);
}

void TDesigner::Destroy() {
  module_.reset();
  root_.reset();
  inherited::Destroy();
}

std::string ClassNameWithoutT(const std::string& className) {
  return className.size() > 1 && (className[0] == 'T' || className[0] == 't') ? className.substr(1) : className;
}

std::string TDesigner::UniqueComponentName(TComponentClass cls) const {
  const std::string base = ClassNameWithoutT(cls->Name);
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

std::string TDesigner::LayoutText(TComponent* ancestor, const decltype(TWriter::OnFindAncestor)& findAncestor) {
  TStringStream binary;
  {
    TWriter writer(&binary);
    writer.OnFindAncestor = findAncestor;
    writer.WriteDescendent(root_.get(), ancestor);
  }
  return WithRootClassName(ObjectBinaryToText(binary.DataString()), rootClassName_);
}
