// Creating the chooser dialog from its stored form up to the first picture
// shown, against decoding its image list's pictures alone.
#include "Session.h"

namespace {

void BM_ChooserDialog(benchmark::State& state) {
  if (DesignPackagePath().empty()) {
    state.SkipWithError("the design package is not part of this build");
    return;
  }
  state.SkipWithError("not measured yet");
}
BENCHMARK(BM_ChooserDialog)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
