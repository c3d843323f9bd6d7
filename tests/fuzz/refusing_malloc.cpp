/*
 * Counts malloc calls since the last arming, fails the chosen one and remembers that it did.
 */
#include "refusing_malloc.h"

#include <cstddef>

extern "C" void* __real_malloc(size_t size);

namespace {
int gRefuseAt = 0;
int gCalls = 0;
bool gRefused = false;
}  // namespace

namespace fuzz {

void RefuseMallocCall(int n) {
  gRefuseAt = n;
  gCalls = 0;
  gRefused = false;
}

bool MallocWasRefused() { return gRefused; }

}  // namespace fuzz

extern "C" void* __wrap_malloc(size_t size) {
  // Armed with 2, only the second call gets NULL and later ones succeed; with 0 nothing is
  // counted.
  if (gRefuseAt > 0 && ++gCalls == gRefuseAt) {
    gRefused = true;
    return nullptr;
  }
  return __real_malloc(size);
}
