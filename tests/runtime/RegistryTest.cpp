#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "Support.h"

// Two classes of one name, from different units.
namespace twinone {
class TTwinBox : public ::TBox {
  DECLARE_CLASS(TTwinBox, ::TBox)
};
DEFINE_PLAIN_CLASS(TTwinBox, "TwinOne")
}  // namespace twinone
namespace twintwo {
class TTwinBox : public ::TBox {
  DECLARE_CLASS(TTwinBox, ::TBox)
};
DEFINE_PLAIN_CLASS(TTwinBox, "TwinTwo")
}  // namespace twintwo

namespace {

using Registry = RuntimePackageTest;

std::vector<TClass> Concat(std::vector<TClass> head, std::initializer_list<TClass> tail) {
  head.insert(head.end(), tail);
  return head;
}

// ---------------------------------------------------------------------------
// The table of base classes

TEST(BaseContainers, LookupsMapAClassToItsTableEntry) {
  EXPECT_EQ(std::vector<TClass>(std::begin(BaseContainerClassArray), std::end(BaseContainerClassArray)),
            BaseClasses());
  struct Case {
    TClass Class;
    int Is;   // IsBaseContainer: the entry that is this very class
    int Get;  // GetBaseContainer: the entry it inherits from
  };
  const Case cases[] = {
      {TForm::StaticClass(), 0, 0},
      {TDataModule::StaticClass(), 1, 1},
      {TFrame::StaticClass(), 2, 2},
      {TBox::StaticClass(), 3, 3},
      {TControlGroupBox::StaticClass(), 4, 4},
      {TControlScrollBox::StaticClass(), 5, 5},
      {TLocalForm::StaticClass(), -1, 0},
      {TLocalDataModule::StaticClass(), -1, 1},
      {TLocalFrame::StaticClass(), -1, 2},
      {TLocalBox::StaticClass(), -1, 3},
      {TLocalGroupBox::StaticClass(), -1, 4},
      {TLocalScrollBox::StaticClass(), -1, 5},
      {TPanel::StaticClass(), -1, -1},
      {TGroupBox::StaticClass(), -1, -1},
      {TScrollBox::StaticClass(), -1, -1},  // the scroll box container's own base
      {TComponent::StaticClass(), -1, -1},
      {nullptr, -1, -1},
  };
  for (const Case& c : cases) {
    const char* name = c.Class ? c.Class->Name : "null";
    EXPECT_EQ(IsBaseContainer(c.Class), c.Is) << name;
    EXPECT_EQ(GetBaseContainer(c.Class), c.Get) << name;
  }
}

// ---------------------------------------------------------------------------
// Lookups

TEST_F(Registry, LookupByNameIgnoresCaseAndFindsNothingElse) {
  struct Case {
    const char* Name;
    TClass Expected;
  };
  const Case cases[] = {
      {"TControlScrollBox", TControlScrollBox::StaticClass()},
      {"tcontrolscrollbox", TControlScrollBox::StaticClass()},
      {"TBOX", TBox::StaticClass()},
      {"tDataModule", TDataModule::StaticClass()},
      {"", nullptr},
      {"TBox ", nullptr},
      {"TLocalBox", nullptr},  // a container class, but not registered
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCustomContainerClass(std::string_view(c.Name)), c.Expected) << '"' << c.Name << '"';
    if (c.Expected) {
      EXPECT_EQ(FindCustomContainerClass(c.Name), c.Expected) << c.Name;
    } else {
      try {
        FindCustomContainerClass(c.Name);
        ADD_FAILURE() << '"' << c.Name << "\" was found";
      } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), std::string("Class ") + c.Name + " not found");
      }
    }
  }
}

TEST_F(Registry, TheUnitOfARegisteredClassIsTheOneThatDeclaresIt) {
  RegisterCustomContainer(TLocalBox::StaticClass());
  EXPECT_EQ(GetCustomContainerUnit("TBox"), "Boxes");
  EXPECT_EQ(GetCustomContainerUnit("tcontrolgroupbox"), "Boxes");
  EXPECT_EQ(GetCustomContainerUnit("TControlScrollBox"), "Boxes");
  EXPECT_EQ(GetCustomContainerUnit("TForm"), "Forms");
  EXPECT_EQ(GetCustomContainerUnit("TDataModule"), "Classes");
  EXPECT_EQ(GetCustomContainerUnit("TLocalBox"), "RuntimeTestClasses");
  EXPECT_THROW(GetCustomContainerUnit("TLocalFrame"), EClassNotFound);
}

