// The prepare selector's memory allowance: two bytes per plane and pixel.
#include "frame.h"

void SetMemoryAllowance(int64 planes, int64 width, int64 height) {
  gFilterRecord->bufferSpace = 0;
  // Exact 64-bit arithmetic: inside the signed 32-bit range the estimate is
  // the one the 32-bit products give; outside it (filter areas of hundreds
  // of millions of pixels, or odd host geometry) there is no estimate to
  // offer, and the host's allowance stands.
  int64 area = 0;
  int64 perPlanes = 0;
  int64 need = 0;
  if (__builtin_mul_overflow(width, height, &area) ||
      __builtin_mul_overflow(planes, area, &perPlanes) ||
      __builtin_mul_overflow(int64(2), perPlanes, &need))
    return;
  if (need < INT32_MIN || need > INT32_MAX) return;
  if (gFilterRecord->maxSpace > need) gFilterRecord->maxSpace = int32(need);
}
