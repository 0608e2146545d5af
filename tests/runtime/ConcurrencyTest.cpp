#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>

#include "Support.h"

namespace {

using Concurrency = RuntimePackageTest;

// The designer is told on the main thread only; while the registry is used
// from several threads at once, a routine that accepts every class stands in.
void AcceptEveryClass(TClass) {}

struct DesignerRoutineSwap {
  TRegisterCustomContainerProc saved = std::exchange(RegisterCustomContainerProc, &AcceptEveryClass);
  ~DesignerRoutineSwap() { RegisterCustomContainerProc = saved; }
};

TEST_F(Concurrency, ThreadsRegisterLookUpAndUnregisterWhileAPackageUnloads) {
  PackageLoad extra(ExtraPackagePath());
  const TClass extraClasses[] = {FixtureClass("TExtraBox"), FixtureClass("TExtraFrame"),
                                 FixtureClass("TExtraScrollBox")};
  const TClass workerClasses[] = {TLocalBox::StaticClass(), TLocalFrame::StaticClass(),
                                  TLocalGroupBox::StaticClass(), TLocalScrollBox::StaticClass()};
  constexpr int Rounds = 400;
  DesignerRoutineSwap designer;
  for (int i = 0; i < 50; ++i)
    for (TClass cls : extraClasses) RegisterCustomContainer(cls);

  std::latch start(std::ssize(workerClasses) + 1);
  std::atomic<int> wrongLookups = 0;
  std::atomic<int> roundsDone = 0;
  std::vector<std::thread> threads;
  for (TClass cls : workerClasses)
    threads.emplace_back([&, cls] {
      start.arrive_and_wait();
      // Each round adds one entry; every second one takes one away again.
      for (int i = 0; i < Rounds; ++i) {
        RegisterCustomContainer(cls);
        if (GetCustomContainerClass(std::string_view(cls->Name)) != cls) ++wrongLookups;
        if (GetCustomContainerClass(0) != TForm::StaticClass()) ++wrongLookups;
        if (GetCustomContainerClassListCount() < 7) ++wrongLookups;
        if (i % 2) UnRegisterCustomContainer(cls);
        ++roundsDone;
      }
    });
  threads.emplace_back([&] {
    start.arrive_and_wait();
    while (roundsDone < Rounds) std::this_thread::yield();  // unload in the thick of it
    extra.Unload();
  });
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(wrongLookups, 0);
  const std::vector<TClass> entries = RegisteredClasses();
  ASSERT_EQ(entries.size(), 6u + std::size(workerClasses) * Rounds / 2);
  EXPECT_TRUE(std::equal(std::begin(BaseContainerClassArray), std::end(BaseContainerClassArray), entries.begin()));
  for (TClass cls : workerClasses) EXPECT_EQ(std::ranges::count(entries, cls), Rounds / 2) << cls->Name;
  for (TClass cls : extraClasses) EXPECT_EQ(std::ranges::count(entries, cls), 0);  // compared, not touched
}

}  // namespace
