// The image pass of either plug-in on a host buffer with a fuzzed depth,
// origin, size and stride (packed, padded, odd or short), sometimes with
// one C-heap request refused. What every image pass owes its host:
//   - it answers noErr, filterBadParameters or memFullErr, and memFullErr
//     where a request was refused;
//   - any answer but noErr, a depth other than 8, 16 and 32, and an empty
//     area leave the buffer bit for bit as it was;
//   - the bytes between rows are never written.
// `written(bytesPerSample, sample)` then checks each sample the pass wrote.
#pragma once

#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "plugin_globals.h"
#include "refusing_malloc.h"

namespace fuzz {

using ImagePassEntry = OSErr (*)(void* outData, const VRect* rect, int32 outRowBytes);

template <typename SampleCheck>
void FuzzImagePass(FuzzedDataProvider& in, int refuseAt, int32 maxPixels, ImagePassEntry pass,
                   SampleCheck written) {
  static const int32 kDepths[] = {8, 16, 32, 8, 16, 32, 1, 0, 24, 64, -8};
  FilterRecord record{};
  record.depth = in.PickValueInArray(kDepths);
  gFilterRecord = &record;
  const int32 bps = record.depth == 16 ? 2 : record.depth == 32 ? 4 : 1;

  int32 width, height;
  Sides(in, maxPixels, &width, &height);
  VRect rect;
  rect.top = in.ConsumeIntegralInRange<int32>(-40000, 40000);
  rect.left = in.ConsumeIntegralInRange<int32>(-40000, 40000);
  rect.bottom = rect.top + height;
  rect.right = rect.left + width;
  const int64 packed = int64(width > 0 ? width : 0) * 3 * bps;
  int64 stride = packed;
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: break;
    case 1: stride = packed + bps * in.ConsumeIntegralInRange<int64>(1, 5); break;   // padded
    case 2: stride = packed + in.ConsumeIntegralInRange<int64>(1, 7); break;         // odd
    default: stride = packed - in.ConsumeIntegralInRange<int64>(1, 8); break;        // short
  }
  const int64 rows = height > 0 ? height : 0;
  const size_t bytes = size_t(rows * (stride > packed ? stride : packed));
  std::vector<uint8> buffer = Samples<uint8>(in, bytes);
  const std::vector<uint8> before = buffer;

  RefuseMallocCall(refuseAt);
  const OSErr result = pass(buffer.empty() ? nullptr : buffer.data(), &rect, int32(stride));
  const bool refused = MallocWasRefused();
  RefuseMallocCall(0);

  FUZZ_CHECK(result == noErr || result == filterBadParameters || result == memFullErr);
  if (refused) FUZZ_CHECK(result == memFullErr);
  const bool ourDepth = record.depth == 8 || record.depth == 16 || record.depth == 32;
  if (result != noErr || !ourDepth || width <= 0 || height <= 0) {
    FUZZ_CHECK(buffer == before);
    return;
  }
  for (int64 r = 0; r < rows; ++r) {
    const uint8* row = buffer.data() + r * stride;
    FUZZ_CHECK(std::memcmp(row + packed, before.data() + r * stride + packed, size_t(stride - packed)) == 0);
    for (int64 i = 0; i < width * 3; ++i) written(bps, row + i * bps);
  }
}

}  // namespace fuzz
