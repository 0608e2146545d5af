// Constructing the designed container from its stored layout, against
// building the same components with the same values in code.
#include "ObjectText.h"
#include "Session.h"

namespace {

std::string WrittenLayout(TComponent* root) {
  TStringStream stream;
  stream.WriteComponent(root);
  return ObjectBinaryToText(stream.DataString());
}

void BM_ContainerFromLayout(benchmark::State& state) {
  BenchSession session;
  TClass benchBox = session.Entry<TBenchClassFunc>(BenchBoxClassEntry)();
  auto buildInCode = session.Entry<TBenchBuildFunc>(BuildBenchBoxInCodeEntry);

  // Both roads must give the same container, or the comparison means nothing.
  Owned<TComponent> fromLayout(CreateComponent(benchBox, nullptr));
  Owned<TComponent> inCode(buildInCode());
  if (fromLayout->ComponentCount() != 100 || WrittenLayout(fromLayout.get()) != WrittenLayout(inCode.get())) {
    state.SkipWithError("the container built in code differs from the one read from its layout");
    return;
  }

  CompareWithBaseline(
      state, 1.2, [&] { CreateComponent(benchBox, nullptr)->Free(); }, [&] { buildInCode()->Free(); });
  state.counters["components"] = 100;
}
BENCHMARK(BM_ContainerFromLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
