/*
 * Plays the host side of a filter run: it fills the record a plug-in reads, calls the selectors
 * and moves pixels between the image and the plug-in's buffers through an exchange object. The
 * image must be created first, then BeginRun prepares the record and attaches the exchange, and
 * after that CallSelector or RunFilter may be used. The parameter handle and the data slot live in
 * the host, so they carry over from one run to the next.
 */
#include "filter_host.h"

#include <algorithm>
#include <cstring>

#include "buffer_suite.h"
#include "display_pixels.h"
#include "handle_suite.h"
#include "host_window.h"
#include "progress_abort.h"

#if __has_include("host_suites.h")
#include "host_suites.h"
#define TESTHOST_HAS_SUITES 1
#endif

namespace {

constexpr OSType kHostSignature = FourCC("LMVH");

int16 ImageModeForDepth(int32 depth) {
  return depth == 16 ? plugInModeRGB48 : depth == 32 ? plugInModeRGB96 : plugInModeRGBColor;
}

// Limits the upper end alone: 40000 becomes 32767. Larger documents depend on the 32-bit fields
// for their true size.
int16 Clamp16(int32 v) { return int16(std::min<int32>(v, 32767)); }

Rect SmallRect(const VRect& r) {
  return Rect{Clamp16(r.top), Clamp16(r.left), Clamp16(r.bottom), Clamp16(r.right)};
}

// The host's filter cases: 1/2 flat image without/with selection, 3 floating
// selection, 4/5 editable transparency without/with selection.
int16 FilterCaseFor(const HostImage& image) {
  // Floating is tested first, so a floating image is case 3 whatever its transparency or
  // selection.
  if (image.isFloating()) return 3;
  if (image.hasTransparency()) return image.hasSelection() ? 5 : 4;
  return image.hasSelection() ? 2 : 1;
}

}  // namespace

SPBasicSuite* HostBasicSuiteOrNull() {
#ifdef TESTHOST_HAS_SUITES
  return HostBasicSuite();
#else
  return nullptr;
#endif
}

FilterHost::FilterHost(const FilterHostOptions& options) : options_(options) {
  RegisterCommonControls();
  std::memset(&record_, 0, sizeof record_);
  std::memset(&big_, 0, sizeof big_);
  std::memset(&about_, 0, sizeof about_);
  std::memset(errorString_, 0, sizeof errorString_);
  platform_.hwnd = 0;
  SetActiveExchange(&exchange_);
}

// Drops what the exchange still holds before the handles go, and gives up the active exchange
// last.
FilterHost::~FilterHost() {
  exchange_.Discard();
  // The plug-in's two handles belong to the host; only dispose of handles
  // this host's suite made.
  if (HostIsHandle(parameters_)) HostDisposeHandle(parameters_);
  // The slot is the plug-in's to fill with any value, so it is treated as a handle just when the
  // suite recognises it.
  Handle data = reinterpret_cast<Handle>(dataSlot_);
  if (HostIsHandle(data)) HostDisposeHandle(data);
  ReleaseActiveExchange(&exchange_);
}

// Can be called again for a further run: the record is rebuilt from zero, and fields not set below
// stay null or 0. On failure the earlier record is left as it was.
bool FilterHost::BeginRun(std::string* error) {
  if (image_.width() == 0) {
    if (error) *error = "the host has no image";
    return false;
  }
  if (!options_.bigDocument && (image_.width() > 32767 || image_.height() > 32767)) {
    if (error) *error = "the image needs 32-bit coordinates, which this host does not offer";
    return false;
  }
  exchange_.Discard();
  std::memset(&record_, 0, sizeof record_);
  std::memset(&big_, 0, sizeof big_);
  platform_.hwnd = HostOwnerWindow();

  const VRect whole{0, 0, image_.height(), image_.width()};
  const VRect filter = image_.filterRect();
  const int32 maxSpace = 512 << 20;

  FilterRecord& r = record_;
  r.abortProc = HostAbortProc();
  r.progressProc = HostProgressProc();
  // Puts back the handle saved after the last selector; a non-null one makes RunFilter skip the
  // parameters selector.
  r.parameters = parameters_;
  // Point takes the vertical value first, hence height before width.
  r.imageSize = Point{Clamp16(whole.bottom), Clamp16(whole.right)};
  r.planes = int16(image_.planes());
  r.filterRect = SmallRect(filter);
  r.background = RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
  r.foreground = RGBColor{0, 0, 0};
  r.maxSpace = maxSpace;
  r.bufferSpace = maxSpace;
  r.inLoPlane = r.outLoPlane = 0;
  r.inHiPlane = r.outHiPlane = int16(image_.planes() - 1);
  r.isFloating = image_.isFloating();
  r.haveMask = image_.hasSelection();
  r.autoMask = 1;   // the host keeps the output inside the selection
  std::memset(r.backColor, 255, sizeof r.backColor);
  std::memset(r.foreColor, 0, sizeof r.foreColor);
  r.hostSig = kHostSignature;
  r.imageMode = ImageModeForDepth(image_.depth());
  // Resolutions are 16.16 fixed point: 72 << 16 is 72 pixels per inch. The gamma below uses the
  // same form, (22 << 16) / 10 = 144179, about 2.2.
  r.imageHRes = r.imageVRes = 72 << 16;
  r.wholeSize = r.imageSize;
  r.monitor.gamma = (22 << 16) / 10;
  r.platformData = &platform_;
  r.bufferProcs = HostBufferProcs();
  r.displayPixels = HostDisplayPixelsProc();
  r.handleProcs = HostHandleProcs();
  r.filterCase = FilterCaseFor(image_);
  r.dummyPlaneValue = -1;
  r.advanceState = HostAdvanceStateProc();
  r.supportsPadding = 1;
  r.inputPadding = r.outputPadding = r.maskPadding = plugInDoesNotWantPadding;
  r.samplingSupport = 1;   // integral sampling
  r.inputRate = r.maskRate = 1 << 16;
  const bool layer = image_.hasTransparency();
  // A layer is described as three colour planes plus one transparency plane, a flat image as three
  // non-layer planes.
  r.inLayerPlanes = r.outLayerPlanes = r.absLayerPlanes = layer ? 3 : 0;
  r.inTransparencyMask = r.outTransparencyMask = r.absTransparencyMask = layer ? 1 : 0;
  r.inNonLayerPlanes = r.outNonLayerPlanes = r.absNonLayerPlanes = layer ? 0 : 3;
  // One tile covers the whole image.
  r.inTileHeight = r.absTileHeight = r.outTileHeight = r.maskTileHeight = Clamp16(whole.bottom);
  r.inTileWidth = r.absTileWidth = r.outTileWidth = r.maskTileWidth = Clamp16(whole.right);
  r.errorString = &errorString_;
  r.sSPBasic = HostBasicSuiteOrNull();
  r.depth = image_.depth();
  r.bufferSpace64 = r.maxSpace64 = maxSpace;
  // Without this branch bigDocumentData stays null from the memset, which tells the plug-in that
  // there are no 32-bit coordinates.
  if (options_.bigDocument) {
    big_.imageSize32 = VPoint{whole.bottom, whole.right};
    big_.filterRect32 = filter;
    big_.wholeSize32 = big_.imageSize32;
    r.bigDocumentData = &big_;
  }
  exchange_.Attach(&record_, options_.bigDocument ? &big_ : nullptr, &image_);
  SetActiveExchange(&exchange_);
  return true;
}

