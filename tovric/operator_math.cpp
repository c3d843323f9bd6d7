/*
 * Evaluates one value through the SSE2 vector kernels and returns lane 0.
 */
#include "operator_math.h"

#include "operator_math_kernels.h"
#include "simd_sse2.h"

double OperatorSin(double x) {
  double lanes[Sse2::kDoubles];
  Sse2::Lanes(SinKernel<Sse2>(Sse2::SetD(x)), lanes);
  return lanes[0];
}

double OperatorExp(double x) {
  double lanes[Sse2::kDoubles];
  // Past 708 in magnitude, or for NaN, the kernel takes std::exp's result.
  Sse2::Lanes(ExpKernel<Sse2>(Sse2::SetD(x)), lanes);
  return lanes[0];
}
