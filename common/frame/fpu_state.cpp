/*
 * Reads and writes the x87 control word and SSE's MXCSR; on other processors these are stubs.
 */
#include "fpu_state.h"

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>

FpuState ReadFpuState() {
  FpuState s;
  uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  s.x87Control = cw;
  s.mxcsr = _mm_getcsr();
  return s;
}

void WriteFpuState(const FpuState& state) {
  uint16_t cw = state.x87Control;
  // Flags are cleared first: one left pending and unmasked by fldcw would trap at a later x87
  // instruction.
  __asm__ __volatile__("fclex\n\tfldcw %0" : : "m"(cw));
  _mm_setcsr(state.mxcsr);
}

FpuState PluginFpuState() {
  FpuState s;
  s.x87Control = 0x037F;  // exceptions masked, 64-bit precision, nearest
  s.mxcsr = 0x1F80;       // exceptions masked, nearest, no FTZ/DAZ
  return s;
}
#else
FpuState ReadFpuState() { return FpuState{0, 0}; }
void WriteFpuState(const FpuState&) {}
FpuState PluginFpuState() { return FpuState{0, 0}; }
#endif
