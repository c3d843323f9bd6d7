// The kernels compiled for SSE2, the baseline of both builds.
#include "operator_kernels.h"
#include "row_kernels.h"
#include "simd_sse2.h"
#include "tone_mapping_kernels.h"

namespace {

template <typename V, typename Depth>
PixelKernels<typename Depth::Sample> PixelKernelsFor() {
  // The gain table pays only for 8-bit samples, whose channel sums are few.
  return {StatisticsRow<V, Depth>, MapRow<V, Depth>,
          sizeof(typename Depth::Sample) == 1 ? BuildGainTable<V, Depth> : nullptr};
}

}  // namespace

const OperatorKernels& Sse2Kernels() {
  static const OperatorKernels kernels = {
      "SSE2",
      SmoothRow<Sse2>,
      AverageQuarteredRow<Sse2>,
      AverageLastRow<Sse2>,
      EdgeRow<Sse2>,
      MaxRowByColumns<Sse2>,
      MinRowByColumns<Sse2>,
      PixelKernelsFor<Sse2, Depth8>(),
      PixelKernelsFor<Sse2, Depth16>(),
      PixelKernelsFor<Sse2, Depth32>(),
  };
  return kernels;
}
