// What the equivalence tests share: settings behind gParameters, a filter
// record behind gFilterRecord, the preview switch, and a comparison of two
// buffers that names the first sample where they part.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "hostapi.h"
#include "parameter_record.h"

ParameterRecord TovricDefaults();

struct NamedSettings {
  const char* name;
  ParameterRecord record;
};

// Tovric's defaults and variations that reach every branch of the
// operators: each blur pass count (none, grid passes only, many, beyond the
// dialog's range), every
// luminosity branch, the saturation, strength and adaptation extremes, the
// adjustment settings and every gamma path.
std::vector<NamedSettings> SettingsCases();

class EquivalenceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Use(const ParameterRecord& p) { params_ = p; }

  ParameterRecord params_{};
  FilterRecord record_{};
};

// Two samples with the same bits, or both NaN: which NaN (its sign and
// payload) an operation returns depends on the order of its operands in
// the machine code, which the formulas do not fix.
template <typename Sample>
bool SameBits(Sample a, Sample b) {
  if (std::memcmp(&a, &b, sizeof(Sample)) == 0) return true;
  return std::is_floating_point<Sample>::value && a != a && b != b;
}

// "" when equal; otherwise where and how the first differing sample differs.
template <typename Sample>
std::string FirstDifference(const std::vector<Sample>& fast, const std::vector<Sample>& reference) {
  if (fast.size() != reference.size()) return "sizes differ";
  for (size_t i = 0; i < fast.size(); ++i) {
    if (!SameBits(fast[i], reference[i])) {
      return "sample " + std::to_string(i) + ": " + std::to_string(+fast[i]) + " instead of " +
             std::to_string(+reference[i]);
    }
  }
  return "";
}