TEST_F(Registry, ALookupByNameGivesTheFirstRegisteredClassOfThatName) {
  const TClass first = twinone::TTwinBox::StaticClass(), second = twintwo::TTwinBox::StaticClass();
  RegisterCustomContainer(first);
  RegisterCustomContainer(second);
  EXPECT_EQ(GetCustomContainerClass(std::string_view("ttwinbox")), first);
  EXPECT_EQ(FindCustomContainerClass("TTwinBox"), first);
  EXPECT_EQ(GetCustomContainerUnit("TTwinBox"), "TwinOne");
  UnRegisterCustomContainer(first);
  EXPECT_EQ(FindCustomContainerClass("TTwinBox"), second);
  EXPECT_EQ(GetCustomContainerUnit("TTwinBox"), "TwinTwo");
}

// Whether the list's lock is free: asked from another thread with a bound, a
// lock still held fails the test instead of hanging it.
bool CountedFromAnotherThread() {
  auto counted = std::make_shared<std::promise<int>>();
  std::future<int> count = counted->get_future();
  std::thread([counted] { counted->set_value(GetCustomContainerClassListCount()); }).detach();
  return count.wait_for(std::chrono::seconds(10)) == std::future_status::ready && count.get() == 6;
}

TEST_F(Registry, AnIndexOutsideTheListRaisesAndReleasesTheLock) {
  for (int index : {-1, 6, 1000}) {
    EXPECT_THROW(GetCustomContainerClass(index), EListError) << index;
    ASSERT_TRUE(CountedFromAnotherThread()) << index;  // a lock kept would hang the next call here
  }
  EXPECT_EQ(GetCustomContainerClass(5), TControlScrollBox::StaticClass());
}

// ---------------------------------------------------------------------------
// Registration

TEST_F(Registry, EachRegistrationAppendsAndEachUnregistrationRemovesTheFirstEntry) {
  const TClass box = TLocalBox::StaticClass(), frame = TLocalFrame::StaticClass();
  const std::size_t announced = CustomModuleAnnouncements().size();
  RegisterCustomContainer(box);
  RegisterCustomContainer(frame);
  RegisterCustomContainer(box);
  EXPECT_EQ(RegisteredClasses(), Concat(BaseClasses(), {box, frame, box}));
  EXPECT_EQ(AnnouncementsSince(announced).size(), 3u);  // told each time, the duplicate too

  UnRegisterCustomContainer(box);  // the first registration's entry goes
  EXPECT_EQ(RegisteredClasses(), Concat(BaseClasses(), {frame, box}));
  UnRegisterCustomContainer(box);
  UnRegisterCustomContainer(box);  // no longer there: ignored
  UnRegisterCustomContainer(TLocalForm::StaticClass());
  UnRegisterCustomContainer(nullptr);
  EXPECT_EQ(RegisteredClasses(), Concat(BaseClasses(), {frame}));
  EXPECT_EQ(AnnouncementsSince(announced).size(), 3u);  // nothing is withdrawn
}

TEST_F(Registry, TheDesignerIsToldBeforeTheClassIsAppended) {
  DesignerStandIn designer;
  RegisterCustomContainer(TLocalBox::StaticClass());
  ASSERT_EQ(designer.Calls.size(), 1u);
  EXPECT_EQ(designer.Calls[0].Class, TLocalBox::StaticClass());
  EXPECT_EQ(designer.Calls[0].CountAtCall, 6);
  EXPECT_EQ(GetCustomContainerClassListCount(), 7);
}

TEST_F(Registry, WhatTheDesignerRaisesPassesOutAndTheListStaysAsItWas) {
  DesignerStandIn designer;
  designer.Refusal = [](TClass) { throw EInvalidOperation("refused by the designer"); };
  try {
    RegisterCustomContainer(TLocalBox::StaticClass());
    ADD_FAILURE() << "the refused class was registered";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "refused by the designer");
  }
  EXPECT_EQ(RegisteredClasses(), BaseClasses());
}

