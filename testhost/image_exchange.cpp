/*
 * Moves pixels between the host image and the buffers a plug-in sees through its FilterRecord.
 * Each Advance first writes the previous output buffer back into the image, then frees the buffers
 * and fills new ones for the input, output and mask rectangles now in the record. Commit and
 * Discard end the cycle by keeping or dropping the last output. Attach has to come first, since
 * the rectangles, planes and rates are read from the attached record, and the C callback reaches
 * the exchange through gActive.
 */
#include "image_exchange.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// AdvanceState takes no argument, so the exchange it serves has to be found here; with none active
// the callback answers paramErr.
ImageExchange* gActive = nullptr;

OSErr PI_CDECL AdvanceState() { return gActive ? gActive->Advance() : OSErr(paramErr); }

bool IsEmpty(const VRect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Sampled coordinate c at a 16.16 rate: the image coordinate floor(c × rate).
int64 Unsample(int32 c, Fixed rate) { return (int64(c) * rate) >> 16; }

// A padding byte value as a sample of the image's depth (255 is full scale).
void WritePaddingSample(uint8* dst, int32 depth, int16 value) {
  switch (depth) {
    case 8: *dst = uint8(value); break;
    case 16: {
      // Scales 0..255 to 0..32768 with rounding: 255 gives 32768, and 128 gives (4194304 + 127) /
      // 255 = 16448.
      uint16 s = uint16((int32(value) * 32768 + 127) / 255);
      std::memcpy(dst, &s, 2);
      break;
    }
    default: {
      float f = float(value) / 255.0f;
      std::memcpy(dst, &f, 4);
      break;
    }
  }
}

// Padding is either a literal byte value or one of the three named modes; the Deliver methods
// refuse other values before reserving a buffer.
bool ValidPadding(int16 padding) {
  return (padding >= 0 && padding <= 255) || padding == plugInWantsEdgeReplication ||
         padding == plugInDoesNotWantPadding || padding == plugInWantsErrorOnBoundsException;
}

// Resizes a buffer to bytes, or reports memFullErr.
OSErr Reserve(std::vector<uint8>* buffer, int64 bytes) {
  if (bytes > ImageExchange::kMaxRequestBytes) return memFullErr;
  try {
    buffer->assign(size_t(bytes), 0);
  } catch (const std::bad_alloc&) {
    buffer->clear();
    return memFullErr;
  }
  return noErr;
}

// Blends filtered over source by a selection byte m (255: filtered).
double Blend(double source, double filtered, uint8 m, int32 depth) {
  if (m == 255) return filtered;
  if (m == 0) return source;
  if (depth == 32) return source + (filtered - source) * (m / 255.0);
  // Adding 127 rounds to nearest: source 100, filtered 200 and m 128 give (12700 + 25600 + 127) /
  // 255 = 150.
  return double((int64(source) * (255 - m) + int64(filtered) * m + 127) / 255);
}

}  // namespace

AdvanceStateProc HostAdvanceStateProc() { return AdvanceState; }
void SetActiveExchange(ImageExchange* exchange) { gActive = exchange; }
// Clears the pointer only while it still names this exchange, so a late release does not
// disconnect another one that has become active since.
void ReleaseActiveExchange(ImageExchange* exchange) {
  if (gActive == exchange) gActive = nullptr;
}

// The buffers are released before record_ changes, because that also clears the pointers in the
// previously attached record, which must therefore still exist. Output still pending is dropped,
// not written.
void ImageExchange::Attach(FilterRecord* record, BigDocumentStruct* bigDocument, HostImage* image) {
  ReleaseBuffers();
  record_ = record;
  big_ = bigDocument;
  image_ = image;
  pending_ = PendingOutput();
  advanceCalls_ = 0;
}

// Offering the 32-bit record is not enough: the plug-in has to set the flag in it, and until then
// the 16-bit rectangles count.
bool ImageExchange::using32BitCoordinates() const {
  return big_ && big_->PluginUsing32BitCoordinates != 0;
}

VRect ImageExchange::ReadRect(const Rect& small, const VRect& big) const {
  if (using32BitCoordinates()) return big;
  return VRect{small.top, small.left, small.bottom, small.right};
}

VRect ImageExchange::inRect() const { return ReadRect(record_->inRect, big_ ? big_->inRect32 : VRect{}); }
VRect ImageExchange::outRect() const {
  return ReadRect(record_->outRect, big_ ? big_->outRect32 : VRect{});
}
VRect ImageExchange::maskRect() const {
  return ReadRect(record_->maskRect, big_ ? big_->maskRect32 : VRect{});
}

