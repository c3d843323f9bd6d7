// Pellimar's curve kernels compiled for AVX2 (without FMA), run only where
// the processor has AVX2. Nothing is included here but the kernels, all of
// internal linkage, so no function compiled for AVX2 can stand in for a
// baseline one elsewhere.
#include "pellimar_curve_kernels.h"
#include "simd_avx2.h"

const PellimarCurveKernels& PellimarAvx2Kernels() {
  static const PellimarCurveKernels kernels = CurveKernelsFor<Avx2>();
  return kernels;
}
