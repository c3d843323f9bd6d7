// What the operator tests share: Tovric's default settings behind
// gParameters, a FilterRecord behind gFilterRecord, the preview switch on,
// and small image makers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hostapi.h"
#include "parameter_record.h"

ParameterRecord TovricDefaults();

class OperatorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ParameterRecord params_{};
  FilterRecord record_{};
};

// width x height pixels, every sample `value`.
template <typename Sample>
std::vector<Sample> Uniform(int32 width, int32 height, Sample value) {
  return std::vector<Sample>(static_cast<size_t>(width) * height * 3, value);
}

// A deterministic scene of smooth gradients with some texture, samples
// spread over the depth's range (32-bit: 0 to about 4, plus tiny negatives).
std::vector<uint8> Scene8(int32 width, int32 height);
std::vector<uint16> Scene16(int32 width, int32 height);
std::vector<float> Scene32(int32 width, int32 height);

// FNV-1a over the bytes of a buffer: a compact record of its exact bits.
uint64_t BitsHash(const void* data, size_t bytes);
template <typename Sample>
uint64_t BitsHash(const std::vector<Sample>& v) {
  return BitsHash(v.data(), v.size() * sizeof(Sample));
}