void ImageExchange::ReleaseBuffers() {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<uint8>().swap(in_);
  std::vector<uint8>().swap(out_);
  std::vector<uint8>().swap(mask_);
  if (!record_) return;
  // The record must not keep addresses of freed buffers; a part that is not delivered next time
  // stays null.
  record_->inData = nullptr;
  record_->outData = nullptr;
  record_->maskData = nullptr;
  record_->inRowBytes = 0;
  record_->outRowBytes = 0;
  record_->maskRowBytes = 0;
}

void ImageExchange::WriteBack() {
  if (!pending_.valid) return;
  // Cleared at once, so the same output is not blended into the image a second time.
  pending_.valid = false;
  // The rectangle and planes saved at delivery are used, because by now the plug-in may have set
  // the record to its next request.
  const VRect r = pending_.rect;
  const VRect f = image_->filterRect();
  const int32 bps = image_->bytesPerSample();
  const size_t rowBytes = size_t(r.right - r.left) * size_t(pending_.planeCount) * size_t(bps);
  // With autoMask off, the selection is ignored and the whole filter area takes the output.
  const bool masked = image_->hasSelection() && record_->autoMask;
  // Only the filter area changes, and inside it only what is selected.
  for (int32 v = std::max(r.top, f.top); v < std::min(r.bottom, f.bottom); ++v) {
    for (int32 h = std::max(r.left, f.left); h < std::min(r.right, f.right); ++h) {
      const uint8 m = masked ? image_->SelectionAt(v, h) : 255;
      if (m == 0) continue;
      // Offsets count from the delivered rectangle, not from the clipped loop start: with r.top 10
      // and f.top 12, the first row read is row 2 of the buffer.
      const uint8* src = out_.data() + size_t(v - r.top) * rowBytes +
                         size_t(h - r.left) * size_t(pending_.planeCount) * size_t(bps);
      for (int32 p = 0; p < pending_.planeCount; ++p) {
        const int32 plane = pending_.loPlane + p;
        double filtered;
        if (bps == 1) {
          filtered = src[p];
        } else if (bps == 2) {
          uint16 s;
          std::memcpy(&s, src + 2 * p, 2);
          filtered = s;
        } else {
          float s;
          std::memcpy(&s, src + 4 * p, 4);
          filtered = s;
        }
        // The image still holds the source here, as the plug-in wrote to a copy, so partly
        // selected pixels blend old with new.
        image_->SetSample(v, h, plane, Blend(image_->Sample(v, h, plane), filtered, m, image_->depth()));
      }
    }
  }
}

// Write-back reads out_, so it has to run before the buffers are released.
void ImageExchange::Commit() {
  WriteBack();
  ReleaseBuffers();
}

void ImageExchange::Discard() {
  pending_.valid = false;
  ReleaseBuffers();
}

OSErr ImageExchange::Advance() {
  ++advanceCalls_;
  if (!record_ || !image_) return paramErr;
  // Done before delivery, so that input overlapping the previous output already shows the filtered
  // pixels.
  WriteBack();
  ReleaseBuffers();
  OSErr err = DeliverInput();
  if (err == noErr) err = DeliverOutput();
  if (err == noErr) err = DeliverMask();
  // One failed part withdraws all three: the plug-in gets no buffers, and an output delivered a
  // moment ago is not written back later.
  if (err != noErr) {
    pending_.valid = false;
    ReleaseBuffers();
  }
  return err;
}

OSErr ImageExchange::DeliverInput() {
  const VRect r = inRect();
  const int32 lo = record_->inLoPlane, hi = record_->inHiPlane;
  // An empty rectangle or plane range means no input is wanted; that is not an error, and inData
  // stays null.
  if (IsEmpty(r) || hi < lo) return noErr;
  if (lo < 0 || hi >= image_->planes()) return paramErr;
  const Fixed rate = record_->inputRate;
  const int16 padding = record_->inputPadding;
  if (rate <= 0 || !ValidPadding(padding)) return paramErr;

  // Planes 0 to 2 at 16 bits give n = 3 and bps = 2, so a row 10 pixels wide takes 60 bytes.
  const int32 n = hi - lo + 1, bps = image_->bytesPerSample();
  const int64 width = int64(r.right) - r.left, height = int64(r.bottom) - r.top;
  const int64 rowBytes = width * n * bps;
  // Checked before the multiplication by height, which could otherwise overflow 64 bits for
  // extreme rectangles.
  if (rowBytes > kMaxRequestBytes) return memFullErr;
  OSErr err = Reserve(&in_, rowBytes * height);
  if (err != noErr) return err;

  uint8* dst = in_.data();
  for (int32 v = r.top; v < r.bottom; ++v) {
    for (int32 h = r.left; h < r.right; ++h, dst += size_t(n) * size_t(bps)) {
      // The rectangle is in scaled coordinates: at rate 2.0 (0x20000) column 3 reads image column
      // 6, and at 0.5 (0x8000) column -1 reads floor(-0.5) = -1, which is outside.
      int64 sv = Unsample(v, rate), sh = Unsample(h, rate);
      if (!image_->Contains(sv, sh)) {
        if (padding == plugInWantsErrorOnBoundsException) return paramErr;
        if (padding == plugInDoesNotWantPadding) continue;   // left at zero
        if (padding != plugInWantsEdgeReplication) {
          for (int32 p = 0; p < n; ++p) WritePaddingSample(dst + p * bps, image_->depth(), padding);
          continue;
        }
        // Edge replication takes the nearest pixel inside: at height 100, row 103 reads row 99.
        sv = std::min<int64>(std::max<int64>(sv, 0), image_->height() - 1);
        sh = std::min<int64>(std::max<int64>(sh, 0), image_->width() - 1);
      }
      std::memcpy(dst, image_->PixelAt(int32(sv), int32(sh)) + size_t(lo) * size_t(bps),
                  size_t(n) * size_t(bps));
    }
  }
  // The record is filled in only after the loop, so a bounds error halfway leaves it without a
  // buffer.
  record_->inData = in_.data();
  record_->inRowBytes = int32(rowBytes);
  record_->inColumnBytes = n * bps;
  record_->inPlaneBytes = bps;
  return noErr;
}

