// The kernels compiled for AVX2 (without FMA): used only where the
// processor has AVX2 and the system saves its registers (ActiveKernels).
// This unit includes nothing but the kernels, which all have internal
// linkage, so that no function compiled here can stand in for a baseline
// one elsewhere.
#include "simd_avx2.h"
#include "operator_kernel_set.h"

const OperatorKernels& Avx2Kernels() {
  static const OperatorKernels kernels = KernelSetFor<Avx2>("AVX2");
  return kernels;
}
