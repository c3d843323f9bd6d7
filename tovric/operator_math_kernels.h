// The sine and exponential of Tovric's mapping pass, as vector kernels over
// an instruction-set policy (simd_sse2.h, simd_avx2.h).
//
// Both are double precision and accurate to the last place: each result is
// one of the two doubles next to the exact value, and almost always the
// nearer one, as from the C library. Lanes outside the range the kernel
// covers (and NaN) are handed to the C library one by one, which happens
// only for inputs that no image of nominal range produces. The scalar entry
// points (operator_math.h) run the same kernel on a single lane, so a pixel
// gets the same bits whichever path computes it.
#pragma once

#include <cmath>
#include <cstdint>

#include "exp_reduction.h"
#include "kernel_inline.h"
#include "operator_math_table.h"

namespace {

// sin x = x - x^3/3! + x^5/5! - x^7/7!, for |x| <= kSinRange. The next term
// is below 1e-19 of x there, and the sum of the small terms, added last to
// x, carries only rounding errors far below x's last place.
constexpr double kSinRange = 0.02;
constexpr double kSinTiny = 0x1p-26;
constexpr double kSin3 = -1.0 / 6.0;
constexpr double kSin5 = 1.0 / 120.0;
constexpr double kSin7 = -1.0 / 5040.0;

template <typename V>
KERNEL_INLINE typename V::D SinKernel(typename V::D x) {
  using D = typename V::D;
  const D x2 = V::MulD(x, x);
  const D poly = V::AddD(V::SetD(kSin3), V::MulD(x2, V::AddD(V::SetD(kSin5), V::MulD(x2, V::SetD(kSin7)))));
  const D tail = V::MulD(V::MulD(x, x2), poly);
  const D magnitude = V::AndNotD(V::SetD(-0.0), x);
  // Below 2^-26 the sine rounds to x itself; taken as it is, a zero keeps
  // its sign (x plus a zero tail would make -0 into +0).
  D result = V::SelectD(V::LessD(magnitude, V::SetD(kSinTiny)), x, V::AddD(x, tail));
  const D inRange = V::LessEqualD(magnitude, V::SetD(kSinRange));
  if (V::MaskBits(inRange) != V::kAllLanes) {
    double in[V::kDoubles], out[V::kDoubles];
    V::Lanes(x, in);
    V::Lanes(result, out);
    for (int i = 0; i < V::kDoubles; ++i) {
      if (!(std::fabs(in[i]) <= kSinRange)) out[i] = std::sin(in[i]);
    }
    result = V::FromLanes(out);
  }
  return result;
}

// exp x = 2^(k/128) e^r with k the integer nearest x 128/ln 2 and
// r = x - k ln2/128, |r| <= ln2/256: the power of two is split into
// 2^(k >> 7), exact, and the table entry 2^((k & 127)/128) as a pair of
// doubles, and e^r - 1 is its Taylor polynomial of degree 5 (the next term
// is below 1e-18). ln2/128 is a pair too, its high part short enough that
// k times it is exact, so r carries no error beyond its own rounding.
// Results stay normal for |x| <= kExpRange.
constexpr double kExpRange = 708.0;
constexpr double kExp2 = 1.0 / 2.0;

template <typename V>
KERNEL_INLINE typename V::D ExpKernel(typename V::D x) {
  using D = typename V::D;
  D t, r;
  ExpReduction<V>(x, t, r);
  const D poly =
      V::AddD(V::SetD(kExp2),
              V::MulD(r, V::AddD(V::SetD(kExp3),
                                 V::MulD(r, V::AddD(V::SetD(kExp4), V::MulD(r, V::SetD(kExp5)))))));
  const D p = V::AddD(r, V::MulD(V::MulD(r, r), poly));
  D result = ExpFromReduction<V>(t, p);
  const D magnitude = V::AndNotD(V::SetD(-0.0), x);
  const D inRange = V::LessEqualD(magnitude, V::SetD(kExpRange));
  if (V::MaskBits(inRange) != V::kAllLanes) {
    double in[V::kDoubles], out[V::kDoubles];
    V::Lanes(x, in);
    V::Lanes(result, out);
    for (int i = 0; i < V::kDoubles; ++i) {
      if (!(std::fabs(in[i]) <= kExpRange)) out[i] = std::exp(in[i]);
    }
    result = V::FromLanes(out);
  }
  return result;
}

}  // namespace
