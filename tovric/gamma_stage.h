// The gamma stage: a power-law correction of every sample of an interleaved
// RGB buffer, in place, with the exponent 1/gamma. The first step of both
// plug-ins' operators.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "pitypes.h"

// Packed buffers of width x height pixels, three samples each. A gamma of
// exactly 1 (after the clamp to 0..10) leaves every bit as it was.
void ApplyGamma8(uint8* rgb, int32 width, int32 height, float gamma);
void ApplyGamma16(uint16* rgb, int32 width, int32 height, float gamma);
void ApplyGamma32(float* rgb, int32 width, int32 height, float gamma);

// The same for rows that start rowStride samples apart (at least 3 x width).
// They return false, with the buffer untouched, when the lookup table cannot
// be allocated, so that a caller can give the host its image back unchanged.
bool GammaCorrectRows(uint8* rgb, int32 width, int32 height, size_t rowStride, float gamma);
bool GammaCorrectRows(uint16* rgb, int32 width, int32 height, size_t rowStride, float gamma);
bool GammaCorrectRows(float* rgb, int32 width, int32 height, size_t rowStride, float gamma);

// The stage made ready once for a call and applied where the caller wants
// it: a row at a time inside the caller's own pass over the image, or, for
// integer samples, folded into the caller's own per-value tables (Map), so
// that the image is read and written once for both.
template <typename Sample>
class GammaStage {
 public:
  GammaStage() = default;
  GammaStage(const GammaStage&) = delete;
  GammaStage& operator=(const GammaStage&) = delete;

  // False when the lookup table cannot be had; nothing has been touched.
  bool Prepare(float gamma);
  // A gamma of 1: the samples keep every bit.
  bool Identity() const { return identity_; }
  // The corrected value of one integer sample.
  Sample Map(Sample s) const;
  void ApplyRow(Sample* row, size_t samples) const;
  // Every row of width x height pixels, rows rowStride samples apart.
  void ApplyRows(Sample* rgb, int32 width, int32 height, size_t rowStride) const;

 private:
  struct Free {
    void operator()(Sample* p) const { std::free(p); }
  };
  bool identity_ = true;
  std::unique_ptr<Sample[], Free> table_;
  double exponent_ = 1.0;
};

extern template class GammaStage<uint8>;
extern template class GammaStage<uint16>;
extern template class GammaStage<float>;
