/*
 * Answers the host's advanceState calls with heap blocks whose size, padding and contents come
 * from the fuzzer. Advance drops the previous blocks, lets one byte decide between failure, an
 * empty answer and delivery, then has Area build input, output and mask from the host's latest
 * request. The results go into the FilterRecord, while the output's geometry and a copy of its
 * first contents stay here for later comparison.
 */
#include "fuzz_delivery.h"

#include <cstring>

#include "fuzz_input.h"

namespace fuzz {

int32 BytesPerSample(int32 depth) { return depth == 16 ? 2 : depth == 32 ? 4 : 1; }

Delivery::Delivery(FakeHost& host, FuzzedDataProvider& in, size_t maxBytes)
    : host_(host), in_(in), maxBytes_(maxBytes) {
  // The callback captures this, so the object must stay at its address and outlive the host's last
  // advanceState call.
  host_.onAdvanceState = [this] { return Advance(); };
}

// The stored output sizes keep their old values, so they mean something only while hasOutput() is
// true.
void Delivery::ForgetOutput() {
  out_.reset();
  outCopy_.clear();
}

// One area: NULL for an empty rectangle, memFullErr beyond the allowance.
OSErr Delivery::Area(const VRect& rect, int32 planes, int32 bytesPerSample, bool copyOut,
                     std::unique_ptr<uint8[]>* block, void** data, int32* rowBytes) {
  block->reset();
  *data = nullptr;
  *rowBytes = 0;
  const int64 width = int64(rect.right) - rect.left;
  const int64 height = int64(rect.bottom) - rect.top;
  if (width <= 0 || height <= 0) return noErr;
  const int64 padding = in_.ConsumeIntegralInRange<int64>(0, 5);
  const int64 row = width * planes * bytesPerSample + padding;
  // Width, height and row are bounded before the product is formed, so row * height is computed
  // from small factors only.
  if (width > int64(maxBytes_) || height > int64(maxBytes_) || row > int64(maxBytes_) ||
      row * height > int64(maxBytes_))
    return memFullErr;
  const size_t bytes = size_t(row * height);
  block->reset(new uint8[bytes]);
  // The input's own bytes as the pixels, repeated: every pattern of a
  // sample, NaN and infinities among them.
  std::vector<uint8> seed = in_.ConsumeBytes<uint8>(in_.ConsumeIntegralInRange<size_t>(1, 64));
  // Exhausted input gives no bytes, and the modulo below needs at least one.
  if (seed.empty()) seed.push_back(0x3C);
  // Each repetition adds its own number, so rows differ even with a short seed: with 4 seed bytes,
  // byte 9 is seed[1] + 2.
  for (size_t i = 0; i < bytes; ++i) (*block)[i] = uint8(seed[i % seed.size()] + i / seed.size());
  if (copyOut) outCopy_.assign(block->get(), block->get() + bytes);
  *data = block->get();
  *rowBytes = int32(row);
  return noErr;
}

OSErr Delivery::Advance() {
  FilterRecord& r = host_.record;
  // The previous blocks are gone once the host is asked again.
  inBlock_.reset();
  mask_.reset();
  ForgetOutput();
  r.inData = r.outData = r.maskData = nullptr;
  r.inRowBytes = r.outRowBytes = r.maskRowBytes = 0;

  const uint8 decision = in_.ConsumeIntegral<uint8>();
  if (decision >= 230) {
    const OSErr code = HostCode(in_);
    failures_.push_back(code);
    return code;
  }
  if (decision >= 220) return noErr;   // answers without data

  const int32 bps = BytesPerSample(r.depth);
  // Counts an inclusive plane range: 0 to 2 of 3 planes gives 3, while 1 to 3 gives 0 because
  // plane 3 does not exist.
  auto planesOf = [&r](int16 lo, int16 hi) -> int32 {
    if (lo < 0 || hi < lo || hi >= r.planes) return 0;
    return hi - lo + 1;
  };
  const FakeHost::Request& request = host_.requests.back();
  const VRect empty{0, 0, 0, 0};
  const int32 inPlanes = planesOf(request.inLoPlane, request.inHiPlane);
  const int32 outPlanes = planesOf(request.outLoPlane, request.outHiPlane);
  auto nonEmpty = [](const VRect& v) { return v.bottom > v.top && v.right > v.left; };
  if ((nonEmpty(request.inRect) && inPlanes == 0) || (nonEmpty(request.outRect) && outPlanes == 0) ||
      request.inputRate <= 0) {
    failures_.push_back(paramErr);
    return paramErr;
  }

  OSErr err = Area(inPlanes > 0 ? request.inRect : empty, inPlanes, bps, false, &inBlock_,
                   &r.inData, &r.inRowBytes);
  if (err == noErr)
    err = Area(outPlanes > 0 ? request.outRect : empty, outPlanes, bps, true, &out_, &r.outData,
               &r.outRowBytes);
  if (err == noErr && r.haveMask)
    err = Area(request.maskRect, 1, 1, false, &mask_, &r.maskData, &r.maskRowBytes);
  // Delivery is all or nothing: a refused output or mask also takes back the input block already
  // built.
  if (err != noErr) {
    inBlock_.reset();
    mask_.reset();
    ForgetOutput();
    r.inData = r.outData = r.maskData = nullptr;
    failures_.push_back(err);
    return err;
  }
  if (out_ != nullptr) {   // then the sizes are small
    outRowBytes_ = r.outRowBytes;
    outWidth_ = int32(int64(request.outRect.right) - request.outRect.left);
    outHeight_ = int32(int64(request.outRect.bottom) - request.outRect.top);
    outPlanes_ = outPlanes;
  }
  return noErr;
}

}  // namespace fuzz
