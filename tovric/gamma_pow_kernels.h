// The power law of the gamma stage for float samples, as vector kernels
// over an instruction-set policy (simd_sse2.h, simd_avx2.h). Each sample s
// gets exactly the bits of the scalar expression
//     float(x < 0 ? -pow(-x, e) : pow(x, e)),   x = double(s),
// pow being the C library's, for every float and every exponent e > 0.
//
// How: the kernels compute x^e in double precision, to within a bound of
// a few hundred units in the last place (worked out below, where each part
// is computed), and narrow it to a float. The library's pow is within one
// unit of x^e (glibc's, and mingw's x87 one). Two doubles that close round
// to different floats only when a rounding boundary, the midpoint of two
// adjacent floats, lies between them: so where the kernel's double is
// farther than kMidpointMargin units from every midpoint, its float is the
// library's. Every other sample (about one in 2^14) is computed by the
// scalar expression itself, as are zeros of negative sign, infinities, NaN
// and results that would be subnormal in single precision. Results far
// beyond the float range are exactly 0 or infinity whichever way they are
// computed.
//
// Two forms compute the double:
// - the table form, for exponents that are floats (as the gamma stage's
//   are) up to kTableExponentMax, and rows long enough to pay for its
//   tables: x = 2^E m with m in [1, 2), and
//   x^e = 2^(E e) c^-e (1 + d)^e, c close to 1/m from a table and d = m c - 1;
//   the row's tables hold 2^(E e) for every E and c^-e for every c, and
//   (1 + d)^e is a short binomial series;
// - the general form, for any exponent: exp(e ln x).
//
// Every operation is a lane-by-lane IEEE double operation in the default
// rounding mode (the plug-in's entry sets it), with no fused multiply-add
// and no subnormal intermediate, so the SSE2 and AVX2 forms give the same
// bits, and nothing but the library's pow, where it is called, depends on
// the x87 state.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exp_reduction.h"
#include "kernel_inline.h"
#include "operator_math_table.h"

// ln z = ln(1/c) + ln(zc) for z in one of 128 intervals, c close to the
// reciprocal of the interval's middle.
struct GammaLogEntry {
  double scale;  // c, a float, so that z c (z a float too) is exact
  double log;    // -ln c, rounded to double
};

// The general logarithm's intervals (below), and the table form's: z in
// [1 + j/128, 1 + (j + 1)/128).
extern const GammaLogEntry kGammaLogTable[128];
extern const GammaLogEntry kGammaMantissaTable[128];

