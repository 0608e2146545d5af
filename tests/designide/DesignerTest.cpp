/*
 * Opens a designer directly on a root class and a module kind, without module services or files,
 * and drops components on it. CreateComponent names the component, gives it to the root and marks
 * the design modified; when it refuses, the root and the mark have to be as before.
 */
#include <gtest/gtest.h>

#include "Controls.h"
#include "DMForm.h"
#include "Designer.h"
#include "Forms.h"

namespace {

IPtr<TDesigner> OpenDesigner(TComponentClass ancestor, TClass moduleKind) {
  return TDesigner::Open(ancestor, "TRoot1", "Root1", moduleKind, "Unit1.dfm");
}

TEST(Designer, DropsComponentsTheModuleKindAccepts) {
  IPtr<TDesigner> form = OpenDesigner(TForm::StaticClass(), TCustomModule::StaticClass());
  TComponent* first = form->CreateComponent(TControl::StaticClass());
  TComponent* second = form->CreateComponent(TControl::StaticClass());
  TComponent* plain = form->CreateComponent(TComponent::StaticClass());

  // Numbers are counted for each class separately, from the class name without its T: the second
  // TControl becomes Control2, while the first TComponent starts again at Component1.
  EXPECT_EQ(first->Name(), "Control1");
  EXPECT_EQ(second->Name(), "Control2");
  EXPECT_EQ(plain->Name(), "Component1");
  EXPECT_EQ(static_cast<TControl*>(first)->Parent(), form->GetRoot());
  EXPECT_EQ(plain->Owner(), form->GetRoot());
  EXPECT_TRUE(plain->ComponentState().Contains(csDesigning));
  EXPECT_TRUE(form->IsModified());
}

TEST(Designer, RefusedComponentsLeaveNothingBehind) {
  struct Case {
    TComponentClass root;
    TClass kind;
  } cases[] = {
      {TDataModule::StaticClass(), TDataModuleCustomModule::StaticClass()},  // no controls at all
      {TComponent::StaticClass(), TCustomModule::StaticClass()},             // a control needs a windowed root
  };
  for (const Case& c : cases) {
    IPtr<TDesigner> designer = OpenDesigner(c.root, c.kind);
    EXPECT_THROW(designer->CreateComponent(TControl::StaticClass()), EComponentError) << c.root->Name;
    // A component that was created before the refusal and then forgotten would still be counted
    // here as owned by the root.
    EXPECT_EQ(designer->GetRoot()->ComponentCount(), 0) << c.root->Name;
    EXPECT_FALSE(designer->IsModified()) << c.root->Name;
  }
}

}  // namespace