// The designer routine is read once: taken away between the test and the
// call, a second read would call nothing.
TEST_F(Registry, TheDesignerRoutineIsReadOnceWhileItComesAndGoes) {
  const TRegisterCustomContainerProc saved = RegisterCustomContainerProc, routine = [](TClass) {};
  std::atomic<bool> done{false};
  std::thread toggler([&] {
    for (bool installed = false; !done.load(std::memory_order_relaxed); installed = !installed)
      std::atomic_ref(RegisterCustomContainerProc).store(installed ? routine : nullptr, std::memory_order_relaxed);
  });
  int registered = 0, refused = 0;
  for (int i = 0; i < 20000; ++i) {
    try {
      RegisterCustomContainer(TLocalBox::StaticClass());
      UnRegisterCustomContainer(TLocalBox::StaticClass());
      ++registered;
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), "Cannot register TLocalBox class.");
      ++refused;
    }
  }
  done = true;
  toggler.join();
  RegisterCustomContainerProc = saved;
  EXPECT_EQ(registered + refused, 20000);
  EXPECT_EQ(RegisteredClasses(), BaseClasses());
}

TEST_F(Registry, ANullClassIsRefusedWithoutAskingTheDesigner) {
  DesignerStandIn designer;
  EXPECT_THROW(RegisterCustomContainer(nullptr), EComponentError);
  EXPECT_TRUE(designer.Calls.empty());
  EXPECT_EQ(RegisteredClasses(), BaseClasses());
}

// ---------------------------------------------------------------------------
// Modules that unload

// A class record that lies in no module, as a class built at run time would.
std::unique_ptr<TClassRecord> ClassOutsideAnyModule() {
  auto record = std::make_unique<TClassRecord>(TLocalBox::ClassRecord);
  record->Name = "TUnmappedBox";
  return record;
}

TEST_F(Registry, UnloadingAModuleDropsExactlyItsClassesAndKeepsTheOrder) {
  PackageLoad extra(ExtraPackagePath());
  const TClass extraBox = FixtureClass("TExtraBox"), extraFrame = FixtureClass("TExtraFrame"),
               extraScroll = FixtureClass("TExtraScrollBox");
  ASSERT_TRUE(extraBox && extraFrame && extraScroll);
  const std::unique_ptr<TClassRecord> unmapped = ClassOutsideAnyModule();
  const TClass localBox = TLocalBox::StaticClass(), localFrame = TLocalFrame::StaticClass(),
               localForm = TLocalForm::StaticClass();

  DesignerStandIn designer;  // the designer would keep the unmapped class
  // Positions 7, 9 and 11 belong to the package, 10 to no module at all.
  for (TClass cls : {localBox, extraBox, localFrame, extraFrame, TClass(unmapped.get()), extraBox, localForm,
                     extraScroll})
    RegisterCustomContainer(cls);
  ASSERT_EQ(GetCustomContainerClass(7), extraBox);
  ASSERT_EQ(GetCustomContainerClass(9), extraFrame);

  extra.Unload();
  // Its classes are gone; the memory query of the unmapped one fails, so it stays.
  EXPECT_EQ(RegisteredClasses(), Concat(BaseClasses(), {localBox, localFrame, unmapped.get(), localForm}));
  UnRegisterCustomContainer(unmapped.get());
}

TEST_F(Registry, TheRuntimePackagesOwnHandleDropsTheBoxesOnly) {
  PackageLoad extra(ExtraPackagePath());
  const TClass extraBox = FixtureClass("TExtraBox");
  RegisterCustomContainer(TLocalBox::StaticClass());
  RegisterCustomContainer(extraBox);

  NotifyModuleUnload(RuntimeHandle());  // what the loader and the registry's finalisation both do
  EXPECT_EQ(RegisteredClasses(), (std::vector<TClass>{TForm::StaticClass(), TDataModule::StaticClass(),
                                                       TFrame::StaticClass(), TLocalBox::StaticClass(), extraBox}));
}

TEST_F(Registry, AZeroHandleEmptiesTheList) {
  const std::unique_ptr<TClassRecord> unmapped = ClassOutsideAnyModule();
  DesignerStandIn designer;
  RegisterCustomContainer(TLocalBox::StaticClass());
  RegisterCustomContainer(unmapped.get());
  NotifyModuleUnload(0);
  EXPECT_EQ(GetCustomContainerClassListCount(), 0);
  RegisterCustomContainer(TLocalFrame::StaticClass());  // and it goes on working
  EXPECT_EQ(RegisteredClasses(), std::vector<TClass>{TLocalFrame::StaticClass()});
}

}  // namespace
