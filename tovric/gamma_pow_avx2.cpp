// The power law compiled for AVX2 (without FMA): called only where the
// processor has AVX2 and the system saves its registers (gamma_pow.cpp).
// Everything here but the entry point has internal linkage, so that no
// function compiled for AVX2 can stand in for a baseline one elsewhere.
#include "gamma_pow.h"
#include "gamma_pow_kernels.h"
#include "simd_avx2.h"

void GammaPowRow32Avx2(float* row, size_t samples, double exponent) {
  PowRow<Avx2>(row, samples, exponent);
}
