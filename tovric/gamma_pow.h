// The gamma stage's power law for rows of float samples, fast: each sample
// s becomes exactly float(x < 0 ? -pow(-x, e) : pow(x, e)) with x = s as a
// double and pow the C library's, for any float and any exponent e > 0
// (gamma_pow_kernels.h). Other exponents take that expression sample by
// sample.
#pragma once

#include <cstddef>

// The widest form the processor runs.
void GammaPowRow32(float* row, size_t samples, double exponent);

// The two forms, for comparing them: the SSE2 one runs everywhere, the AVX2
// one only where Avx2Usable() (cpu_features.h) says so.
void GammaPowRow32Sse2(float* row, size_t samples, double exponent);
void GammaPowRow32Avx2(float* row, size_t samples, double exponent);
