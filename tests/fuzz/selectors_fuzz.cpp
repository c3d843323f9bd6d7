// The selector protocol: PluginMain of either plug-in called with a fuzzed
// series of selectors (the six known ones, unknown and negative ones),
// while the host's record changes between calls: filter rectangles near
// and beyond the 16-bit limits, with or without 32-bit coordinates, plane
// counts, depths and modes, NULL callbacks and callback tables, zero tiles,
// odd handles (missing, foreign, of the wrong size), refused handles,
// locks and buffers, failing deliveries and an abort request. The dialog
// answers OK, Cancel or fails, after fuzzed preview work (see
// fuzz_bindings.h); the registry is the fuzzed one of fuzz_suites.h.
//
// Invariants after every call, besides no crash and no sanitizer report:
//   - The result word holds 0, memFullErr, userCanceledErr,
//     filterBadParameters, errPlugInHostInsufficient or a code the host's
//     advanceState gave during the call.
//   - No handle stays locked: every handle has been unlocked at least as
//     often as locked (while the host's unlock callback exists).
//   - No preview buffer is left with the host and no buffer call names a
//     buffer the host does not hold (while its buffer callbacks exist).
//   - Every suite acquired is released and every descriptor freed.
//   - The image pass's output: any answer but noErr leaves the host's
//     buffer exactly as delivered; after noErr every 16-bit sample is at
//     most 32767 (and Tovric's floats lie in 0..1), and the row padding is
//     untouched. A start that answers noErr has run the pass with noErr.
#include <cstring>
#include <set>
#include <vector>

#include "dialog_progress.h"
#include "fake_host.h"
#include "frame.h"
#include "fuzz_bindings.h"
#include "fuzz_delivery.h"
#include "fuzz_input.h"
#include "fuzz_suites.h"

