// Large containers: reading, destroying and designing a container of n
// components (labels, edits and buttons in a panel), and building the
// compiled header of such a layout. Each road must cost the same per
// component at 50,000 components as at 100.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "Baseline.h"
#include "Boxes.h"
#include "ComponentPalette.h"
#include "DesignScript.h"
#include "DesignerWindow.h"
#include "ExtCtrls.h"
#include "FormDesigner.h"
#include "Messages.h"
#include "ObjectText.h"
#include "ScaleLayouts.h"
#include "StandardComponents.h"
#include "StdCtrls.h"
#include "UnitSource.h"
#include "WCtlForm.h"

namespace {

constexpr int SmallContainer = 100;
constexpr int LargeContainer = 50000;
constexpr double AllowedPerComponentRatio = 1.2;

// What one size is measured over, made once per size.
struct TSample {
  std::string Layout;  // text
  std::string Binary;
  std::string Unit;
};

const TSample& SampleOf(int n) {
  static std::map<int, TSample> samples;
  auto [at, added] = samples.try_emplace(n);
  if (added) at->second = {BoxLayout(n), ObjectTextToBinary(BoxLayout(n)), BoxUnit(n)};
  return at->second;
}

TComponent* ReadContainer(int n) {
  TComponent* root = Construct<TBox>(nullptr);
  TStringStream stream(SampleOf(n).Binary);
  stream.ReadComponent(root);
  return root;
}

template <class F>
double Timed(F&& f) {
  const double start = ThreadSeconds();
  f();
  return ThreadSeconds() - start;
}

double ReadSeconds(int n) {
  TComponent* root = nullptr;
  const double seconds = Timed([&] { root = ReadContainer(n); });
  root->Free();
  return seconds;
}

double DestroySeconds(int n) {
  TComponent* root = ReadContainer(n);
  return Timed([&] { root->Free(); });
}

// Open (the unit's fields bound, the layout read), one edit (the first
// label moved a pixel), save (the layout and the unit written).
double DesignSeconds(int n) {
  const TSample& sample = SampleOf(n);
  std::string saved;
  std::unique_ptr<TFormDesigner> designer;
  const double seconds = Timed([&] {
    const TUnitSource unit(sample.Unit);
    designer = std::make_unique<TFormDesigner>(TBox::StaticClass(), TWinControlCustomModule::StaticClass(),
                                               unit.Declaration(), sample.Layout);
    designer->Select(designer->Root()->FindComponent("Label1"));
    designer->KeyDown(VK_RIGHT, {});
    saved = designer->LayoutText() + unit.Updated(designer->UnitDesign());
  });
  benchmark::DoNotOptimize(saved);
  return seconds;
}

// The road of `design --script` with `--png`: the designer's window over
// the open designer (its object tree filled, its inspector and surface
// shown), one edit and a save through its inputs, and its picture.
TComponentPalette& StandardPalette() {
  static TComponentPalette palette = [] {
    TComponentPalette standard;
    RegisterStandardComponents(standard);
    return standard;
  }();
  return palette;
}

double DesignerWindowSeconds(int n) {
  TComponentPalette& palette = StandardPalette();
  static const std::vector<TDesignStep> steps = ParseDesignScript("select Label1\nset Left 20\nsave\n");
  const TSample& sample = SampleOf(n);
  std::string saved;
  const double seconds = Timed([&] {
    const TUnitSource unit(sample.Unit);
    TFormDesigner designer(TBox::StaticClass(), TWinControlCustomModule::StaticClass(), unit.Declaration(),
                           sample.Layout);
    TDesignerWindow window(designer, palette, [&](const TFormDesigner& d) {
      saved = d.LayoutText() + unit.Updated(d.UnitDesign());
    });
    RunDesignScript(steps, window);
    TBitmap picture;
    window.Paint(picture);
  });
  if (saved.empty()) throw std::runtime_error("the designer's window saved nothing");
  return seconds;
}

// A designer's window kept open over a box of n components, for inputs.
struct TOpenWindow {
  explicit TOpenWindow(int n)
      : Unit(SampleOf(n).Unit),
        Designer(TBox::StaticClass(), TWinControlCustomModule::StaticClass(), Unit.Declaration(), SampleOf(n).Layout),
        Window(Designer, StandardPalette(), [](const TFormDesigner&) {}) {}
  TUnitSource Unit;
  TFormDesigner Designer;
  TDesignerWindow Window;
};

constexpr int SelectsPerRun = 20;

// Seconds per `select` line, a label and a button chosen in turns in an
// open window: the inspector, tree, surface and menus follow each.
double SelectSeconds(int n) {
  static std::map<int, std::unique_ptr<TOpenWindow>> windows;
  auto [at, added] = windows.try_emplace(n);
  if (added) at->second = std::make_unique<TOpenWindow>(n);
  static const std::vector<TDesignStep> steps = ParseDesignScript("select Label1\nselect Button1\n");
  TDesignerWindow& window = at->second->Window;
  const double seconds = Timed([&] {
    for (int i = 0; i < SelectsPerRun / 2; ++i) RunDesignScript(steps, window);
  });
  if (at->second->Designer.Selection().front()->Name() != "Button1") throw std::runtime_error("the select went astray");
  return seconds / SelectsPerRun;
}

// Seconds per run at each size, the time per component beside it.
template <double (*Run)(int)>
void PerSize(benchmark::State& state) {
  const int n = int(state.range(0));
  Run(n);  // the sample is made, first-use caches filled
  for (auto _ : state) state.SetIterationTime(Run(n));
  state.counters["per_component"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ReportRatio(benchmark::State& state, double ratio) {
  state.counters["ratio"] = ratio;
  state.counters["allowed"] = AllowedPerComponentRatio;
  state.counters["met"] = ratio <= AllowedPerComponentRatio ? 1 : 0;
}

// `Run` at LargeContainer against `Repeats` runs at `Small`, in turns, so
// that both see the same machine.
template <double (*Run)(int), int Small, int Repeats>
void RatioInTurns(benchmark::State& state) {
  Run(LargeContainer);
  Run(Small);
  double large = 0, small = 0;
  for (auto _ : state) {
    const double once = Run(LargeContainer);
    large += once;
    for (int i = 0; i < Repeats; ++i) small += Run(Small);
    state.SetIterationTime(once);
  }
  ReportRatio(state, large / small);
}

// One container of LargeContainer components against as many components in
// containers of `Small`.
template <double (*Run)(int), int Small = SmallContainer>
void PerComponentRatio(benchmark::State& state) {
  RatioInTurns<Run, Small, LargeContainer / Small>(state);
}

#define SIZES ->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)
#define RATIO ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)

void BM_ReadContainer(benchmark::State& state) { PerSize<ReadSeconds>(state); }
BENCHMARK(BM_ReadContainer) SIZES;
void BM_ReadContainerPerComponent(benchmark::State& state) { PerComponentRatio<ReadSeconds>(state); }
BENCHMARK(BM_ReadContainerPerComponent) RATIO;

void BM_DestroyContainer(benchmark::State& state) { PerSize<DestroySeconds>(state); }
BENCHMARK(BM_DestroyContainer) SIZES;
void BM_DestroyContainerPerComponent(benchmark::State& state) { PerComponentRatio<DestroySeconds>(state); }
BENCHMARK(BM_DestroyContainerPerComponent) RATIO;

void BM_DesignOpenEditSave(benchmark::State& state) { PerSize<DesignSeconds>(state); }
BENCHMARK(BM_DesignOpenEditSave) SIZES;
void BM_DesignOpenEditSavePerComponent(benchmark::State& state) { PerComponentRatio<DesignSeconds>(state); }
BENCHMARK(BM_DesignOpenEditSavePerComponent) RATIO;

void BM_DesignerWindowEditPaint(benchmark::State& state) { PerSize<DesignerWindowSeconds>(state); }
BENCHMARK(BM_DesignerWindowEditPaint) SIZES;
// Against windows of 10,000: a window of 100 is mostly the window itself
// (its palette, panes and picture), which would hide what grows.
void BM_DesignerWindowEditPaintPerComponent(benchmark::State& state) {
  PerComponentRatio<DesignerWindowSeconds, 10000>(state);
}
BENCHMARK(BM_DesignerWindowEditPaintPerComponent) RATIO;

// One input costs the same at 50,000 components as at 1,000: the ratio is
// per input, not per component.
void BM_DesignerSelect(benchmark::State& state) {
  const int n = int(state.range(0));
  SelectSeconds(n);
  for (auto _ : state) state.SetIterationTime(SelectSeconds(n));
}
BENCHMARK(BM_DesignerSelect)->Arg(1000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_DesignerSelectRatio(benchmark::State& state) { RatioInTurns<SelectSeconds, 1000, 1>(state); }
BENCHMARK(BM_DesignerSelectRatio)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Building a compiled layout: kalbrin-layoutc, then the compiler over a unit
// that includes the header, as a package's build runs them.

// The CPU time of the children that ended so far.
double ChildSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

constexpr const char* BoxSource =
    "#include \"Boxes.h\"\n#include \"Unit1.layout.h\"\n\n"
    "class TBox1 : public TBox {\n  DECLARE_CLASS(TBox1, TBox)\n  TBox1_LAYOUT\n};\n\n"
    "struct TBox1::Published : TBox1_LayoutTable<TBox1> {};\nDEFINE_CLASS(TBox1, \"Unit1\")\n";

// The CPU seconds of building the object file of a box of `n` components.
double BuildSeconds(int n) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kalbrin-scale-" + std::to_string(getpid()) + "-" + std::to_string(n));
  std::filesystem::create_directories(dir);
  WriteText(dir / "Unit1.dfm", BoxLayout(n));
  WriteText(dir / "Unit1.cpp", BoxSource);
  const std::string d = dir.string();
  const std::string commands = std::string(KALBRIN_LAYOUTC) + " " + d + "/Unit1.dfm " + d + "/Unit1.layout.h && " +
                               KALBRIN_CXX + " " + KALBRIN_CXX_FLAGS + " -I" + d + " -c " + d + "/Unit1.cpp -o " + d +
                               "/Unit1.o";
  const double before = ChildSeconds();
  const int status = std::system(commands.c_str());
  const double seconds = ChildSeconds() - before;
  std::filesystem::remove_all(dir);
  if (status != 0) throw std::runtime_error("building the box of " + std::to_string(n) + " components failed");
  return seconds;
}

void BM_CompiledLayoutBuild(benchmark::State& state) {
  constexpr int small = 1000, large = 10000;
  constexpr double allowed = 12;
  double largeTotal = 0, smallTotal = 0;
  for (auto _ : state) {
    const double once = BuildSeconds(large);
    largeTotal += once;
    smallTotal += BuildSeconds(small);
    state.SetIterationTime(once);
  }
  state.counters["seconds_1000"] = smallTotal / double(state.iterations());
  state.counters["ratio"] = largeTotal / smallTotal;
  state.counters["allowed"] = allowed;
  state.counters["met"] = largeTotal / smallTotal <= allowed ? 1 : 0;
}
BENCHMARK(BM_CompiledLayoutBuild)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
