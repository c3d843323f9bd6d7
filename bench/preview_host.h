// A stand-in for the host's side of the dialog's preview: the preview of a
// photograph at the divisor that fits it into the dialog's preview frame,
// delivered through advanceState (one plane at a time, or planes 0..2
// interleaved) from samples taken beforehand, so that a refresh costs what
// the plug-in does and nothing of the host's sampling.
#pragma once

#include <cstdint>
#include <vector>

#include "parameter_record.h"
#include "synthetic_photo.h"

class PreviewHost {
 public:
  // Sets gParameters, gFilterRecord, gPreviewState and gResult for a
  // preview of the photograph at this depth (8, 16 or 32).
  PreviewHost(const PhotoSet& photo, int16 depth, const ParameterRecord& settings);
  ~PreviewHost();
  PreviewHost(const PreviewHost&) = delete;
  PreviewHost& operator=(const PreviewHost&) = delete;

  int32 Width() const { return state_.previewWidth; }
  int32 Height() const { return state_.previewHeight; }
  int16 Divisor() const { return divisor_; }

  // The samples of a request of planes lo..hi: one plane, or 0..2
  // interleaved; NULL for any other request.
  const std::vector<uint8>* Requested(int16 lo, int16 hi) const;

 private:
  template <typename Sample>
  void TakeSamples(const std::vector<Sample>& photo, int32 photoWidth);

  int16 depth_;
  int16 divisor_ = 1;
  PreviewState state_{};
  std::vector<uint8> buffer_;                 // the planar 8-bit preview buffer
  std::vector<std::vector<uint8>> planes_;    // host samples of planes 0..2, one by one
  std::vector<uint8> interleaved_;            // host samples of planes 0..2 together
};

// The dialog's preview frame in pixels: 355 x 319 dialog units at the
// template's Tahoma 8 (base units 6 x 13 at 96 dpi).
constexpr int32 kPreviewFrameWidth = 532;
constexpr int32 kPreviewFrameHeight = 518;
