// The operations of the vector kernels for AVX2: eight float lanes or four
// double lanes per register. Only for the translation unit compiled for
// AVX2 (operator_kernels_avx2.cpp), whose kernels run only where the
// processor has it. The same names and the same lane-by-lane IEEE
// operations as simd_sse2.h, and no fused multiply-add (the build never
// contracts, and this unit is compiled without FMA), so the kernels give
// the same bits as their SSE2 forms.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace {

struct Avx2 {
  static constexpr int kFloats = 8;
  static constexpr int kDoubles = 4;
  using F = __m256;
  using D = __m256d;
  using H = __m128;  // kDoubles floats

  // Floats.
  static F LoadF(const float* p) { return _mm256_loadu_ps(p); }
  static void StoreF(float* p, F v) { _mm256_storeu_ps(p, v); }
  static F SetF(float v) { return _mm256_set1_ps(v); }
  static F AddF(F a, F b) { return _mm256_add_ps(a, b); }
  static F SubF(F a, F b) { return _mm256_sub_ps(a, b); }
  static F MulF(F a, F b) { return _mm256_mul_ps(a, b); }
  // (a > b) ? a : b and (a < b) ? a : b, lane by lane: b where either is NaN.
  static F MaxF(F a, F b) { return _mm256_max_ps(a, b); }
  static F MinF(F a, F b) { return _mm256_min_ps(a, b); }

