// The IDE's whole road, many rounds over: load the runtime package, the
// design package and the example package as kalbrin-ide does, register
// them, run "Custom Container" through the input queue to a generated unit,
// then release and unload them in reverse. Nothing may pile up from one
// round to the next: not registry entries, not designer announcements, not
// resident memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ContainerRegistry.h"
#include "DesignIntf.h"
#include "DialogDriver.h"
#include "Messages.h"
#include "PackageSession.h"
#include "SysUtils.h"
#include "Windows.h"

namespace fs = std::filesystem;

// AddressSanitizer holds freed memory back, 256 MiB of it by default, which
// the resident size would show as growth for the first hundred-odd rounds;
// a smaller hold still catches a use of what a round freed.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace {

// $KALBRIN_CYCLE_ROUNDS when set, else 1000.
int RoundCount() {
  const char* rounds = std::getenv("KALBRIN_CYCLE_ROUNDS");
  return rounds && *rounds ? std::atoi(rounds) : 1000;
}

// Resident set size, in bytes.
std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

HMODULE ModuleOf(const void* address) {
  MEMORY_BASIC_INFORMATION info{};
  if (!VirtualQuery(address, &info, sizeof info)) return 0;
  return reinterpret_cast<HMODULE>(info.AllocationBase);
}

struct Announcement {
  const void* ComponentBaseClass;
  const void* CustomModuleClass;
  auto operator<=>(const Announcement&) const = default;
};

std::vector<Announcement> Announcements() {
  std::vector<Announcement> all;
  for (const TCustomModuleAnnouncement& a : CustomModuleAnnouncements())
    all.push_back({a.ComponentBaseClass, a.CustomModuleClass});
  return all;
}

class TProjectDirectory {
 public:
  TProjectDirectory() {
    std::string pattern = (fs::temp_directory_path() / "kalbrin-cycle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw EInOutError("Cannot create a project directory");
    path_ = pattern;
  }
  ~TProjectDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }
  void Empty() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
  }

 private:
  fs::path path_;
};

// The packages of `files` (by file name) that the process still maps. The
// dynamic loader keeps a library mapped while it defines GNU unique symbols,
// as the sanitized build's packages do; a later load then maps nothing anew.
std::vector<std::string> StillMapped(const std::vector<std::string>& files) {
  std::set<std::string> mapped;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (std::size_t slash = line.rfind('/'); slash != std::string::npos) mapped.insert(line.substr(slash + 1));
  std::vector<std::string> still;
  for (const std::string& file : files)
    if (mapped.contains(fs::path(file).filename().string())) still.push_back(file);
  return still;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What one round saw while its packages were loaded.
struct RoundView {
  std::vector<std::string> Registered;  // class names, registry order
  std::size_t AnnouncementCount = 0;
  std::string UnitSource;
  std::vector<std::string> PackageFiles;
};

class LongCycle : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("KALBRIN_PACKAGE_DIR", KALBRIN_PACKAGE_DIRECTORY, 1); }
  void TearDown() override { ::unsetenv("KALBRIN_PACKAGE_DIR"); }

  // Checks what must hold while the packages are loaded; returns what was seen.
  RoundView RunRound(const std::set<Announcement>& before) {
    RoundView view;
    TPackageSession session(project_.Path(), {KALBRIN_EXAMPLE_PACKAGE});
    const HMODULE example = session.Packages().back();
    const TContainerRegistry registry(session.RuntimePackage());
    for (int i = 0; i < registry.Count(); ++i) {
      TClass cls = registry.ClassAt(i);
      view.Registered.push_back(cls->ClassName());
      // Past the six base classes, only the example's own classes.
      if (i >= 6) {
        EXPECT_EQ(ModuleOf(cls), example) << cls->ClassName();
      }
    }
    const std::vector<HMODULE> loaded = LoadedPackages();
    const std::set<HMODULE> live(loaded.begin(), loaded.end());
    for (const Announcement& a : Announcements()) {
      ++view.AnnouncementCount;
      if (before.contains(a)) continue;
      EXPECT_TRUE(live.contains(ModuleOf(a.ComponentBaseClass)))
          << static_cast<TClass>(a.ComponentBaseClass)->ClassName() << " is announced from no loaded package";
    }

    TModuleServices& modules = session.Host().ModuleServices();
    {
      TModalLoopOverride loop([](TCustomForm* dialog) {
        PostChoices(dialog, {.BaseClass = "TAddressBox", .Mode = 0, .ClassName = "TRoundBox"});
        InputQueue().PostKey(VK_RETURN);
        RunModalLoop(dialog);
      });
      session.Host().Repository().Execute("New", "Custom Container");
    }
    EXPECT_EQ(modules.ModuleCount(), 1);
    if (modules.ModuleCount() == 1) view.UnitSource = FileText(modules.Modules(0)->GetFileName());
    for (HMODULE package : session.Packages()) view.PackageFiles.push_back(GetModuleFileName(package));
    session.Close();
    project_.Empty();
    return view;
  }

  TProjectDirectory project_;
};

TEST_F(LongCycle, RoundAfterRoundLeavesNothingBehind) {
  const int rounds = RoundCount();
  ASSERT_GT(rounds, 50) << "the memory check compares round 50 with the last";
  const std::vector<Announcement> baseline = Announcements();
  const std::set<Announcement> before(baseline.begin(), baseline.end());

  const RoundView first = RunRound(before);
  ASSERT_GE(first.Registered.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(first.Registered.begin(), first.Registered.begin() + 6),
            (std::vector<std::string>{"TForm", "TDataModule", "TFrame", "TBox", "TControlGroupBox",
                                      "TControlScrollBox"}));
  EXPECT_GT(first.Registered.size(), 6u) << "the example package registered nothing";
  EXPECT_NE(first.UnitSource.find("TRoundBox = class(TAddressBox)"), std::string::npos) << first.UnitSource;
  EXPECT_EQ(Announcements(), baseline);
  EXPECT_TRUE(LoadedPackages().empty());

  std::int64_t residentAtFifty = 0;
  for (int round = 2; round <= rounds && !HasFailure(); ++round) {
    const RoundView view = RunRound(before);
    // Reloaded, the registry holds the six base classes and the example's
    // again, once each; the designer was told the same again.
    EXPECT_EQ(view.Registered, first.Registered) << "round " << round;
    EXPECT_EQ(view.AnnouncementCount, first.AnnouncementCount) << "round " << round;
    EXPECT_EQ(view.UnitSource, first.UnitSource) << "round " << round;
    // Once unloaded, no announcement names a class of a package of the round.
    EXPECT_EQ(Announcements(), baseline) << "round " << round;
    EXPECT_TRUE(LoadedPackages().empty()) << "round " << round;
    if (round == 50) residentAtFifty = ResidentBytes();
  }
  const std::int64_t residentAtEnd = ResidentBytes();
  const std::size_t mapped = StillMapped(first.PackageFiles).size();
  RecordProperty("ResidentAtRound50", std::to_string(residentAtFifty));
  RecordProperty("ResidentAtEnd", std::to_string(residentAtEnd));
  RecordProperty("PackagesStillMapped", std::to_string(mapped));
  std::cout << "resident after round 50: " << residentAtFifty / 1024 << " KiB, after round " << rounds << ": "
            << residentAtEnd / 1024 << " KiB; packages still mapped once unloaded: " << mapped << " of "
            << first.PackageFiles.size() << "\n";
  constexpr std::int64_t Bound = 2 << 20;
  EXPECT_LT(residentAtEnd - residentAtFifty, Bound);
}

}  // namespace