namespace {

// Error bounds below are in units u = 2^-53 of the value concerned; a
// double r in [2^q, 2^(q+1)) has its last place 2^(q-52) >= u r, so a
// bound of n u r is within n units in the last place.

// The logarithm. x = 2^k z, with z in [kLogOffset, 2 kLogOffset): the
// offset's bits subtracted from x's give k in the exponent field and, in
// the top 7 bits of the fraction, the index i of z's interval, which grow
// with z (1/256 wide below 1, 1/128 above). Interval 80 is
// [1 - 1/512, 1 + 1/256) and its c is 1, so that near x = 1 the logarithm
// is r alone, exact, and keeps its relative accuracy however small.
// r = z c - 1 is exact (z c is a product of two floats, and within a factor
// of 2 of 1), |r| <= 2^-8, and ln(1 + r) is its Taylor polynomial of
// degree 7 (the next term is below 2^-67).
//
// Rounding error of the result L, relative to |ln x|. With k = 0: the
// table's -ln c (within u |ln c|, and |ln c| <= 2.002 |ln z| over every
// interval), the polynomial (about 1.02 u |ln(1 + r)|, and |r| <= 1.003
// |ln z|) and the last sum (u) make at most 4.1 u, the truncation adding
// less than 2^-58. With k != 0, |ln x| >= 0.3155 (ln 2 less the largest
// |ln z|): the table (u 0.378), the two sums (u |L| and u (|L| + 0.004))
// and the small terms stay below 3.3 u |ln x|. k ln 2 is exact to far below
// u: |k| <= 150 for a float.
constexpr uint64_t kLogOffsetBits = 0x3FE5F00000000000;  // 0.685546875
constexpr uint64_t kExponentFieldMask = 0xFFF0000000000000;
constexpr double kLogLn2High = 0x1.62e42fefa3800p-1;  // ln 2 in 43 bits: k times it is exact
constexpr double kLogLn2Low = 0x1.ef35793c76730p-45;   // the rest of ln 2
constexpr double kTwo52 = 0x1p52;
constexpr uint64_t kLogExponentBias = uint64_t(1024) << 52;
constexpr double kLog3 = 1.0 / 3.0;
constexpr double kLog4 = -1.0 / 4.0;
constexpr double kLog5 = 1.0 / 5.0;
constexpr double kLog6 = -1.0 / 6.0;
constexpr double kLog7 = 1.0 / 7.0;

// For a float x > 0 as a double (a normal double, the float's subnormals
// included), so with at most 24 significant bits.
template <typename V>
KERNEL_INLINE typename V::D PowLog(typename V::D x) {
  using D = typename V::D;
  const D shifted = V::SubBitsD(x, V::SetBitsD(kLogOffsetBits));
  D scale, logScale;
  V::TableEntries(V::ShiftRightBitsD(shifted, 45), &kGammaLogTable[0].scale, scale, logScale);
  // z: x with k taken from its exponent field (the shifted exponent field
  // is k in two's complement).
  const D z = V::SubBitsD(x, V::AndD(shifted, V::SetBitsD(kExponentFieldMask)));
  // k + 1024 >= 0 in the low bits of 2^52, as a double; then k, exactly.
  const D biasedK = V::ShiftRightBitsD(V::AddBitsD(shifted, V::SetBitsD(kLogExponentBias)), 52);
  const D k = V::SubD(V::OrD(biasedK, V::SetD(kTwo52)), V::SetD(kTwo52 + 1024.0));
  const D r = V::SubD(V::MulD(z, scale), V::SetD(1.0));
  // ln(1 + r) = r + r^2 q, q's six terms in pairs (shorter chains than
  // one after the other).
  const D r2 = V::MulD(r, r);
  const D q = V::AddD(V::AddD(V::SetD(-0.5), V::MulD(r, V::SetD(kLog3))),
                      V::MulD(r2, V::AddD(V::AddD(V::SetD(kLog4), V::MulD(r, V::SetD(kLog5))),
                                          V::MulD(r2, V::AddD(V::SetD(kLog6), V::MulD(r, V::SetD(kLog7)))))));
  const D log1p = V::AddD(r, V::MulD(r2, q));
  const D high = V::AddD(V::MulD(k, V::SetD(kLogLn2High)), logScale);
  const D low = V::AddD(V::MulD(k, V::SetD(kLogLn2Low)), log1p);
  return V::AddD(high, low);
}

// The exponential, for y in [kExpLowest, kExpHighest]: exp y =
// 2^(k/128) e^r with k the integer nearest y 128/ln 2 and
// r = y - k ln2/128, |r| <= ln2/256, the power of two split into
// 2^(k >> 7), exact, and the table's 2^((k & 127)/128), and e^r - 1 its
// Taylor polynomial of degree 5 (the next term is below 2^-60 of it). The
// high part of ln2/128 is short enough that k times it is exact, and the
// first subtraction is exact too, so that r carries no error beyond its
// rounding; the result is within 1.1 u of exp y, and a normal double.
constexpr double kExpLowest = -110.0;     // e^-110 < 2^-158
constexpr double kExpHighest = 95.0;      // e^95 > 2^137

template <typename V>
KERNEL_INLINE typename V::D PowExp(typename V::D y) {
  using D = typename V::D;
  D t, r;
  ExpReduction<V>(y, t, r);
  const D r2 = V::MulD(r, r);
  const D poly = V::AddD(V::AddD(V::SetD(0.5), V::MulD(r, V::SetD(kExp3))),
                         V::MulD(r2, V::AddD(V::SetD(kExp4), V::MulD(r, V::SetD(kExp5)))));
  return ExpFromReduction<V>(t, V::AddD(r, V::MulD(r2, poly)));
}

// 2^w for |w| <= 400, within 1.5 u: w = n + f with n the nearest integer
// and f = w - n exact, |f| <= 1/2; 2^n exact, and 2^f = exp(f ln 2) (the
// product within 0.35 u of f ln 2, the exponential within 1.1 u).
constexpr double kLn2 = 0x1.62e42fefa39efp-1;

template <typename V>
KERNEL_INLINE typename V::D PowExp2(typename V::D w) {
  using D = typename V::D;
  const D shifter = V::SetD(kExpShifter);
  const D t = V::AddD(w, shifter);
  const D f = V::SubD(w, V::SubD(t, shifter));
  return V::MulD(PowExp<V>(V::MulD(f, V::SetD(kLn2))), V::ExponentFromShifted(t, shifter, 1023, 0));
}

// The general form. y = e L is within 5.3 u |y| of e ln x (L's 4.2 u and
// the product's rounding), so exp y is within 5.3 u |y| + 1.1 u of x^e:
// below 475 u wherever x^e is a normal float (|y| <= 88.8). Beyond
// [kExpLowest, kExpHighest] y is clamped: the result is then far outside
// the float range, on the same side. Zeros, infinities and NaN give NaN
// here (zeros are settled in FinishSamples).
constexpr double kLeastFloat = 0x1p-149;
constexpr double kGreatestFloat = 0x1.fffffep127;

template <typename V>
KERNEL_INLINE typename V::D GeneralPow(const float* p, double exponent) {
  using D = typename V::D;
  const D magnitude = V::AndNotD(V::SetD(-0.0), V::WidenF(p));
  const D finite = V::AndD(V::GreaterEqualD(magnitude, V::SetD(kLeastFloat)),
                           V::LessEqualD(magnitude, V::SetD(kGreatestFloat)));
  // The other lanes take the logarithm of 1, which is harmless.
  const D y = V::MulD(V::SetD(exponent), PowLog<V>(V::SelectD(finite, magnitude, V::SetD(1.0))));
  const D r = PowExp<V>(V::MinD(V::MaxD(y, V::SetD(kExpLowest)), V::SetD(kExpHighest)));
  return V::SelectD(finite, r, V::SetD(std::numeric_limits<double>::quiet_NaN()));
}

// The table form, for a float e, 0 < e <= kTableExponentMax. A normal
// float x is 2^(E - 127) m, E its exponent field, m in [1, 2) its fraction
// with a 1 before it; the top 7 bits of the fraction choose the entry j,
// whose c is 2/(m0 + m1) rounded to a float for the interval [m0, m1) of
// m, so that d = m c - 1 is exact (as in the logarithm) and
// |d| <= 0.00389. Then
//   x^e = 2^((E - 127) e) c^-e (1 + d)^e = S A (1 + d q),
// q = C(e,1) + C(e,2) d + ... + C(e,6) d^5 the binomial series, whose
// remaining terms stay below 2^-49 = 16 u of (1 + d)^e for e <= 10 (the
// largest at e = 10, computed with mpmath).
// S = H L, H = 2^((16 (E >> 4) - 127) e) and L = 2^((E & 15) e) each from
// PowExp2, within 4 u. A = exp(e ln(1/c)) with |e ln(1/c)| <= 6.92, the
// table's ln(1/c) and the product within 2 u of it, so within 15 u. The
// products S A and S A d within u each, the series' own roundings (a term
// below 0.04 of the sum) and the last sum below 2 u more: the result is
// within 40 u of x^e. H is clamped to 2^-400..2^400 when its exponent is
// beyond that, where the result is already beyond the float range on the
// same side (L <= 2^150). S is NaN for the exponent fields of zeros,
// subnormals, infinities and NaN.
constexpr double kTableExponentMax = 10.0;
constexpr double kPowerClamp = 400.0;
constexpr uint64_t kFractionBits = 0x000FFFFFFFFFFFFF;

struct PowTables {
  double mantissa[128][2];  // c and c^-e for each j
  double power[256];        // 2^((E - 127) e) for each exponent field E
  double binomial[6];       // C(e, 1) .. C(e, 6)
};

constexpr double kLaneIndices[4] = {0.0, 1.0, 2.0, 3.0};

template <typename V>
void FillPowTables(PowTables& t, double exponent) {
  using D = typename V::D;
  const D e = V::SetD(exponent);
  for (int j = 0; j < 128; j += V::kDoubles) {
    const double* entries[V::kDoubles];
#pragma GCC unroll 4
    for (int i = 0; i < V::kDoubles; ++i) entries[i] = &kGammaMantissaTable[j + i].scale;
    D c, log;
    V::LoadPairs(entries, c, log);
    double a[V::kDoubles];
    V::Lanes(PowExp<V>(V::MulD(e, log)), a);
#pragma GCC unroll 4
    for (int i = 0; i < V::kDoubles; ++i) {
      t.mantissa[j + i][0] = kGammaMantissaTable[j + i].scale;
      t.mantissa[j + i][1] = a[i];
    }
  }
  // (16 h - 127) e and l e are exact: a float times an integer of 7 bits.
  double high[16], low[16];
  for (int h = 0; h < 16; h += V::kDoubles) {
    const D index = V::AddD(V::LoadD(kLaneIndices), V::SetD(h));
    const D w = V::MulD(V::SubD(V::MulD(index, V::SetD(16.0)), V::SetD(127.0)), e);
    V::StoreD(high + h, PowExp2<V>(V::MinD(V::MaxD(w, V::SetD(-kPowerClamp)), V::SetD(kPowerClamp))));
    V::StoreD(low + h, PowExp2<V>(V::MulD(index, e)));
  }
  for (int h = 0; h < 16; ++h) {
    const D scale = V::SetD(high[h]);
    for (int l = 0; l < 16; l += V::kDoubles) {
      V::StoreD(t.power + 16 * h + l, V::MulD(scale, V::LoadD(low + l)));
    }
  }
  t.power[0] = t.power[255] = std::numeric_limits<double>::quiet_NaN();
  double c = exponent;
  t.binomial[0] = c;
  for (int n = 2; n <= 6; ++n) {
    c = c * (exponent - (n - 1)) / n;
    t.binomial[n - 1] = c;
  }
}

template <typename V>
KERNEL_INLINE typename V::D TablePow(const float* p, const PowTables& t, const typename V::D* binomial) {
  using D = typename V::D;
  uint32_t bits[V::kDoubles];
  std::memcpy(bits, p, sizeof bits);
  // Entry j's byte offset, 16 j, straight from the bits: the float's bits
  // 16..22 moved to 4..10.
  const char* mantissaBase = reinterpret_cast<const char*>(t.mantissa);
  const double* mantissa[V::kDoubles];
  const double* power[V::kDoubles];
#pragma GCC unroll 4
  for (int i = 0; i < V::kDoubles; ++i) {
    mantissa[i] = reinterpret_cast<const double*>(mantissaBase + ((bits[i] >> 12) & 0x7F0));
    power[i] = &t.power[(bits[i] >> 23) & 255];
  }
  D c, a;
  V::LoadPairs(mantissa, c, a);
  const D s = V::LoadLanes(power);
  const D m = V::OrD(V::AndD(V::WidenF(p), V::SetBitsD(kFractionBits)), V::SetD(1.0));
  const D d = V::SubD(V::MulD(m, c), V::SetD(1.0));
  const D d2 = V::MulD(d, d);
  const D q = V::AddD(V::AddD(binomial[0], V::MulD(d, binomial[1])),
                      V::MulD(d2, V::AddD(V::AddD(binomial[2], V::MulD(d, binomial[3])),
                                          V::MulD(d2, V::AddD(binomial[4], V::MulD(d, binomial[5]))))));
  const D sa = V::MulD(s, a);
  return V::AddD(sa, V::MulD(V::MulD(sa, d), q));
}

// The scalar expression the kernels reproduce, for the lanes they leave to
// the library.
__attribute__((noinline)) float PowSampleByLibrary(float s, double exponent) {
  const double x = s;
  return static_cast<float>(x < 0.0 ? -std::pow(-x, exponent) : std::pow(x, exponent));
}

// The narrowing and its test. A double r in [2^q, 2^(q+1)) lies within
// kMidpointMargin units of its last place (2^(q-52)) of a midpoint of two
// floats where the low 29 bits of its fraction are within that of 2^28:
// shifted down by 2^28 - margin modulo 2^29, they are then below twice the
// margin, that is zero in every bit above those of the margin. The margin
// leaves over 15000 units of room for the library's error beyond the
// kernels' 475: some 2^-39 of the result, which mingw's pow at the x87's
// double precision keeps well inside too.
// The test holds for r from 2^-126 up; from 2^128 up r narrows to
// infinity, and below 2^-151 to zero, as any value within 2^-40 of it.
// Everything between, and NaN, is left to the library.
constexpr uint64_t kMidpointMargin = 1 << 14;
constexpr uint64_t kNearMidpointStart = (uint64_t(1) << 28) - kMidpointMargin;
constexpr uint64_t kNearMidpointBits = ((uint64_t(1) << 29) - 1) & ~(2 * kMidpointMargin - 1);
constexpr double kLeastNormalFloat = 0x1p-126;
constexpr double kBelowFloats = 0x1p-151;

// V::kDoubles samples at p, in place, given the kernel's doubles r for
// them. Zeros become 0 (pow(+0, e) is +0); the sign is x's.
template <typename V>
KERNEL_INLINE void FinishSamples(float* p, typename V::D r, double exponent) {
  using D = typename V::D;
  const D x = V::WidenF(p);
  const D zero = V::EqualD(x, V::ZeroD());
  // Where r is near a midpoint the masked bits are all zero, and less 1
  // negative: the sign bit marks those lanes.
  const D fromStart = V::SubBitsD(r, V::SetBitsD(kNearMidpointStart));
  const D near = V::SubBitsD(V::AndD(fromStart, V::SetBitsD(kNearMidpointBits)), V::SetBitsD(1));
  const D inRange =
      V::OrD(V::GreaterEqualD(r, V::SetD(kLeastNormalFloat)), V::LessD(r, V::SetD(kBelowFloats)));
  const D decided = V::OrD(V::AndNotD(near, inRange), zero);
  const D result = V::OrD(V::AndNotD(zero, r), V::AndD(V::SetD(-0.0), x));
  // -0 is left to the library too: pow(-0, e) is -0 for an odd integer e.
  const int byLibrary = (~V::MaskBits(decided) | (V::MaskBits(zero) & V::MaskBits(x))) & V::kAllLanes;
  if (__builtin_expect(byLibrary == 0, 1)) {
    V::NarrowStore(p, result);
    return;
  }
  float in[V::kDoubles];
  std::memcpy(in, p, sizeof in);
  V::NarrowStore(p, result);
  for (int i = 0; i < V::kDoubles; ++i) {
    if (byLibrary & (1 << i)) p[i] = PowSampleByLibrary(in[i], exponent);
  }
}

// Up to kBlockSamples samples, in two passes: the doubles first, then
// their narrowing, which keeps each pass's chain of dependent operations
// short enough for the processor to overlap many of them.
constexpr int kBlockSamples = 128;

template <typename V, typename Pow>
KERNEL_INLINE void PowBlock(float* p, int vectors, double exponent, const Pow& pow) {
  double r[kBlockSamples];
  for (int v = 0; v < vectors; ++v) V::StoreD(r + v * V::kDoubles, pow(p + v * V::kDoubles));
  for (int v = 0; v < vectors; ++v) {
    FinishSamples<V>(p + v * V::kDoubles, V::LoadD(r + v * V::kDoubles), exponent);
  }
}

template <typename V, typename Pow>
KERNEL_INLINE void PowSamples(float* row, size_t samples, double exponent, const Pow& pow) {
  size_t i = 0;
  for (; i + kBlockSamples <= samples; i += kBlockSamples) {
    PowBlock<V>(row + i, kBlockSamples / V::kDoubles, exponent, pow);
  }
  const int vectors = int((samples - i) / V::kDoubles);
  if (vectors > 0) {
    PowBlock<V>(row + i, vectors, exponent, pow);
    i += size_t(vectors) * V::kDoubles;
  }
  if (i < samples) {
    // The last few through a full vector of lanes, the rest of it ones.
    float lanes[V::kDoubles];
    for (float& lane : lanes) lane = 1.0f;
    std::memcpy(lanes, row + i, (samples - i) * sizeof(float));
    PowBlock<V>(lanes, 1, exponent, pow);
    std::memcpy(row + i, lanes, (samples - i) * sizeof(float));
  }
}

// The two forms as the blocks take them.
template <typename V>
struct GeneralForm {
  double exponent;
  KERNEL_INLINE typename V::D operator()(const float* p) const { return GeneralPow<V>(p, exponent); }
};

template <typename V>
struct TableForm {
  const PowTables& tables;
  typename V::D binomial[6];
  KERNEL_INLINE typename V::D operator()(const float* p) const { return TablePow<V>(p, tables, binomial); }
};

// Rows shorter than this take the general form: filling the tables costs
// about as much as that many samples.
constexpr size_t kTableRowMin = 128;

// A row of float samples, in place: each gets the scalar expression's bits
// for this exponent. An exponent that is not finite and above zero (which
// the gamma stage gives only for a gamma below 3e-39) is left to the
// library whole.
template <typename V>
void PowRow(float* row, size_t samples, double exponent) {
  if (!(exponent > 0.0 && exponent <= std::numeric_limits<double>::max())) {
    for (size_t i = 0; i < samples; ++i) row[i] = PowSampleByLibrary(row[i], exponent);
    return;
  }
  if (exponent <= kTableExponentMax && double(float(exponent)) == exponent && samples >= kTableRowMin) {
    PowTables tables;
    FillPowTables<V>(tables, exponent);
    const double* c = tables.binomial;
    const TableForm<V> form = {
        tables, {V::SetD(c[0]), V::SetD(c[1]), V::SetD(c[2]), V::SetD(c[3]), V::SetD(c[4]), V::SetD(c[5])}};
    PowSamples<V>(row, samples, exponent, form);
  } else {
    PowSamples<V>(row, samples, exponent, GeneralForm<V>{exponent});
  }
}

}  // namespace
