// Data modules read their own stored layout when created and raise their
// events, handing the handlers' exceptions to the application.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "Fixtures.h"

using ::testing::ElementsAre;

namespace {

// The handlers below append here. Being a global, it outlives each test's fixture, so SetUp has to
// empty it for the exact list comparisons to hold.
std::vector<std::string> events;
// When set, both handlers throw after recording their event, so a test can tell a handler that ran
// and failed from one that was not called.
bool failEvents = false;

class TTestModule : public TDataModule {
  DECLARE_CLASS(TTestModule, TDataModule)
 public:
  void Created(TObject*) {
    events.push_back(Sample1 ? "created with Sample1" : "created without Sample1");
    if (failEvents) throw std::runtime_error("OnCreate failed");
  }
  // The count is 1 only while the module still owns the sample read from its layout, so the longer
  // text shows that OnDestroy is raised before the owned components are freed.
  void Destroyed(TObject*) {
    events.push_back(ComponentCount() == 1 ? "destroyed with its components" : "destroyed");
    if (failEvents) throw std::runtime_error("OnDestroy failed");
  }
  TSample* Sample1 = nullptr;
};

class TBareModule : public TDataModule {
  DECLARE_CLASS(TBareModule, TDataModule)
};

struct TTestModule::Published {
  // Reading sets the member through this entry, matched by the component's name; without it
  // Sample1 would stay null and Created would record the other text.
  static constexpr TFieldInfo Fields[] = {PublishedField<&TTestModule::Sample1>("Sample1", &TSample::ClassRecord)};
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TTestModule::Created>("Created", TypeInfo(TNotifyEvent)),
      PublishedMethod<TNotifyEvent, &TTestModule::Destroyed>("Destroyed", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TTestModule, "Fixtures")
DEFINE_PLAIN_CLASS(TBareModule, "Fixtures")

void Designing(TComponent& c) { c.SetDesignInstance(true); }

std::vector<std::string> handled;
// The bare throw raises again the exception being handled, which gives access to its message
// without passing it in. It therefore has to be called from within a catch block; with no
// exception in flight the program would terminate.
void RecordHandled(TObject* sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    handled.push_back(std::string(static_cast<TComponent*>(sender)->Name()) + ": " + e.what());
  }
}

class DataModules : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClass(TSample::StaticClass());
    layout = DesignedLayout();
    // The entry holds a bare pointer into `layout`, so that string must neither change nor go away
    // while the entry is registered. Both are fixture members for this reason.
    resource[0] = {TResourceType::RCData, "TTESTMODULE", 0, reinterpret_cast<const unsigned char*>(layout.data()),
                   layout.size()};
    RegisterModuleResources(FindClassHInstance(TTestModule::StaticClass()), resource);
    events.clear();
    handled.clear();
    failEvents = false;
  }
  void TearDown() override {
    // Registration ends here, before the fixture's destructor releases the bytes the entry points
    // to.
    UnregisterModuleResources(FindClassHInstance(TTestModule::StaticClass()));
    ApplicationHandleException = nullptr;
    failEvents = false;
  }

  // The layout as the designer would write it.
  static std::string DesignedLayout() {
    // SetUp calls this before the resource is registered. Making the module as a design instance
    // keeps its construction from looking for a layout that is not there yet.
    Owned<TTestModule> designed(static_cast<TTestModule*>(CreateComponent(TTestModule::StaticClass(), nullptr, Designing)));
    designed->SetName("TestModule");
    designed->DesignWidth = 300;
    designed->DesignHeight = 200;
    designed->OnCreate = MakeEvent<TNotifyEvent, &TTestModule::Created>(designed.get());
    designed->OnDestroy = MakeEvent<TNotifyEvent, &TTestModule::Destroyed>(designed.get());
    auto* sample = Construct<TSample>(designed.get());
    sample->SetName("Sample1");
    // Two halves packed in one number: 40 in the upper 16 bits and 24 in the lower, 40 * 65536 +
    // 24 = 2621464. The test below expects the same number back after reading.
    sample->SetDesignInfo((40 << 16) | 24);
    return WriteLayout(designed.get());
  }

  std::string layout;
  TResourceEntry resource[1];
};

TEST_F(DataModules, DescendantReadsItsLayoutThenRaisesOnCreate) {
  Owned<TTestModule> module(Construct<TTestModule>(nullptr));
  EXPECT_EQ(module->Name(), "TestModule");
  EXPECT_FALSE(module->OldCreateOrder);
  EXPECT_EQ(module->DesignWidth, 300);
  EXPECT_EQ(module->DesignHeight, 200);
  ASSERT_NE(module->Sample1, nullptr);
  EXPECT_EQ(module->Sample1->DesignInfo(), (40 << 16) | 24);
  EXPECT_FALSE(module->ComponentState().Contains(csLoading));
  // Freed by hand, ahead of the end of the scope, because the check that follows also expects the
  // event raised on destruction.
  module.reset();
  EXPECT_THAT(events, ElementsAre("created with Sample1", "destroyed with its components"));
}

// Only TTESTMODULE is registered, so constructing a TBareModule finds no layout and the error
// names the class that was looked for.
TEST_F(DataModules, MissingLayoutRaisesEResNotFound) {
  try {
    Construct<TBareModule>(nullptr);
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource TBareModule not found");
  }
  // Not read at all while designed, nor for TDataModule itself.
  Owned<TComponent> designed(CreateComponent(TBareModule::StaticClass(), nullptr, Designing));
  Owned<TDataModule> plain(Construct<TDataModule>(nullptr));
  EXPECT_TRUE(events.empty());
}

TEST_F(DataModules, HandlerExceptionsGoToTheApplication) {
  ApplicationHandleException = &RecordHandled;
  failEvents = true;
  // A plain pointer, since the test frees the module itself: both failures must have reached
  // RecordHandled before the list is compared. The name in the second entry shows the module still
  // has it during OnDestroy.
  TTestModule* module = Construct<TTestModule>(nullptr);
  module->Free();
  EXPECT_THAT(handled, ElementsAre("TestModule: OnCreate failed", "TestModule: OnDestroy failed"));
}

TEST_F(DataModules, WithoutApplicationTheExceptionLeavesTheConstructor) {
  failEvents = true;
  EXPECT_THROW(Construct<TTestModule>(nullptr), std::runtime_error);  // and the module is freed
}

}  // namespace
