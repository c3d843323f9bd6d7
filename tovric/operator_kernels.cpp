#include "operator_kernels.h"

// The processor's own report, which also tells whether the system saves
// the wide registers (without that, AVX2 counts as absent).
bool Avx2Usable() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}

const OperatorKernels& ActiveKernels() {
  static const OperatorKernels& chosen = Avx2Usable() ? Avx2Kernels() : Sse2Kernels();
  return chosen;
}
