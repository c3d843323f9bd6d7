// The host's image exchange: what advanceState does. It writes the output
// the plug-in handed back into the image, then delivers what the record now
// asks for:
//   - input: inRect in sampled coordinates at inputRate (16.16: pixel c of
//     the rectangle is image pixel floor(c × rate)), planes inLoPlane to
//     inHiPlane interleaved, areas outside the image by inputPadding;
//   - output: outRect (full resolution, inside the image), planes outLoPlane
//     to outHiPlane, filled with the source pixels, written back at the next
//     advanceState or when the host commits after the selector call;
//   - mask: the selection in maskRect at maskRate with maskPadding, when the
//     image has one (NULL otherwise).
// Rows are packed: inRowBytes = width × planes × bytes per sample. The
// rectangles are read from the 32-bit fields when the plug-in switched them
// on, else from the 16-bit fields.
#pragma once

#include <vector>

#include "filter_record.h"
#include "host_image.h"

class ImageExchange {
 public:
  // Largest buffer one request may ask for: as much as the largest image.
  static constexpr int64 kMaxRequestBytes = HostImage::kMaxBytes;

  void Attach(FilterRecord* record, BigDocumentStruct* bigDocument, HostImage* image);

  // The callback's work. noErr; paramErr for plane ranges outside the image,
  // a non-positive rate, an output rectangle outside the image, a padding
  // value the host does not know, or input outside the image under
  // plugInWantsErrorOnBoundsException; memFullErr for a request beyond
  // kMaxRequestBytes or memory the host cannot get. On an error every data
  // pointer of the record is NULL.
  OSErr Advance();

  // After the selector call: write the pending output into the image, or
  // drop it. Both release the buffers and clear the record's pointers.
  void Commit();
  void Discard();

  bool hasPendingOutput() const { return pending_.valid; }
  int advanceCalls() const { return advanceCalls_; }

  bool using32BitCoordinates() const;
  VRect inRect() const;
  VRect outRect() const;
  VRect maskRect() const;

 private:
  struct PendingOutput {
    bool valid = false;
    VRect rect{0, 0, 0, 0};
    int32 loPlane = 0;
    int32 planeCount = 0;
  };

  VRect ReadRect(const Rect& small, const VRect& big) const;
  void WriteBack();
  void ReleaseBuffers();
  OSErr DeliverInput();
  OSErr DeliverOutput();
  OSErr DeliverMask();

  FilterRecord* record_ = nullptr;
  BigDocumentStruct* big_ = nullptr;
  HostImage* image_ = nullptr;
  std::vector<uint8> in_, out_, mask_;
  PendingOutput pending_;
  int advanceCalls_ = 0;
};

// The advanceState callback, working on the exchange made active here.
AdvanceStateProc HostAdvanceStateProc();
void SetActiveExchange(ImageExchange* exchange);
// Clears the active exchange when it is this one.
void ReleaseActiveExchange(ImageExchange* exchange);
