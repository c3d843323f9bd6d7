// Reference copy for the equivalence tests: Pellimar's image pass as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// Pellimar's image pass: its global curve over the whole filter area.
#pragma once

#include "hostapi.h"

namespace reference {

OSErr PellimarProcessImage(void* outData, const VRect* rect, int32 outRowBytes);

}  // namespace reference
