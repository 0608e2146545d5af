// What the runtime package's tests share: the packages they load, container
// classes of the test program's own module, and a log of what reaches the
// application's exception handler.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Boxes.h"
#include "DesignIntf.h"
#include "Forms.h"
#include "PackageLoad.h"
#include "Qzreg.h"

// ---------------------------------------------------------------------------
// Packages

std::string RuntimePackagePath();
std::string DesignedPackagePath();
std::string ExtraPackagePath();
std::string DependentPackagePath();

// A class of a loaded fixture package, by name; fails the test when missing.
TClass FixtureClass(const char* name);

// Every test of this fixture starts with the runtime package freshly loaded
// and leaves it unloaded.
class RuntimePackageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HMODULE RuntimeHandle() const { return runtime_->Handle(); }

 private:
  std::unique_ptr<PackageLoad> runtime_;
};

// Suites that use the designed containers: their package is loaded once for
// the suite and unloaded after it.
class DesignedPackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 private:
  static inline std::unique_ptr<PackageLoad> designed_;
};

// The six base container classes, in table order.
std::vector<TClass> BaseClasses();
// The registry's entries, in order.
std::vector<TClass> RegisteredClasses();
// The classes of the announcements made since `before` (a count of
// CustomModuleAnnouncements taken earlier), with their designer module kinds.
std::vector<TCustomModuleAnnouncement> AnnouncementsSince(std::size_t before);

// The names of the components `owner` owns, in component order.
std::vector<std::string> ComponentNames(const TComponent* owner);

// ---------------------------------------------------------------------------
// Container classes of the test program's own module

class TLocalForm : public TForm {
  DECLARE_CLASS(TLocalForm, TForm)
};
class TLocalDataModule : public TDataModule {
  DECLARE_CLASS(TLocalDataModule, TDataModule)
};
class TLocalFrame : public TFrame {
  DECLARE_CLASS(TLocalFrame, TFrame)
};
class TLocalBox : public TBox {
  DECLARE_CLASS(TLocalBox, TBox)
};
class TLocalGroupBox : public TControlGroupBox {
  DECLARE_CLASS(TLocalGroupBox, TControlGroupBox)
};
class TLocalScrollBox : public TControlScrollBox {
  DECLARE_CLASS(TLocalScrollBox, TControlScrollBox)
};
// Descendants that bear their base class's own name, in other letter case.
class tform : public TForm {
  DECLARE_CLASS(tform, TForm)
};
class TDATAMODULE : public TDataModule {
  DECLARE_CLASS(TDATAMODULE, TDataModule)
};
class Tframe : public TFrame {
  DECLARE_CLASS(Tframe, TFrame)
};
class tbox : public TBox {
  DECLARE_CLASS(tbox, TBox)
};

// ---------------------------------------------------------------------------
// The designer routine

// Stands in for the designer routine while it lives: records the classes it
// is handed (with the registry's count at that moment) and lets Refusal
// raise for them when one is set.
class DesignerStandIn {
 public:
  DesignerStandIn();
  ~DesignerStandIn();
  DesignerStandIn(const DesignerStandIn&) = delete;
  DesignerStandIn& operator=(const DesignerStandIn&) = delete;

  struct Call {
    TClass Class;
    int CountAtCall;
  };
  std::vector<Call> Calls;
  std::function<void(TClass)> Refusal;

 private:
  static void Routine(TClass cls);
  TRegisterCustomContainerProc saved_;
  static DesignerStandIn* current_;
};

// ---------------------------------------------------------------------------
// The application's exception handler

// Records what the application's handler is given while it lives.
class ExceptionLog : public TObject {
 public:
  ExceptionLog();
  ~ExceptionLog() override;
  ExceptionLog(const ExceptionLog&) = delete;
  ExceptionLog& operator=(const ExceptionLog&) = delete;

  struct Entry {
    TObject* Sender;
    std::string Text;  // "ClassName: message"
  };
  std::vector<Entry> Entries;

 private:
  void Record(TObject* sender, Exception& e);
};
