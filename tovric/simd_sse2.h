// The operations the vector kernels are written in, for SSE2 (the baseline
// of both builds): four float lanes or two double lanes per register.
//
// Every operation here is a lane-by-lane IEEE operation (no fused
// multiply-add, no approximate reciprocal), so a kernel gives each pixel
// exactly the bits the scalar formula gives it, whatever the width of the
// registers it runs on. The kernels are templates over this policy; the
// wider policy (simd_avx2.h) has the same names.
//
// Everything is in an unnamed namespace: the kernels are compiled once per
// instruction set, and no function compiled for a wider set may ever be
// shared with (and so called from) the baseline code.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace {

struct Sse2 {
  static constexpr int kFloats = 4;
  static constexpr int kDoubles = 2;
  using F = __m128;
  using D = __m128d;

  // Floats.
  static F LoadF(const float* p) { return _mm_loadu_ps(p); }
  static void StoreF(float* p, F v) { _mm_storeu_ps(p, v); }
  static F SetF(float v) { return _mm_set1_ps(v); }
  static F AddF(F a, F b) { return _mm_add_ps(a, b); }
  static F SubF(F a, F b) { return _mm_sub_ps(a, b); }
  static F MulF(F a, F b) { return _mm_mul_ps(a, b); }
  // (a > b) ? a : b and (a < b) ? a : b, lane by lane: b where either is NaN.
  static F MaxF(F a, F b) { return _mm_max_ps(a, b); }
  static F MinF(F a, F b) { return _mm_min_ps(a, b); }

  // Doubles.
  static D LoadD(const double* p) { return _mm_loadu_pd(p); }
  static void StoreD(double* p, D v) { _mm_storeu_pd(p, v); }
  static D SetD(double v) { return _mm_set1_pd(v); }
  static D ZeroD() { return _mm_setzero_pd(); }
  static D AddD(D a, D b) { return _mm_add_pd(a, b); }
  static D SubD(D a, D b) { return _mm_sub_pd(a, b); }
  static D MulD(D a, D b) { return _mm_mul_pd(a, b); }
  static D DivD(D a, D b) { return _mm_div_pd(a, b); }
  static D MaxD(D a, D b) { return _mm_max_pd(a, b); }
  static D MinD(D a, D b) { return _mm_min_pd(a, b); }
  static D AndD(D a, D b) { return _mm_and_pd(a, b); }
  static D AndNotD(D a, D b) { return _mm_andnot_pd(a, b); }  // ~a & b
  static D OrD(D a, D b) { return _mm_or_pd(a, b); }
  static D LessEqualD(D a, D b) { return _mm_cmple_pd(a, b); }
  static D LessD(D a, D b) { return _mm_cmplt_pd(a, b); }
  static D GreaterEqualD(D a, D b) { return _mm_cmpge_pd(a, b); }
  // mask ? a : b, the mask all ones or all zeros per lane.
  static D SelectD(D mask, D a, D b) { return OrD(AndD(mask, a), AndNotD(mask, b)); }
  // One bit per lane, set where the mask lane is set.
  static int MaskBits(D mask) { return _mm_movemask_pd(mask); }
  static constexpr int kAllLanes = 3;

