// The composite of Composite.h from its stored layout, against building it
// in code; bench/compare puts it beside the same with other toolkits.
#include "ObjectText.h"
#include "Session.h"

namespace {

std::string WrittenLayout(TComponent* root) {
  TStringStream stream;
  stream.WriteComponent(root);
  return ObjectBinaryToText(stream.DataString());
}

void BM_Composite(benchmark::State& state) {
  BenchSession session;
  TClass compositeBox = session.Entry<TBenchClassFunc>(CompositeBoxClassEntry)();
  auto buildInCode = session.Entry<TBenchBuildFunc>(BuildCompositeBoxInCodeEntry);
  auto fromLayout = [&] { return CreateComponent(compositeBox, nullptr); };
  auto release = [](TComponent* c) { c->Free(); };

  // Both roads must give the same composite, or the comparison means nothing.
  Owned<TComponent> read(fromLayout());
  Owned<TComponent> built(buildInCode());
  if (read->ComponentCount() != 100 || WrittenLayout(read.get()) != WrittenLayout(built.get())) {
    state.SkipWithError("the composite built in code differs from the one read from its layout");
    return;
  }

  MeasureAgainstBaseline(state, [&] { release(fromLayout()); }, [&] { release(buildInCode()); });
  state.counters["bytes_from_layout"] = HeapPerInstance(50, fromLayout, release);
  state.counters["bytes_in_code"] = HeapPerInstance(50, buildInCode, release);
  state.SetLabel("Kalbrin");
}
BENCHMARK(BM_Composite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
