/*
 * Counts malloc calls down from the armed number; at zero the wrapper returns null once and the
 * counter drops to -1, disarming itself.
 */
#include "refused_memory.h"

#include <cstddef>

extern "C" void* __real_malloc(size_t size);

namespace {
int gCountdown = -1;
bool gRefused = false;
}  // namespace

extern "C" void* __wrap_malloc(size_t size) {
  if (gCountdown >= 0 && gCountdown-- == 0) {
    gRefused = true;
    return nullptr;
  }
  return __real_malloc(size);
}

void RefuseAllocationAfter(int skip) {
  gRefused = false;
  gCountdown = skip;
}

bool StopRefusing() {
  gCountdown = -1;
  return gRefused;
}
