/*
 * Loads and drops the fixture packages, reads the registry and announcement lists into vectors,
 * and watches two global hooks for as long as an object lives. DesignerStandIn takes over
 * RegisterCustomContainerProc and ExceptionLog takes over Application->OnException. Both hooks are
 * single slots, so observers of one kind must not overlap.
 */
#include "Support.h"

std::string RuntimePackagePath() { return KALBRIN_RUNTIME_PACKAGE; }
std::string DesignedPackagePath() { return KALBRIN_DESIGNED_PACKAGE; }
std::string ExtraPackagePath() { return KALBRIN_EXTRA_PACKAGE; }
std::string DependentPackagePath() { return KALBRIN_DEPENDENT_PACKAGE; }

// A missing class is reported with EXPECT, not ASSERT, so the test runs on and the caller receives
// the null.
TClass FixtureClass(const char* name) {
  TClass cls = GetClass(name);
  EXPECT_NE(cls, nullptr) << name << " is not registered: is its package loaded?";
  return cls;
}

void RuntimePackageTest::SetUp() { runtime_ = std::make_unique<PackageLoad>(RuntimePackagePath()); }

void RuntimePackageTest::TearDown() { runtime_.reset(); }

void DesignedPackageTest::SetUpTestSuite() { designed_ = std::make_unique<PackageLoad>(DesignedPackagePath()); }

void DesignedPackageTest::TearDownTestSuite() { designed_.reset(); }

std::vector<TClass> BaseClasses() {
  return {TForm::StaticClass(), TDataModule::StaticClass(), TFrame::StaticClass(),
          TBox::StaticClass(),  TControlGroupBox::StaticClass(), TControlScrollBox::StaticClass()};
}

std::vector<TClass> RegisteredClasses() {
  std::vector<TClass> classes;
  for (int i = 0; i < GetCustomContainerClassListCount(); ++i) classes.push_back(GetCustomContainerClass(i));
  return classes;
}

// The start is clamped to the list's size: with before = 5 and three announcements left, the range
// begins at 3 and the result is empty instead of starting past the end.
std::vector<TCustomModuleAnnouncement> AnnouncementsSince(std::size_t before) {
  std::vector<TCustomModuleAnnouncement> all = CustomModuleAnnouncements();
  return {all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end()};
}

std::vector<std::string> ComponentNames(const TComponent* owner) {
  std::vector<std::string> names;
  for (int i = 0; i < owner->ComponentCount(); ++i) names.push_back(owner->Components(i)->Name());
  return names;
}

DEFINE_PLAIN_CLASS(TLocalForm, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(TLocalDataModule, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(TLocalFrame, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(TLocalBox, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(TLocalGroupBox, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(TLocalScrollBox, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(tform, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(TDATAMODULE, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(Tframe, "RuntimeTestClasses")
DEFINE_PLAIN_CLASS(tbox, "RuntimeTestClasses")

DesignerStandIn* DesignerStandIn::current_ = nullptr;

// saved_ is initialised before the hook is overwritten, and current_ is set before Routine is
// installed, because Routine dereferences it.
DesignerStandIn::DesignerStandIn() : saved_(RegisterCustomContainerProc) {
  current_ = this;
  RegisterCustomContainerProc = &Routine;
}

DesignerStandIn::~DesignerStandIn() {
  RegisterCustomContainerProc = saved_;
  current_ = nullptr;
}

// The call is recorded before Refusal runs, so a class whose refusal throws still appears in
// Calls.
void DesignerStandIn::Routine(TClass cls) {
  // Asking for the count here also shows that the list's lock is not held.
  current_->Calls.push_back({cls, GetCustomContainerClassListCount()});
  if (current_->Refusal) current_->Refusal(cls);
}

ExceptionLog::ExceptionLog() { Application->OnException = MakeEvent<TExceptionEvent, &ExceptionLog::Record>(this); }

// Clears the handler; one that was set before the log was made does not come back.
ExceptionLog::~ExceptionLog() { Application->OnException = {}; }

void ExceptionLog::Record(TObject* sender, Exception& e) {
  Entries.push_back({sender, std::string(e.ClassName()) + ": " + e.Message()});
}
