// The kernels compiled for AVX2 (without FMA): used only where the
// processor has AVX2 and the system saves its registers (ActiveKernels).
// This unit includes nothing but the kernels, which all have internal
// linkage, so that no function compiled here can stand in for a baseline
// one elsewhere.
#include "operator_kernels.h"
#include "row_kernels.h"
#include "simd_avx2.h"
#include "tone_mapping_kernels.h"

namespace {

template <typename V, typename Depth>
PixelKernels<typename Depth::Sample> PixelKernelsFor() {
  // The gain table pays only for 8-bit samples, whose channel sums are few.
  return {StatisticsRow<V, Depth>, MapRow<V, Depth>,
          sizeof(typename Depth::Sample) == 1 ? BuildGainTable<V, Depth> : nullptr};
}

}  // namespace

const OperatorKernels& Avx2Kernels() {
  static const OperatorKernels kernels = {
      "AVX2",
      SmoothRow<Avx2>,
      AverageQuarteredRow<Avx2>,
      AverageLastRow<Avx2>,
      EdgeRow<Avx2>,
      MaxRowByColumns<Avx2>,
      MinRowByColumns<Avx2>,
      PixelKernelsFor<Avx2, Depth8>(),
      PixelKernelsFor<Avx2, Depth16>(),
      PixelKernelsFor<Avx2, Depth32>(),
  };
  return kernels;
}
