// The fuzz host's advanceState: it delivers exactly what the record asks
// for (input in sampled coordinates, output, mask), each area in a heap
// block of its exact size so that the sanitizer sees any access past it,
// and frees the previous blocks first, as a host may move them. Rows get a
// fuzzed padding the plug-in has to step over. A fuzzed share of the calls
// fails with a host code, or answers noErr without any data.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <memory>
#include <vector>

#include "fake_host.h"

namespace fuzz {

class Delivery {
 public:
  // Installs itself as host's onAdvanceState; requests above maxBytes are
  // refused with memFullErr.
  Delivery(FakeHost& host, FuzzedDataProvider& in, size_t maxBytes);

  // Codes the calls answered with (non-zero only).
  const std::vector<OSErr>& failures() const { return failures_; }

  // The output area of the last call that delivered one.
  bool hasOutput() const { return out_ != nullptr; }
  const uint8* output() const { return out_.get(); }
  const std::vector<uint8>& outputAsDelivered() const { return outCopy_; }
  int32 outRowBytes() const { return outRowBytes_; }
  int32 outWidth() const { return outWidth_; }
  int32 outHeight() const { return outHeight_; }
  int32 outPlanes() const { return outPlanes_; }
  void ForgetOutput();

 private:
  OSErr Advance();
  OSErr Area(const VRect& rect, int32 planes, int32 bytesPerSample, bool copyOut,
             std::unique_ptr<uint8[]>* block, void** data, int32* rowBytes);

  FakeHost& host_;
  FuzzedDataProvider& in_;
  size_t maxBytes_;
  std::unique_ptr<uint8[]> inBlock_, out_, mask_;
  std::vector<uint8> outCopy_;
  int32 outRowBytes_ = 0, outWidth_ = 0, outHeight_ = 0, outPlanes_ = 0;
  std::vector<OSErr> failures_;
};

// Bytes per sample the host delivers at a depth (1 for anything but 16, 32).
int32 BytesPerSample(int32 depth);

}  // namespace fuzz