  // Doubles.
  static D LoadD(const double* p) { return _mm256_loadu_pd(p); }
  static void StoreD(double* p, D v) { _mm256_storeu_pd(p, v); }
  static D SetD(double v) { return _mm256_set1_pd(v); }
  static D ZeroD() { return _mm256_setzero_pd(); }
  static D AddD(D a, D b) { return _mm256_add_pd(a, b); }
  static D SubD(D a, D b) { return _mm256_sub_pd(a, b); }
  static D MulD(D a, D b) { return _mm256_mul_pd(a, b); }
  static D DivD(D a, D b) { return _mm256_div_pd(a, b); }
  static D MaxD(D a, D b) { return _mm256_max_pd(a, b); }
  static D MinD(D a, D b) { return _mm256_min_pd(a, b); }
  static D AndD(D a, D b) { return _mm256_and_pd(a, b); }
  static D AndNotD(D a, D b) { return _mm256_andnot_pd(a, b); }  // ~a & b
  static D OrD(D a, D b) { return _mm256_or_pd(a, b); }
  // The ordered predicates: false where either is NaN, as the SSE2 ones.
  static D LessEqualD(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OS); }
  static D LessD(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OS); }
  static D GreaterEqualD(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GE_OS); }
  static D SelectD(D mask, D a, D b) { return _mm256_blendv_pd(b, a, mask); }
  static int MaskBits(D mask) { return _mm256_movemask_pd(mask); }
  static constexpr int kAllLanes = 15;

  static H LoadH(const float* p) { return _mm_loadu_ps(p); }
  static H SetH(float v) { return _mm_set1_ps(v); }
  static H MaxH(H a, H b) { return _mm_max_ps(a, b); }
  static H MinH(H a, H b) { return _mm_min_ps(a, b); }
  static D WidenH(H v) { return _mm256_cvtps_pd(v); }
  static D WidenF(const float* p) { return WidenH(LoadH(p)); }
  static H NarrowD(D v) { return _mm256_cvtpd_ps(v); }
  static void NarrowStore(float* p, D v) { _mm_storeu_ps(p, NarrowD(v)); }
  static D RoundToFloat(D v) { return WidenH(NarrowD(v)); }

  // For each lane, the pair of doubles at table[2 (k & 127)] and the one
  // after it, k being the low word of the lane's bits. Loaded one by one:
  // on the processors measured, a gather instruction is slower.
  static void TableEntries(D t, const double* table, D& first, D& second) {
    alignas(32) int32_t words[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(words), _mm256_castpd_si256(t));
    const double* p0 = table + 2 * (words[0] & 127);
    const double* p1 = table + 2 * (words[2] & 127);
    const double* p2 = table + 2 * (words[4] & 127);
    const double* p3 = table + 2 * (words[6] & 127);
    first = Pair(_mm_loadh_pd(_mm_load_sd(p0), p1), _mm_loadh_pd(_mm_load_sd(p2), p3));
    second = Pair(_mm_loadh_pd(_mm_load_sd(p0 + 1), p1 + 1), _mm_loadh_pd(_mm_load_sd(p2 + 1), p3 + 1));
  }
  static D Pair(__m128d low, __m128d high) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
  }
  // The gain table's entry of each lane (tone_mapping_kernels.h): its
  // channel sum times `candidates`, plus the number of places the lane's
  // own value lies above its sum's value (below: negative), plus `centre`.
  // False where any lane falls outside the table: a sum not below `sums`,
  // or more places away than the candidates.
  static bool GainEntries(D own, D near, D sum, int32_t sums, int32_t candidates, int32_t centre,
                          int32_t* entries) {
    const __m256i diff = _mm256_sub_epi64(_mm256_castpd_si256(own), _mm256_castpd_si256(near));
    const __m256i halves = _mm256_permutevar8x32_epi32(diff, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
    const __m128i low = _mm256_castsi256_si128(halves);
    const __m128i high = _mm256_extracti128_si256(halves, 1);
    const __m128i place = _mm_add_epi32(low, _mm_set1_epi32(centre));
    const __m128i s = _mm256_cvttpd_epi32(sum);
    __m128i ok = _mm_cmpeq_epi32(high, _mm_srai_epi32(low, 31));
    ok = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), place), ok);
    ok = _mm_and_si128(ok, _mm_cmpgt_epi32(_mm_set1_epi32(candidates), place));
    ok = _mm_and_si128(ok, _mm_cmpgt_epi32(_mm_set1_epi32(sums), s));
    ok = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), s), ok);
    const __m128i entry = _mm_add_epi32(_mm_mullo_epi32(s, _mm_set1_epi32(candidates)), place);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(entries), entry);
    return _mm_movemask_ps(_mm_castsi128_ps(ok)) == 15;
  }
  static D LoadEntries(const double* table, const int32_t* entries) {
    return Pair(_mm_loadh_pd(_mm_load_sd(table + entries[0]), table + entries[1]),
                _mm_loadh_pd(_mm_load_sd(table + entries[2]), table + entries[3]));
  }

  static void Lanes(D v, double* out) { _mm256_storeu_pd(out, v); }
  static D FromLanes(const double* in) { return _mm256_loadu_pd(in); }

  // The three channels of four interleaved RGB pixels, exactly 12 samples.
  static void Channels(const uint8_t* px, D c[3]) {
    Deinterleave(_mm256_cvtepi32_pd(Bytes4(px)), _mm256_cvtepi32_pd(Bytes4(px + 4)),
                 _mm256_cvtepi32_pd(Bytes4(px + 8)), c);
  }
  static void Channels(const uint16_t* px, D c[3]) {
    Deinterleave(_mm256_cvtepi32_pd(Words4(px)), _mm256_cvtepi32_pd(Words4(px + 4)),
                 _mm256_cvtepi32_pd(Words4(px + 8)), c);
  }
  static void Channels(const float* px, D c[3]) {
    Deinterleave(_mm256_cvtps_pd(_mm_loadu_ps(px)), _mm256_cvtps_pd(_mm_loadu_ps(px + 4)),
                 _mm256_cvtps_pd(_mm_loadu_ps(px + 8)), c);
  }
  // The three channels of four interleaved pixels of integer samples, each
  // looked up in a table of doubles that covers all their values.
  template <typename Sample>
  static void TableChannels(const double* table, const Sample* px, D c[3]) {
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
      c[k] = Pair(_mm_loadh_pd(_mm_load_sd(table + px[k]), table + px[3 + k]),
                  _mm_loadh_pd(_mm_load_sd(table + px[6 + k]), table + px[9 + k]));
    }
  }
  static __m128i Bytes4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(v)));
  }
  static __m128i Words4(const uint16_t* p) {
    return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  // d0 = (s0..s3), d1 = (s4..s7), d2 = (s8..s11): pixel 0 is s0..s2.
  static void Deinterleave(D d0, D d1, D d2, D c[3]) {
    const D x = _mm256_blend_pd(d0, d1, 0xC);         // s0 s1 | s6 s7
    const D y = _mm256_permute2f128_pd(d0, d2, 0x21);  // s2 s3 | s8 s9
    const D z = _mm256_blend_pd(d1, d2, 0xC);         // s4 s5 | s10 s11
    c[0] = _mm256_shuffle_pd(x, y, 0xA);  // s0 s3 | s6 s9
    c[1] = _mm256_shuffle_pd(x, z, 0x5);  // s1 s4 | s7 s10
    c[2] = _mm256_shuffle_pd(y, z, 0xA);  // s2 s5 | s8 s11
  }

  // A value per pixel of four, at each of its three samples: g0 g0 g0 g1,
  // g1 g1 g2 g2, g2 g3 g3 g3 (the reverse of Deinterleave's order).
  static void SampleOrder(D g, D s[3]) {
    s[0] = _mm256_permute4x64_pd(g, 0x40);
    s[1] = _mm256_permute4x64_pd(g, 0xA5);
    s[2] = _mm256_permute4x64_pd(g, 0xFE);
  }

  // Four pixels from their channels' results, within range: integers
  // rounded to nearest (halves to even) and floats to single precision,
  // interleaved and stored.
  static void StorePixels(const D c[3], uint8_t* px) {
    const __m128i words01 = _mm_packus_epi32(_mm256_cvtpd_epi32(c[0]), _mm256_cvtpd_epi32(c[1]));
    const __m128i words2 = _mm_packus_epi32(_mm256_cvtpd_epi32(c[2]), _mm_setzero_si128());
    // Bytes c0 p0..p3, c1 p0..p3, c2 p0..p3, then pixel by pixel.
    const __m128i bytes = _mm_packus_epi16(words01, words2);
    const __m128i order = _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1);
    const __m128i pixels = _mm_shuffle_epi8(bytes, order);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px), pixels);
    const uint32_t last = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(pixels, 8)));
    std::memcpy(px + 8, &last, 4);
  }
  static void StorePixels(const D c[3], uint16_t* px) {
    // Words c0 p0..p3, c1 p0..p3 and c2 p0..p3 (twice).
    const __m128i words01 = _mm_packus_epi32(_mm256_cvtpd_epi32(c[0]), _mm256_cvtpd_epi32(c[1]));
    const __m128i c2 = _mm256_cvtpd_epi32(c[2]);
    const __m128i words2 = _mm_packus_epi32(c2, c2);
    // Pixel 0, 1 and two channels of pixel 2; then the rest.
    const __m128i front = _mm_or_si128(
        _mm_shuffle_epi8(words01, _mm_setr_epi8(0, 1, 8, 9, -1, -1, 2, 3, 10, 11, -1, -1, 4, 5, 12, 13)),
        _mm_shuffle_epi8(words2, _mm_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1)));
    const __m128i back = _mm_or_si128(
        _mm_shuffle_epi8(words01, _mm_setr_epi8(-1, -1, 6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
        _mm_shuffle_epi8(words2, _mm_setr_epi8(4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), front);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(px + 8), back);
  }
  static void StorePixels(const D c[3], float* px) {
    const __m128 a = _mm256_cvtpd_ps(c[0]), b = _mm256_cvtpd_ps(c[1]), d = _mm256_cvtpd_ps(c[2]);
    const __m256 ab = _mm256_insertf128_ps(_mm256_castps128_ps256(a), b, 1);  // a0..a3 b0..b3
    const __m256 dd = _mm256_insertf128_ps(_mm256_castps128_ps256(d), d, 1);  // d0..d3 d0..d3
    // a0 b0 d0 a1 b1 d1 a2 b2, then d2 a3 b3 d3.
    const __m256 front = _mm256_blend_ps(
        _mm256_permutevar8x32_ps(ab, _mm256_setr_epi32(0, 4, 0, 1, 5, 0, 2, 6)),
        _mm256_permutevar8x32_ps(dd, _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 0, 0)), 0x24);
    const __m256 back = _mm256_blend_ps(
        _mm256_permutevar8x32_ps(ab, _mm256_setr_epi32(0, 3, 7, 0, 0, 0, 0, 0)),
        _mm256_permutevar8x32_ps(dd, _mm256_setr_epi32(2, 0, 0, 3, 0, 0, 0, 0)), 0x09);
    _mm256_storeu_ps(px, front);
    _mm_storeu_ps(px + 8, _mm256_castps256_ps128(back));
  }

  static D ExponentFromShifted(D t, D shifter, int64_t bias, int shift) {
    const __m256i k = _mm256_sub_epi64(_mm256_castpd_si256(t), _mm256_castpd_si256(shifter));
    const __m256i biased = _mm256_add_epi64(k, _mm256_set1_epi64x(bias));
    return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_srli_epi64(biased, shift), 52));
  }

  static D SetBitsD(uint64_t bits) {
    return _mm256_castsi256_pd(_mm256_set1_epi64x(int64_t(bits)));
  }
  static D AddBitsD(D a, D b) {
    return _mm256_castsi256_pd(_mm256_add_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
  }
  static D SubBitsD(D a, D b) {
    return _mm256_castsi256_pd(_mm256_sub_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
  }
  static D ShiftRightBitsD(D a, int n) {
    return _mm256_castsi256_pd(_mm256_srli_epi64(_mm256_castpd_si256(a), n));
  }
  static D EqualD(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static D LoadLanes(const double* const* p) {
    return Pair(_mm_loadh_pd(_mm_load_sd(p[0]), p[1]), _mm_loadh_pd(_mm_load_sd(p[2]), p[3]));
  }
  static void LoadPairs(const double* const* p, D& first, D& second) {
    const D a = Pair(_mm_loadu_pd(p[0]), _mm_loadu_pd(p[2]));  // lanes 0 and 2
    const D b = Pair(_mm_loadu_pd(p[1]), _mm_loadu_pd(p[3]));  // lanes 1 and 3
    first = _mm256_unpacklo_pd(a, b);
    second = _mm256_unpackhi_pd(a, b);
  }
};

}  // namespace