  // kDoubles floats in the low lanes of a float register, widened to
  // doubles, and back (rounded to nearest).
  using H = __m128;
  // Two floats at any address (a float row may start anywhere).
  static H LoadH(const float* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  static H SetH(float v) { return _mm_set1_ps(v); }
  static H MaxH(H a, H b) { return _mm_max_ps(a, b); }
  static H MinH(H a, H b) { return _mm_min_ps(a, b); }
  static D WidenH(H v) { return _mm_cvtps_pd(v); }
  static D WidenF(const float* p) { return WidenH(LoadH(p)); }
  static H NarrowD(D v) { return _mm_cvtpd_ps(v); }
  static void NarrowStore(float* p, D v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(NarrowD(v)));
  }
  // The value rounded to single precision, as a double.
  static D RoundToFloat(D v) { return WidenH(NarrowD(v)); }
  // For each lane, the pair of doubles at table[2 (k & 127)] and the one
  // after it, k being the low word of the lane's bits.
  static void TableEntries(D t, const double* table, D& first, D& second) {
    int32_t k[kDoubles];
    LowWords(t, k);
    const double* p0 = table + 2 * (k[0] & 127);
    const double* p1 = table + 2 * (k[1] & 127);
    first = _mm_loadh_pd(_mm_load_sd(p0), p1);
    second = _mm_loadh_pd(_mm_load_sd(p0 + 1), p1 + 1);
  }
  // The gain table's entry of each lane (tone_mapping_kernels.h): its
  // channel sum times `candidates`, plus the number of places the lane's
  // own value lies above its sum's value (below: negative), plus `centre`.
  // False where any lane falls outside the table: a sum not below `sums`,
  // or more places away than the candidates.
  static bool GainEntries(D own, D near, D sum, int32_t sums, int32_t candidates, int32_t centre,
                          int32_t* entries) {
    const __m128i diff = _mm_sub_epi64(_mm_castpd_si128(own), _mm_castpd_si128(near));
    const __m128i halves = _mm_shuffle_epi32(diff, _MM_SHUFFLE(3, 1, 2, 0));  // low0 low1 high0 high1
    const __m128i low = halves;
    const __m128i high = _mm_srli_si128(halves, 8);
    const __m128i place = _mm_add_epi32(low, _mm_set1_epi32(centre));
    const __m128i s = _mm_cvttpd_epi32(sum);
    __m128i ok = _mm_cmpeq_epi32(high, _mm_srai_epi32(low, 31));
    ok = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), place), ok);
    ok = _mm_and_si128(ok, _mm_cmpgt_epi32(_mm_set1_epi32(candidates), place));
    ok = _mm_and_si128(ok, _mm_cmpgt_epi32(_mm_set1_epi32(sums), s));
    ok = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), s), ok);
    int32_t sumLanes[4], placeLanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sumLanes), s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(placeLanes), place);
    for (int p = 0; p < kDoubles; ++p) entries[p] = sumLanes[p] * candidates + placeLanes[p];
    return (_mm_movemask_ps(_mm_castsi128_ps(ok)) & 3) == 3;
  }
  static D LoadEntries(const double* table, const int32_t* entries) {
    return _mm_loadh_pd(_mm_load_sd(table + entries[0]), table + entries[1]);
  }

  static void Lanes(D v, double* out) { _mm_storeu_pd(out, v); }
  static D FromLanes(const double* in) { return _mm_loadu_pd(in); }
  // The three channels of kDoubles interleaved RGB pixels as doubles, the
  // samples converted exactly; exactly 3 x kDoubles samples are read.
  static void Channels(const uint8_t* px, D c[3]) {
    uint32_t first;
    uint16_t last;
    std::memcpy(&first, px, 4);
    std::memcpy(&last, px + 4, 2);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_insert_epi16(_mm_cvtsi32_si128(int(first)), last, 2);
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);
    Deinterleave(_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero), c);
  }
  static void Channels(const uint16_t* px, D c[3]) {
    uint32_t last;
    std::memcpy(&last, px + 4, 4);
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(px)),
                                             _mm_cvtsi32_si128(int(last)));
    Deinterleave(_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero), c);
  }
  static void Channels(const float* px, D c[3]) {
    const __m128 front = _mm_loadu_ps(px);
    const __m128 back = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(px + 4)));
    Deinterleave(_mm_cvtps_pd(front), _mm_cvtps_pd(_mm_movehl_ps(front, front)), _mm_cvtps_pd(back), c);
  }
  // The three channels of kDoubles interleaved pixels of integer samples,
  // each looked up in a table of doubles that covers all their values.
  template <typename Sample>
  static void TableChannels(const double* table, const Sample* px, D c[3]) {
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) c[k] = _mm_loadh_pd(_mm_load_sd(table + px[k]), table + px[3 + k]);
  }
  // Samples 0..3 and 4..5 of two pixels as int32 lanes.
  static void Deinterleave(__m128i front, __m128i back, D c[3]) {
    Deinterleave(_mm_cvtepi32_pd(front), _mm_cvtepi32_pd(_mm_srli_si128(front, 8)), _mm_cvtepi32_pd(back), c);
  }
  // d0 = (s0, s1), d1 = (s2, s3), d2 = (s4, s5): pixel 0 is s0..s2.
  static void Deinterleave(D d0, D d1, D d2, D c[3]) {
    c[0] = _mm_shuffle_pd(d0, d1, 2);  // s0, s3
    c[1] = _mm_shuffle_pd(d0, d2, 1);  // s1, s4
    c[2] = _mm_shuffle_pd(d1, d2, 2);  // s2, s5
  }

  // A value per pixel of two, at each of its three samples: g0 g0, g0 g1,
  // g1 g1 (the reverse of Deinterleave's order).
  static void SampleOrder(D g, D s[3]) {
    s[0] = _mm_unpacklo_pd(g, g);
    s[1] = g;
    s[2] = _mm_unpackhi_pd(g, g);
  }

  // kDoubles pixels from their channels' results, within range: integers
  // rounded to nearest (halves to even) and floats to single precision,
  // interleaved and stored.
  template <typename Sample>
  static void StorePixels(const D c[3], Sample* px) {
    int32_t lanes[3][4];
    for (int k = 0; k < 3; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes[k]), _mm_cvtpd_epi32(c[k]));
    for (int p = 0; p < kDoubles; ++p) {
      for (int k = 0; k < 3; ++k) px[3 * p + k] = static_cast<Sample>(lanes[k][p]);
    }
  }
  static void StorePixels(const D c[3], float* px) {
    float lanes[3][4];
    for (int k = 0; k < 3; ++k) _mm_storeu_ps(lanes[k], _mm_cvtpd_ps(c[k]));
    for (int p = 0; p < kDoubles; ++p) {
      for (int k = 0; k < 3; ++k) px[3 * p + k] = lanes[k][p];
    }
  }

  // The low 32 bits of each lane's bit pattern.
  static void LowWords(D v, int32_t* out) {
    const __m128i i = _mm_castpd_si128(v);
    out[0] = _mm_cvtsi128_si32(i);
    out[1] = _mm_cvtsi128_si32(_mm_srli_si128(i, 8));
  }
  // For t = shifter + k, with shifter = 1.5 x 2^52 and an integer k of at
  // least -bias: the double 2^((k + bias) / 2^shift - 1023), exactly; its
  // exponent field is (k + bias) >> shift.
  static D ExponentFromShifted(D t, D shifter, int64_t bias, int shift) {
    const __m128i k = _mm_sub_epi64(_mm_castpd_si128(t), _mm_castpd_si128(shifter));
    const __m128i biased = _mm_add_epi64(k, _mm_set1_epi64x(bias));
    return _mm_castsi128_pd(_mm_slli_epi64(_mm_srli_epi64(biased, shift), 52));
  }

  // The lanes' bit patterns as 64-bit integers: a lane of the given bits,
  // sums and differences modulo 2^64, and a logical shift right.
  static D SetBitsD(uint64_t bits) { return _mm_castsi128_pd(_mm_set1_epi64x(int64_t(bits))); }
  static D AddBitsD(D a, D b) {
    return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(a), _mm_castpd_si128(b)));
  }
  static D SubBitsD(D a, D b) {
    return _mm_castsi128_pd(_mm_sub_epi64(_mm_castpd_si128(a), _mm_castpd_si128(b)));
  }
  static D ShiftRightBitsD(D a, int n) { return _mm_castsi128_pd(_mm_srli_epi64(_mm_castpd_si128(a), n)); }
  // a == b, lane by lane: false where either is NaN.
  static D EqualD(D a, D b) { return _mm_cmpeq_pd(a, b); }
  // For each lane i, the double at p[i]; and the pair of doubles at p[i],
  // the first of each pair in first and the other in second.
  static D LoadLanes(const double* const* p) { return _mm_loadh_pd(_mm_load_sd(p[0]), p[1]); }
  static void LoadPairs(const double* const* p, D& first, D& second) {
    const D a = _mm_loadu_pd(p[0]), b = _mm_loadu_pd(p[1]);
    first = _mm_unpacklo_pd(a, b);
    second = _mm_unpackhi_pd(a, b);
  }
};

}  // namespace
