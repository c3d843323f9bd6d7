/*
 * Plays the host for a preview. The constructor installs the settings, fits the photograph into
 * the frame, samples it at the divisor and registers itself as the active host. From then on
 * advanceState only points inData at the stored bytes that match the requested planes. The object
 * must outlive every use of those pointers and of gPreviewState.
 */
#include "preview_host.h"

#include <cstring>

#include "bench_settings.h"
#include "plugin_globals.h"
#include "preview_geometry.h"

namespace {

// The callback takes no arguments, so it finds its host here; the one constructed last answers.
const PreviewHost* gActiveHost = nullptr;

template <typename Sample>
void AppendSample(std::vector<uint8>& bytes, Sample s) {
  const size_t at = bytes.size();
  bytes.resize(at + sizeof s);
  std::memcpy(bytes.data() + at, &s, sizeof s);
}

// The host's advanceState: points inData at the samples taken beforehand.
OSErr PI_CDECL DeliverPreview() {
  if (gActiveHost == nullptr) return filterBadParameters;
  const int16 lo = gFilterRecord->inLoPlane;
  const int16 hi = gFilterRecord->inHiPlane;
  const std::vector<uint8>* data = gActiveHost->Requested(lo, hi);
  if (data == nullptr) return filterBadParameters;
  gFilterRecord->inData = const_cast<uint8*>(data->data());
  // Three planes of a 300-pixel row at 16 bits give 3 * 300 * 2 = 1800 bytes, a single plane 600.
  gFilterRecord->inRowBytes = (hi - lo + 1) * gActiveHost->Width() * (gFilterRecord->depth / 8);
  return noErr;
}

}  // namespace

PreviewHost::PreviewHost(const PhotoSet& photo, int16 depth, const ParameterRecord& settings)
    : depth_(depth) {
  // Has to come first: it replaces the whole filter record and would wipe the advanceState set at
  // the end.
  UseSettings(settings, depth);
  const VRect frame{0, 0, kPreviewFrameHeight, kPreviewFrameWidth};
  const VRect filter{0, 0, photo.size.height, photo.size.width};
  const PreviewFit fit = FitPreview(frame, filter);
  divisor_ = PreviewDivisor(fit.scale);
  state_.previewRect = fit.rect;
  state_.previewScale = fit.scale;
  state_.previewWidth = fit.rect.right - fit.rect.left;
  state_.previewHeight = fit.rect.bottom - fit.rect.top;
  state_.previewPlaneBytes = state_.previewWidth * state_.previewHeight;
  buffer_.assign(size_t(state_.previewPlaneBytes) * 3, 0);
  state_.previewBuffer = buffer_.data();
  gPreviewState = &state_;
  // Sampling reads the divisor and the preview size, so both are settled by now.
  switch (depth_) {
    case 8: TakeSamples(photo.rgb8, photo.size.width); break;
    case 16: TakeSamples(photo.rgb16, photo.size.width); break;
    default: TakeSamples(photo.hdr, photo.size.width); break;
  }
  gActiveHost = this;
  gFilterRecord->advanceState = DeliverPreview;
}

PreviewHost::~PreviewHost() {
  // A host constructed later keeps its registration. With none active, the callback returns
  // filterBadParameters.
  if (gActiveHost == this) gActiveHost = nullptr;
  gPreviewState = nullptr;
}

// Point sampling at the divisor, as the host delivers a reduced input.
template <typename Sample>
void PreviewHost::TakeSamples(const std::vector<Sample>& photo, int32 photoWidth) {
  planes_.assign(3, {});
  interleaved_.clear();
  for (int32 y = 0; y < state_.previewHeight; ++y) {
    for (int32 x = 0; x < state_.previewWidth; ++x) {
      // With divisor 4 and a photograph 1000 wide, preview pixel x 2, y 1 reads from (4 * 1000 +
      // 8) * 3 = 12024.
      const size_t at = (size_t(y) * divisor_ * size_t(photoWidth) + size_t(x) * divisor_) * 3;
      for (size_t p = 0; p < 3; ++p) {
        AppendSample(planes_[p], photo[at + p]);
        AppendSample(interleaved_, photo[at + p]);
      }
    }
  }
}

// The pointers lead into this object's own vectors; a request for planes 1..2, for instance, gets
// NULL.
const std::vector<uint8>* PreviewHost::Requested(int16 lo, int16 hi) const {
  if (lo == hi && lo >= 0 && lo < 3) return &planes_[size_t(lo)];
  if (lo == 0 && hi == 2) return &interleaved_;
  return nullptr;
}