// Unlike the input there is no rate or padding here: buffer pixels match image pixels one to one,
// as the write-back requires.
OSErr ImageExchange::DeliverOutput() {
  const VRect r = outRect();
  const int32 lo = record_->outLoPlane, hi = record_->outHiPlane;
  if (IsEmpty(r) || hi < lo) return noErr;
  if (lo < 0 || hi >= image_->planes()) return paramErr;
  // The output goes back into the image: it has to lie inside it.
  if (r.top < 0 || r.left < 0 || r.bottom > image_->height() || r.right > image_->width())
    return paramErr;

  const int32 n = hi - lo + 1, bps = image_->bytesPerSample();
  const int64 rowBytes = (int64(r.right) - r.left) * n * bps;
  OSErr err = Reserve(&out_, rowBytes * (int64(r.bottom) - r.top));
  if (err != noErr) return err;

  // The destination starts as a copy of the source.
  uint8* dst = out_.data();
  // Pixels the plug-in leaves untouched therefore go back unchanged.
  for (int32 v = r.top; v < r.bottom; ++v) {
    for (int32 h = r.left; h < r.right; ++h, dst += size_t(n) * size_t(bps))
      std::memcpy(dst, image_->PixelAt(v, h) + size_t(lo) * size_t(bps), size_t(n) * size_t(bps));
  }
  record_->outData = out_.data();
  record_->outRowBytes = int32(rowBytes);
  record_->outColumnBytes = n * bps;
  record_->outPlaneBytes = bps;
  // From here on the next Advance or a Commit writes this buffer into the image.
  pending_.valid = true;
  pending_.rect = r;
  pending_.loPlane = lo;
  pending_.planeCount = n;
  return noErr;
}

OSErr ImageExchange::DeliverMask() {
  const VRect r = maskRect();
  // Without a selection maskData stays null, even when the plug-in asks for a mask.
  if (IsEmpty(r) || !image_->hasSelection()) return noErr;
  const Fixed rate = record_->maskRate;
  const int16 padding = record_->maskPadding;
  if (rate <= 0 || !ValidPadding(padding)) return paramErr;

  const int64 width = int64(r.right) - r.left;
  if (width > kMaxRequestBytes) return memFullErr;
  OSErr err = Reserve(&mask_, width * (int64(r.bottom) - r.top));
  if (err != noErr) return err;

  // One byte per pixel at every image depth, so padding values are stored as they are, without
  // scaling to the sample range.
  uint8* dst = mask_.data();
  for (int32 v = r.top; v < r.bottom; ++v) {
    for (int32 h = r.left; h < r.right; ++h, ++dst) {
      int64 sv = Unsample(v, rate), sh = Unsample(h, rate);
      if (!image_->Contains(sv, sh)) {
        if (padding == plugInWantsErrorOnBoundsException) return paramErr;
        if (padding == plugInDoesNotWantPadding) continue;
        if (padding != plugInWantsEdgeReplication) {
          *dst = uint8(padding);
          continue;
        }
        sv = std::min<int64>(std::max<int64>(sv, 0), image_->height() - 1);
        sh = std::min<int64>(std::max<int64>(sh, 0), image_->width() - 1);
      }
      *dst = image_->SelectionAt(int32(sv), int32(sh));
    }
  }
  record_->maskData = mask_.data();
  record_->maskRowBytes = int32(width);
  return noErr;
}