namespace {

constexpr size_t kMaxHostBytes = 96 * 1024;

struct Run {
  Run(FuzzedDataProvider& i, FakeHost& h, fuzz::FuzzSuites& s, fuzz::Delivery& d, fuzz::Plugin p)
      : in(i), host(h), suites(s), delivery(d), plugin(p) {}
  FuzzedDataProvider& in;
  FakeHost& host;
  fuzz::FuzzSuites& suites;
  fuzz::Delivery& delivery;
  fuzz::Plugin plugin;
  bool unlockIntact = true;
  bool sizesKnown = true;   // the host answers getSizeProc
  bool buffersIntact = true;
  std::set<Handle> handles;
  std::vector<std::unique_ptr<uint8[]>> foreign;   // blocks posing as handles
  bool refuseNewHandles = false, refuseLocks = false, refuseBuffers = false;
};

Handle OddHandle(Run& run) {
  switch (run.in.ConsumeIntegralInRange(0, 3)) {
    case 0: return nullptr;
    case 1: {
      run.foreign.emplace_back(new uint8[16]());
      return reinterpret_cast<Handle>(run.foreign.back().get());
    }
    default: {
      // Without getSizeProc nothing can tell a short handle: then only
      // handles large enough for either record.
      static const int32 kSizes[] = {0, 1, 4, 40, 43, 44, 48, 56, 64, 100};
      const int32 size = run.in.PickValueInArray(kSizes);
      return run.host.AddHandle(run.sizesKnown ? size : 100);
    }
  }
}

void NullSomeCallback(Run& run) {
  FilterRecord& r = run.host.record;
  switch (run.in.ConsumeIntegralInRange(0, 15)) {
    case 0: r.advanceState = nullptr; break;
    case 1: r.abortProc = nullptr; break;
    case 2: r.progressProc = nullptr; break;
    case 3: r.displayPixels = nullptr; break;
    case 4: r.handleProcs = nullptr; run.unlockIntact = false; break;
    case 5: r.bufferProcs = nullptr; run.buffersIntact = false; break;
    case 6: r.sSPBasic = nullptr; break;
    case 7: r.platformData = nullptr; break;
    case 8: run.host.handleProcs.newProc = nullptr; break;
    case 9: run.host.handleProcs.lockProc = nullptr; break;
    case 10: run.host.handleProcs.unlockProc = nullptr; run.unlockIntact = false; break;
    case 11:
      // The handles held so far may be short; a host without getSizeProc
      // starts afresh with handles the plug-in makes itself.
      run.host.handleProcs.getSizeProc = nullptr;
      run.sizesKnown = false;
      r.parameters = nullptr;
      run.host.dataSlot = 0;
      break;
    case 12: run.host.bufferProcs.allocateProc = nullptr; break;
    case 13: run.host.bufferProcs.lockProc = nullptr; break;
    case 14: run.host.bufferProcs.unlockProc = nullptr; run.buffersIntact = false; break;
    default: run.host.bufferProcs.freeProc = nullptr; run.buffersIntact = false; break;
  }
}

void Mutate(Run& run) {
  FuzzedDataProvider& in = run.in;
  FilterRecord& r = run.host.record;
  switch (in.ConsumeIntegralInRange(0, 13)) {
    case 0: run.host.SetFilterRect(fuzz::HostRectangle(in)); break;
    case 1: run.host.SetBigDocument(in.ConsumeBool()); break;
    case 2: {
      // (A count in the thousands only makes the host deliver that many planes.)
      static const int16 kPlanes[] = {3, 4, 0, 1, 2, 5, -1, 16, -32768};
      r.planes = in.PickValueInArray(kPlanes);
      break;
    }
    case 3: {
      static const int32 kDepths[] = {8, 16, 32, 1, 0, 24, 64, -1};
      r.depth = in.PickValueInArray(kDepths);
      break;
    }
    case 4: r.imageMode = in.ConsumeIntegral<int16>(); break;
    case 5: NullSomeCallback(run); break;
    case 6: r.parameters = OddHandle(run); break;
    case 7:
      // A data handle of the wrong size or none of the host's; its bytes
      // are zero, as no host hands the plug-in a preview state that names
      // buffers it never had.
      run.host.newHandleFill = 0;
      run.host.dataSlot = in.ConsumeBool() ? reinterpret_cast<intptr_t>(OddHandle(run))
                                           : in.ConsumeIntegral<intptr_t>();
      run.host.newHandleFill = 0xA5;
      break;
    case 8: {
      static const int16 kTiles[] = {0, -1, 1, 256, 32767};
      r.outTileWidth = in.PickValueInArray(kTiles);
      r.outTileHeight = in.PickValueInArray(kTiles);
      break;
    }
    case 9: r.maxSpace = in.ConsumeIntegral<int32>(); break;
    case 10:
      r.haveMask = in.ConsumeBool();
      r.maskData = in.ConsumeBool() ? &run.host : nullptr;   // never read, only passed on
      r.isFloating = in.ConsumeBool();
      r.inLayerPlanes = in.ConsumeIntegralInRange<int16>(-1, 4);
      r.inTransparencyMask = in.ConsumeIntegralInRange<int16>(-1, 1);
      break;
    case 11: run.host.abortAnswer = in.ConsumeBool(); break;
    case 12:
      run.refuseNewHandles = in.ConsumeBool();
      run.refuseLocks = in.ConsumeBool();
      run.refuseBuffers = in.ConsumeBool();
      break;
    default: r.bigDocumentData = in.ConsumeBool() ? &run.host.bigDocument : nullptr; break;
  }
}

int16 PickSelector(FuzzedDataProvider& in) {
  static const int16 kSelectors[] = {1, 2, 3, 4, 5, 1, 2, 3, 5, 0, 6, -1, 32767, -32768};
  return in.ConsumeIntegralInRange(0, 15) == 0 ? in.ConsumeIntegral<int16>()
                                                : in.PickValueInArray(kSelectors);
}

bool AllowedResult(int16 result, const std::vector<OSErr>& failures, size_t failuresBefore) {
  switch (result) {
    case noErr:
    case memFullErr:
    case userCanceledErr:
    case filterBadParameters:
    case errPlugInHostInsufficient:
      return true;
    default:
      for (size_t i = failuresBefore; i < failures.size(); ++i)
        if (failures[i] == result) return true;
      return false;
  }
}

// The pass's output as the host sees it after the call.
void CheckOutput(const Run& run) {
  const fuzz::Delivery& d = run.delivery;
  const uint8* now = d.output();
  const std::vector<uint8>& was = d.outputAsDelivered();
  const OSErr passResult = fuzz::LastImagePassResult();
  const int32 depth = run.host.record.depth;
  const bool ourDepth = depth == 8 || depth == 16 || depth == 32;
  if (passResult != noErr || !ourDepth) {
    FUZZ_CHECK(std::memcmp(now, was.data(), was.size()) == 0);
    return;
  }
  const int32 bps = fuzz::BytesPerSample(depth);
  const size_t packed = size_t(d.outWidth()) * size_t(d.outPlanes()) * size_t(bps);
  for (int32 row = 0; row < d.outHeight(); ++row) {
    const size_t at = size_t(row) * size_t(d.outRowBytes());
    FUZZ_CHECK(std::memcmp(now + at + packed, was.data() + at + packed,
                           size_t(d.outRowBytes()) - packed) == 0);
    for (size_t i = 0; i < packed; i += size_t(bps)) {
      if (bps == 2) {
        uint16 s;
        std::memcpy(&s, now + at + i, 2);
        FUZZ_CHECK(s <= 32767);
      } else if (bps == 4 && run.plugin == fuzz::Plugin::tovric) {
        float s;
        std::memcpy(&s, now + at + i, 4);
        FUZZ_CHECK(s >= 0.0f && s <= 1.0f);
      }
    }
  }
}

// The host's calls of the run, printed before an invariant fails.
void PrintEvents(const Run& run) {
  for (const std::string& e : run.host.events) std::fprintf(stderr, "  %s\n", e.c_str());
}

void CheckAfterCall(Run& run, int16 selector, int16 result, size_t failuresBefore,
                    int passesBefore) {
  FUZZ_CHECK(AllowedResult(result, run.delivery.failures(), failuresBefore));
  if (selector != filterSelectorAbout && run.unlockIntact) {
    for (Handle h : run.handles) FUZZ_CHECK(run.host.LockCount(h) <= run.host.UnlockCount(h));
  }
  if (run.buffersIntact) {
    if (run.host.LiveBuffers() != 0 || run.host.strayBufferCalls != 0) PrintEvents(run);
    FUZZ_CHECK(run.host.LiveBuffers() == 0);
    FUZZ_CHECK(run.host.strayBufferCalls == 0);
  }
  FUZZ_CHECK(run.suites.heldSuites() == 0);
  FUZZ_CHECK(run.suites.liveDescriptors() == 0);
  const bool passRan = fuzz::ImagePassCalls() > passesBefore;
  if (selector == filterSelectorStart && result == noErr) {
    FUZZ_CHECK(passRan && fuzz::LastImagePassResult() == noErr);
  }
  if (passRan && run.delivery.hasOutput()) CheckOutput(run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  ClearReportedDialogProgress();
  const fuzz::Plugin plugin = in.ConsumeBool() ? fuzz::Plugin::tovric : fuzz::Plugin::pellimar;
  fuzz::UsePlugin(plugin);

  FakeHost host;
  fuzz::FuzzSuites suites(&in, fuzz::RegistryKeyOf(plugin));
  fuzz::Delivery delivery(host, in, kMaxHostBytes);
  host.record.sSPBasic = suites.basic();
  host.about->sSPBasic = suites.basic();
  Run run(in, host, suites, delivery, plugin);
  host.refuseNew = [&run](int32) { return run.refuseNewHandles && run.in.ConsumeBool(); };
  host.refuseLock = [&run](Handle) { return run.refuseLocks && run.in.ConsumeBool(); };
  host.refuseAllocate = [&run](int32 size) {
    return size > int32(kMaxHostBytes) || (run.refuseBuffers && run.in.ConsumeBool());
  };
  fuzz::SetDialogInput(&in);

  for (int calls = in.ConsumeIntegralInRange(1, 10); calls > 0 && in.remaining_bytes() > 0; --calls) {
    for (int m = in.ConsumeIntegralInRange(0, 3); m > 0; --m) Mutate(run);
    const int16 selector = PickSelector(in);
    const size_t failuresBefore = delivery.failures().size();
    const int passesBefore = fuzz::ImagePassCalls();
    delivery.ForgetOutput();
    const int16 result = selector == filterSelectorAbout ? host.CallAbout() : host.Call(selector);
    if (host.record.parameters != nullptr) run.handles.insert(host.record.parameters);
    if (host.dataSlot != 0) run.handles.insert(reinterpret_cast<Handle>(host.dataSlot));
    CheckAfterCall(run, selector, result, failuresBefore, passesBefore);
  }
  fuzz::SetDialogInput(nullptr);
  return 0;
}
