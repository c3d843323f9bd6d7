// The gamma stage's fast power for float rows against its scalar
// expression, bit for bit: every form (the dispatched one, SSE2 and, where
// the processor has it, AVX2), over the exponents the stage gives and a
// few beyond, on special values, random bit patterns, photographic values,
// dense runs of floats around 1 and around results that lie close to a
// float rounding boundary, and rows of every short length. Each input is
// run in long rows and in short ones, since the forms choose their method
// by row length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cpu_features.h"
#include "gamma_pow.h"

namespace {

// What the gamma stage computes for a 32-bit sample.
float ScalarPow(float s, double e) {
  const double x = s;
  return static_cast<float>(x < 0.0 ? -std::pow(-x, e) : std::pow(x, e));
}

// The exponent of the stage's 32-bit path for a gamma setting.
double StageExponent(float gamma) { return static_cast<float>(1.0 / gamma); }

// The stage's exponents for a spread of gammas, down to 1e-40, whose
// exponent is infinite; then two that the stage never gives: 0.1 as a
// double (not a float) and the double just above 10.
const double kExponents[] = {
    StageExponent(2.2f),    StageExponent(1.8f),  StageExponent(0.45f),  StageExponent(10.0f),
    StageExponent(1.7f),    StageExponent(0.01f), StageExponent(1e-6f),  StageExponent(0.5f),
    StageExponent(1 / 3.0f), StageExponent(0.1f), StageExponent(0.3f),   StageExponent(9.99f),
    StageExponent(0.07f),   StageExponent(0.03f), StageExponent(1e-30f), StageExponent(1e-40f),
    0.1,                    std::nextafter(10.0, 20.0),
};

using RowForm = void (*)(float*, size_t, double);

struct Form {
  const char* name;
  RowForm run;
};

std::vector<Form> Forms() {
  std::vector<Form> forms = {{"dispatched", GammaPowRow32}, {"SSE2", GammaPowRow32Sse2}};
  if (Avx2Usable()) forms.push_back({"AVX2", GammaPowRow32Avx2});
  return forms;
}

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::string Describe(float x, float got, float want, double e, const char* form, size_t rowLength) {
  char text[200];
  std::snprintf(text, sizeof text,
                "%s, rows of %zu, e = %a: x = %a (0x%08x) gave %a (0x%08x), expected %a (0x%08x)", form,
                rowLength, e, x, Bits(x), got, Bits(got), want, Bits(want));
  return text;
}

// Runs every form over the inputs cut into rows of each length and expects
// the expression's bits for every sample.
void ExpectAsExpression(const std::vector<float>& inputs, double e) {
  std::vector<float> expected(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) expected[i] = ScalarPow(inputs[i], e);
  const size_t kRowLengths[] = {inputs.size(), 61};
  for (const Form& form : Forms()) {
    for (const size_t rowLength : kRowLengths) {
      std::vector<float> row = inputs;
      for (size_t start = 0; start < row.size(); start += rowLength) {
        form.run(row.data() + start, std::min(rowLength, row.size() - start), e);
      }
      int reported = 0;
      for (size_t i = 0; i < row.size() && reported < 5; ++i) {
        if (Bits(row[i]) != Bits(expected[i])) {
          ADD_FAILURE() << Describe(inputs[i], row[i], expected[i], e, form.name, rowLength);
          ++reported;
        }
      }
    }
  }
}

const float kInf = std::numeric_limits<float>::infinity();

TEST(GammaPow, SpecialValues) {
  const float kMin = std::numeric_limits<float>::min();
  const float kMax = std::numeric_limits<float>::max();
  const float kTrueMin = std::numeric_limits<float>::denorm_min();
  std::vector<float> values = {0.0f,
                               kTrueMin,
                               2 * kTrueMin,
                               kMin - kTrueMin,
                               kMin,
                               std::nextafter(kMin, 1.0f),
                               1e-30f,
                               1e-10f,
                               0.5f,
                               std::nextafter(1.0f, 0.0f),
                               1.0f,
                               std::nextafter(1.0f, 2.0f),
                               2.0f,
                               4.0f,
                               1e10f,
                               1e30f,
                               std::nextafter(kMax, 0.0f),
                               kMax,
                               kInf,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::signaling_NaN(),
                               FromBits(0x7fc12345),
                               FromBits(0x7f800001)};
  // Both signs of each.
  const size_t count = values.size();
  for (size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  for (const double e : kExponents) {
    SCOPED_TRACE(e);
    ExpectAsExpression(values, e);
  }
}

TEST(GammaPow, RandomBitPatterns) {
  std::mt19937 random(7);
  for (const double e : kExponents) {
    SCOPED_TRACE(e);
    std::vector<float> values(12000);
    for (float& v : values) v = FromBits(static_cast<uint32_t>(random()));
    ExpectAsExpression(values, e);
  }
}

TEST(GammaPow, PhotographicValues) {
  // Mostly 0..4, with the tiny negative samples of real HDR files, zeros
  // and values of every small magnitude.
  std::mt19937 random(8);
  std::uniform_real_distribution<float> range(0.0f, 4.0f), tiny(-1e-3f, 1e-3f), exponent(-40.0f, 2.0f);
  for (const double e : kExponents) {
    SCOPED_TRACE(e);
    std::vector<float> values(12000);
    for (size_t i = 0; i < values.size(); ++i) {
      switch (i % 8) {
        case 0: values[i] = tiny(random); break;
        case 1: values[i] = std::exp2(exponent(random)); break;
        case 2: values[i] = 0.0f; break;
        default: values[i] = range(random); break;
      }
    }
    ExpectAsExpression(values, e);
  }
}

TEST(GammaPow, ConsecutiveFloatsAroundOne) {
  for (const double e : kExponents) {
    SCOPED_TRACE(e);
    std::vector<float> values;
    const uint32_t one = Bits(1.0f);
    for (uint32_t k = 0; k < 3000; ++k) {
      values.push_back(FromBits(one - 1500 + k));
      values.push_back(-FromBits(one - 1500 + k));
    }
    ExpectAsExpression(values, e);
  }
}

// Results that are exactly the midpoint of two floats, an odd number of 25
// significant bits: (1 + k 2^-12)^2 for odd k < 1696 and (1 + k 2^-8)^3 for
// odd k < 66 (gammas 1/2 and 1/3), with the floats next to each; and
// (k 2^-75)^2 for odd k < 4096, an odd multiple of half the least
// subnormal, below the least normal float. Whatever the library makes of
// the tie, the forms must make the same.
TEST(GammaPow, ExactMidpoints) {
  std::vector<float> squares, cubes;
  for (int k = 1; k < 1696; k += 2) {
    const float x = 1.0f + k * 0x1p-12f;
    for (const float v : {std::nextafter(x, 0.0f), x, std::nextafter(x, 2.0f)}) squares.push_back(v);
  }
  for (int k = 1; k < 4096; k += 2) squares.push_back(k * 0x1p-75f);
  for (int k = 1; k < 66; k += 2) {
    const float x = 1.0f + k * 0x1p-8f;
    for (const float v : {std::nextafter(x, 0.0f), x, std::nextafter(x, 2.0f)}) cubes.push_back(v);
  }
  ExpectAsExpression(squares, StageExponent(0.5f));
  ExpectAsExpression(cubes, StageExponent(1 / 3.0f));
}

// The library's result lies within 2^16 units of its last place of a float
// midpoint for about one float in 2^12: such inputs, found by search, and
// the 64 floats on either side of each. (For the largest exponents only a
// few floats near 1 have results in the float range, and next to none of
// them lie that close: those floats are all in ConsecutiveFloatsAroundOne.)
TEST(GammaPow, ConsecutiveFloatsAroundRoundingBoundaries) {
  std::mt19937 random(9);
  int exponentsWithBoundaries = 0;
  for (const double e : kExponents) {
    SCOPED_TRACE(e);
    // Inputs whose results are normal floats, most of them.
    const double span = std::isinf(e) ? 0.0 : std::min(126.0, 120.0 / e);
    std::uniform_real_distribution<double> log2x(-span, span);
    std::vector<float> values;
    int found = 0;
    for (int tries = 0; tries < 60000 && found < 6; ++tries) {
      const float x = static_cast<float>(std::exp2(log2x(random)));
      const double p = std::pow(static_cast<double>(x), e);
      uint64_t bits;
      std::memcpy(&bits, &p, sizeof bits);
      const int64_t fromMidpoint = int64_t(bits & ((uint64_t(1) << 29) - 1)) - (int64_t(1) << 28);
      if (!(p >= 0x1p-126 && p < 0x1p128) || std::llabs(fromMidpoint) > (1 << 16)) continue;
      ++found;
      for (int k = -64; k <= 64; ++k) values.push_back(FromBits(Bits(x) + k));
    }
    if (found > 0) ++exponentsWithBoundaries;
    ExpectAsExpression(values, e);
  }
  EXPECT_GE(exponentsWithBoundaries, 14);
}

// Every short length, and a few longer ones, each row inside a buffer of
// sentinels that must come through untouched.
TEST(GammaPow, RowsOfEveryLengthWriteOnlyTheRow) {
  const size_t kLengths[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 33, 127, 128, 129, 255, 1027};
  const size_t kGuard = 16;
  const float kSentinel = FromBits(0x7fa5a5a5);
  std::mt19937 random(10);
  std::uniform_real_distribution<float> range(-0.5f, 4.0f);
  for (const double e : {StageExponent(2.2f), StageExponent(0.01f)}) {
    for (const Form& form : Forms()) {
      for (const size_t length : kLengths) {
        SCOPED_TRACE(std::string(form.name) + ", length " + std::to_string(length) + ", e " +
                     std::to_string(e));
        std::vector<float> buffer(length + 2 * kGuard, kSentinel);
        for (size_t i = 0; i < length; ++i) buffer[kGuard + i] = range(random);
        const std::vector<float> before = buffer;
        form.run(buffer.data() + kGuard, length, e);
        for (size_t i = 0; i < buffer.size(); ++i) {
          const bool inRow = i >= kGuard && i < kGuard + length;
          const float want = inRow ? ScalarPow(before[i], e) : kSentinel;
          ASSERT_EQ(Bits(buffer[i]), Bits(want)) << "at " << i;
        }
      }
    }
  }
}

}  // namespace
