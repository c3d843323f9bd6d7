// Reference copy for the equivalence tests: Tovric's image pass as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// Tovric's image pass: the operator over the whole filter area, through a
// half-size copy when both sides reach 2048 pixels.
#pragma once

#include "hostapi.h"

namespace reference {

OSErr ProcessImage(void* outData, const VRect* rect, int32 outRowBytes);

}  // namespace reference
