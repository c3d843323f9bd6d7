/*
 * Binds a static reference to the AVX2 set where usable, else to SSE2's.
 */
#include "operator_kernels.h"

#include "cpu_features.h"

const OperatorKernels& ActiveKernels() {
  static const OperatorKernels& chosen = Avx2Usable() ? Avx2Kernels() : Sse2Kernels();
  return chosen;
}
