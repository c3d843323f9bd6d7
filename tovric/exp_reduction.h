// The two ends of the vector exponentials (operator_math_kernels.h,
// gamma_pow_kernels.h), which differ only in the polynomial between them:
// exp x = 2^(k/128) e^r, the reduction of x to k and r, and the result
// from k and p = e^r - 1.
#pragma once

#include "kernel_inline.h"
#include "operator_math_table.h"

namespace {

// t: x 128/ln 2 plus the shifter, whose low bits hold k, the integer
// nearest x 128/ln 2; r = x - k ln2/128, with ln2/128 as a pair whose high
// part is short enough that k times it is exact.
template <typename V>
KERNEL_INLINE void ExpReduction(typename V::D x, typename V::D& t, typename V::D& r) {
  using D = typename V::D;
  const D shifter = V::SetD(kExpShifter);
  t = V::AddD(V::MulD(x, V::SetD(kExpInvLn2N)), shifter);
  const D k = V::SubD(t, shifter);
  r = V::SubD(V::SubD(x, V::MulD(k, V::SetD(kExpLn2NHigh))), V::MulD(k, V::SetD(kExpLn2NLow)));
}

// 2^(k/128) (1 + p): the table's 2^((k & 127)/128) as a pair of doubles
// and 2^(k >> 7), exact.
template <typename V>
KERNEL_INLINE typename V::D ExpFromReduction(typename V::D t, typename V::D p) {
  using D = typename V::D;
  D tableHigh, tableLow;
  V::TableEntries(t, &kExp2Table[0].high, tableHigh, tableLow);
  const D scale = V::ExponentFromShifted(t, V::SetD(kExpShifter), kExpBias, 7);
  return V::MulD(V::AddD(tableHigh, V::AddD(V::MulD(tableHigh, p), tableLow)), scale);
}

}  // namespace
