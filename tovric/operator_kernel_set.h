// The whole kernel set of one instruction-set policy, for the unit compiled
// for that instruction set (operator_kernels_sse2.cpp, _avx2.cpp).
#pragma once

#include "operator_kernels.h"
#include "row_kernels.h"
#include "tone_mapping_kernels.h"

namespace {

template <typename V, typename Depth>
PixelKernels<typename Depth::Sample> PixelKernelsFor() {
  // The gain table pays only for 8-bit samples, whose channel sums are few.
  return {StatisticsRow<V, Depth>, MapRow<V, Depth>,
          sizeof(typename Depth::Sample) == 1 ? BuildGainTable<V, Depth> : nullptr};
}

template <typename V>
OperatorKernels KernelSetFor(const char* name) {
  return {
      name,
      SmoothRow<V>,
      AverageQuarteredRow<V>,
      AverageLastRow<V>,
      EdgeRow<V>,
      MaxRowByColumns<V>,
      MinRowByColumns<V>,
      PixelKernelsFor<V, Depth8>(),
      PixelKernelsFor<V, Depth16>(),
      PixelKernelsFor<V, Depth32>(),
  };
}

}  // namespace