// Makes this host's exchange the active one again, as constructing another host would have
// replaced it. A plug-in may leave the result untouched on success, so it starts at 0.
int16 FilterHost::CallSelector(PluginMainProc entry, int16 selector) {
  SetActiveExchange(&exchange_);
  result_ = 0;
  {
    // Dialogs are answered during the start selector alone. The block ends the watcher, joining
    // its thread, before the result is acted on.
    DialogAnswerer answerer(selector == filterSelectorStart ? options_.dialogAnswer
                                                            : DialogAnswer::none);
    entry(selector, &record_, &dataSlot_, &result_);
  }
  // The plug-in may have created or replaced the handle, and the next BeginRun wipes the record,
  // so it is saved here even after an error.
  parameters_ = record_.parameters;
  // Output reaches the image on success; after an error the pending buffers are dropped.
  if (result_ == noErr)
    exchange_.Commit();
  else
    exchange_.Discard();
  return result_;
}

// Needs no BeginRun: it uses its own small record and leaves the exchange alone.
int16 FilterHost::CallAbout(PluginMainProc entry) {
  std::memset(&about_, 0, sizeof about_);
  platform_.hwnd = HostOwnerWindow();
  about_.platformData = &platform_;
  about_.sSPBasic = HostBasicSuiteOrNull();
  result_ = 0;
  DialogAnswerer answerer(options_.dialogAnswer);
  entry(filterSelectorAbout, &about_, &dataSlot_, &result_);
  return result_;
}

// All three rectangles empty is how the plug-in says it wants no more continue calls.
bool FilterHost::RectsEmpty() const {
  auto empty = [](const VRect& r) { return r.bottom <= r.top || r.right <= r.left; };
  return empty(exchange_.inRect()) && empty(exchange_.outRect()) && empty(exchange_.maskRect());
}

// Expects a successful BeginRun. The first error ends the run and is returned with the selector it
// is charged to.
FilterRunOutcome FilterHost::RunFilter(PluginMainProc entry) {
  FilterRunOutcome outcome;
  auto fail = [&](int16 selector, int16 code) {
    outcome.failedSelector = selector;
    outcome.result = code;
    return outcome;
  };

  if (!record_.parameters) {
    int16 err = CallSelector(entry, filterSelectorParameters);
    if (err != noErr) return fail(filterSelectorParameters, err);
  }
  int16 err = CallSelector(entry, filterSelectorPrepare);
  if (err != noErr) return fail(filterSelectorPrepare, err);

  // A full copy, since earlier steps may already have committed output when a later one fails; the
  // start and continue phase is undone as a whole.
  const std::vector<uint8> before = image_.pixels();
  err = CallSelector(entry, filterSelectorStart);
  int16 failed = filterSelectorStart;
  for (int calls = 0; err == noErr && !RectsEmpty(); ++calls) {
    // Stops a plug-in that does not empty its rectangles from looping for ever. This is reported
    // as paramErr with neverFinished set, to tell it from an error of the plug-in's own.
    if (calls == kMaxContinueCalls) {
      outcome.neverFinished = true;
      err = paramErr;
      break;
    }
    // Before each continue the host delivers what the rectangles ask for.
    err = exchange_.Advance();
    if (err == noErr) {
      err = CallSelector(entry, filterSelectorContinue);
      // Set after the call, so an error from Advance is charged to the selector that asked for the
      // rectangles.
      failed = filterSelectorContinue;
    }
  }
  if (err != noErr) {
    exchange_.Discard();
    image_.pixels() = before;
    return fail(failed, err);
  }

  err = CallSelector(entry, filterSelectorFinish);
  if (err != noErr) return fail(filterSelectorFinish, err);
  return outcome;
}
