/*
 * Registers container classes and checks what the designer is told about them.
 * RegisterCustomContainer adds a class to the registry and, where the class calls for it, leads to
 * an announcement that pairs it with the module class that edits it. The choice depends on the
 * base the class descends from, and on its name where it equals that of its base. Announcements
 * pile up, so tests note the count before a call and look at what came after. The expected
 * registry size of 6 is that of the base entries alone.
 */
#include "DMForm.h"
#include "DesignEditors.h"
#include "ExtCtrls.h"
#include "Qzregprc.h"
#include "StdCtrls.h"
#include "Support.h"
#include "WCtlForm.h"

// Descendants that bear the name of another base class: each name exclusion
// belongs to its own base.
namespace formnamedframe {
// A form by descent that carries the name of the frame base. It must still be announced as a form,
// since that name is excluded for frames only.
class TFrame : public ::TForm {
  DECLARE_CLASS(TFrame, ::TForm)
};
DEFINE_PLAIN_CLASS(TFrame, "CrossNames")
}  // namespace formnamedframe
namespace boxnamedform {
// A box by descent. The name TForm would keep a form from being announced, but boxes have no name
// exclusion.
class TForm : public ::TBox {
  DECLARE_CLASS(TForm, ::TBox)
};
DEFINE_PLAIN_CLASS(TForm, "CrossNames")
}  // namespace boxnamedform
namespace datamodulenamedform {
// A data module by descent, so the name it would have to share to go unannounced is TDataModule,
// not TForm.
class TForm : public ::TDataModule {
  DECLARE_CLASS(TForm, ::TDataModule)
};
DEFINE_PLAIN_CLASS(TForm, "CrossNames")
}  // namespace datamodulenamedform
namespace panelnamedform {
// A panel descends from none of the container bases, and bearing the name of one does not get it
// accepted.
class TForm : public ::TPanel {
  DECLARE_CLASS(TForm, ::TPanel)
};
DEFINE_PLAIN_CLASS(TForm, "CrossNames")
}  // namespace panelnamedform

namespace {

using DesignerRegistration = RuntimePackageTest;

TEST_F(DesignerRegistration, EachContainerClassIsAnnouncedWithTheModuleKindThatEditsIt) {
  const TClass formModule = TCustomModule::StaticClass();
  const TClass dataModule = TDataModuleCustomModule::StaticClass();
  const TClass winControlModule = TWinControlCustomModule::StaticClass();
  struct Case {
    TClass Class;
    TClass Module;  // null: accepted, not announced
  };
  // The module follows from the ancestor: forms, data modules, and one common kind for frames and
  // boxes. The names tform, TDATAMODULE and Tframe differ from their bases in case alone and count
  // as equal, so they are not announced.
  const Case cases[] = {
      {TLocalForm::StaticClass(), formModule},
      {TLocalDataModule::StaticClass(), dataModule},
      {TLocalFrame::StaticClass(), winControlModule},
      {TLocalBox::StaticClass(), winControlModule},
      {TLocalGroupBox::StaticClass(), winControlModule},
      {TLocalScrollBox::StaticClass(), winControlModule},
      {TForm::StaticClass(), nullptr},
      {TDataModule::StaticClass(), nullptr},
      {TFrame::StaticClass(), nullptr},
      {TBox::StaticClass(), winControlModule},
      // A descendant bearing its base's own name passes for the base; the
      // boxes have no such exclusion.
      {tform::StaticClass(), nullptr},
      {TDATAMODULE::StaticClass(), nullptr},
      {Tframe::StaticClass(), nullptr},
      {tbox::StaticClass(), winControlModule},
      {formnamedframe::TFrame::StaticClass(), formModule},
      {boxnamedform::TForm::StaticClass(), winControlModule},
      {datamodulenamedform::TForm::StaticClass(), dataModule},
  };
  for (const Case& c : cases) {
    const std::size_t before = CustomModuleAnnouncements().size();
    // Also the index at which the new class must appear, as entries are appended at the end.
    const int count = GetCustomContainerClassListCount();
    RegisterCustomContainer(c.Class);
    const std::vector<TCustomModuleAnnouncement> made = AnnouncementsSince(before);
    if (c.Module) {
      // Exactly one announcement is required before made[0] is read.
      ASSERT_EQ(made.size(), 1u) << c.Class->Name;
      EXPECT_EQ(made[0].ComponentBaseClass, c.Class) << c.Class->Name;
      EXPECT_EQ(made[0].CustomModuleClass, c.Module) << c.Class->Name;
    } else {
      // Leaving the class unannounced is no refusal: the checks below still expect it in the
      // registry.
      EXPECT_TRUE(made.empty()) << c.Class->Name;
    }
    EXPECT_EQ(GetCustomContainerClassListCount(), count + 1) << c.Class->Name;
    EXPECT_EQ(GetCustomContainerClass(count), c.Class) << c.Class->Name;
  }
}

TEST_F(DesignerRegistration, AClassOfNoBaseContainerIsRefusedAndNotAnnounced) {
  for (TClass cls : {TPanel::StaticClass(), TGroupBox::StaticClass(), TScrollBox::StaticClass(),
                     TButton::StaticClass(), TComponent::StaticClass(), panelnamedform::TForm::StaticClass()}) {
    const std::size_t before = CustomModuleAnnouncements().size();
    try {
      RegisterCustomContainer(cls);
      ADD_FAILURE() << cls->Name << " was registered";
    } catch (const EComponentError& e) {
      // The text uses the plain class name, so the panel descendant is reported as TForm, without
      // its namespace.
      EXPECT_EQ(e.Message(), std::string("Cannot register descendant for unknown container class:") + cls->Name + ".");
    }
    // A refused class must leave the registry as it was, with its six base entries, and must not
    // reach the designer.
    EXPECT_EQ(GetCustomContainerClassListCount(), 6) << cls->Name;
    EXPECT_TRUE(AnnouncementsSince(before).empty()) << cls->Name;
  }
}

TEST_F(DesignerRegistration, ACallOfTheRoutineItselfAnnouncesWithoutRegistering) {
  const std::size_t before = CustomModuleAnnouncements().size();
  // Goes past RegisterCustomContainer and calls the designer's routine directly. The module class
  // can then be found for the frame, while the registry gains no entry; adding one is the work of
  // RegisterCustomContainer.
  RegisterCustomContainerProcImpl(TLocalFrame::StaticClass());
  ASSERT_EQ(AnnouncementsSince(before).size(), 1u);
  EXPECT_EQ(FindCustomModuleClass(TLocalFrame::StaticClass()), TWinControlCustomModule::StaticClass());
  EXPECT_EQ(GetCustomContainerClassListCount(), 6);
}

}  // namespace
