// The kernels compiled for SSE2, the baseline of both builds.
#include "simd_sse2.h"
#include "operator_kernel_set.h"

const OperatorKernels& Sse2Kernels() {
  static const OperatorKernels kernels = KernelSetFor<Sse2>("SSE2");
  return kernels;
}
