// The vector kernels of Tovric's operator for the instruction set this
// processor offers: the row kernels of the neighbourhood passes and the
// per-pixel passes at each depth. Chosen once, at the first call; every set
// gives the same bits (the kernels differ only in how many lanes they run).
#pragma once

#include "cpu_features.h"
#include "mapping_constants.h"
#include "pass_chain.h"
#include "pitypes.h"

template <typename Sample>
struct PixelKernels {
  // Y = ((c0 + c2) + c1) / 3 of `count` pixels, into the statistics (the
  // sum in buffer order) and rounded to single precision into `single`.
  void (*statistics)(const Sample* px, int32 count, float* single, LuminanceStatistics& stats);
  // The mapping of `count` pixels in place, from their luminance in single
  // precision, edge map and blurred luminance.
  void (*map)(Sample* px, int32 count, const float* fY, const float* edge, const float* blurred,
              const MappingConstants& k);
  // 8-bit samples: the mapping's gain table for channel sums 0 .. sums - 1
  // (sums x kGainCandidates entries); NULL for the other depths.
  void (*gainTable)(const MappingConstants& k, int32 sums, double* table);
};

struct OperatorKernels {
  const char* name;
  RowKernel smooth;   // the blur's grid smoothing
  RowKernel averageQuartered;  // the blur's averaging, a chain's passes but the last
  RowKernel averageLast;       // the last pass of an averaging chain
  RowKernel edge;     // the edge filter
  RowKernel max3x3;   // the 3x3 maximum, never below 0
  RowKernel min3x3;   // the 3x3 minimum, never above 1, of the maximum's results
  PixelKernels<uint8> pixels8;
  PixelKernels<uint16> pixels16;
  PixelKernels<float> pixels32;
};

const OperatorKernels& ActiveKernels();

// The baseline set (SSE2), always available, and the AVX2 set, which only
// a processor with AVX2 may run (Avx2Usable, cpu_features.h).
const OperatorKernels& Sse2Kernels();
const OperatorKernels& Avx2Kernels();
