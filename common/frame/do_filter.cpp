// The whole-image pass of the start selector: one request for the whole
// filter rectangle, the deliverable's image pass in place in the host's
// output buffer, then the abort test.
#include "deliverable.h"
#include "frame.h"

namespace {

void ReportProgress(int32 done, int32 total) {
  if (gFilterRecord->progressProc != nullptr) gFilterRecord->progressProc(done, total);
}

bool HostAsksToAbort() {
  return gFilterRecord->abortProc != nullptr && gFilterRecord->abortProc() != 0;
}

}  // namespace

void DoFilter() {
  FilterRecord* record = gFilterRecord;
  ReportProgress(1, 10);
  if (record->outTileWidth == 0 || record->outTileHeight == 0 || record->advanceState == nullptr) {
    *gResult = filterBadParameters;
    return;
  }

  // No tiling: the whole filter rectangle in one request, planes 0 to 2
  // interleaved, whatever tile size the host prefers.
  record->outLoPlane = 0;
  record->outHiPlane = 2;
  SetOutRect(GetFilterRect());
  ReportProgress(5, 10);

  *gResult = record->advanceState();
  if (*gResult != noErr) return;
  if (record->outData == nullptr) {
    // A host that answers without a buffer: nothing to process.
    *gResult = filterBadParameters;
    return;
  }

  const VRect rect = GetOutRect();
  const OSErr passResult = gDeliverable.imagePass(record->outData, &rect, record->outRowBytes);
  if (passResult != noErr)
    *gResult = passResult;  // the pass left the host's image as it was
  else if (HostAsksToAbort())
    *gResult = userCanceledErr;  // asked after the work: the buffer is processed
  SetOutRect(VRect{0, 0, 0, 0});
}
