// The floating-point state the plug-in computes in. Hosts may call with the
// x87 unit at 53-bit precision or with flush-to-zero set; the operators'
// results must not depend on that. FpuStateGuard sets the plug-in's state
// on construction and gives the host its own back on destruction.
#pragma once

#include <cstdint>

struct FpuState {
  uint16_t x87Control;
  uint32_t mxcsr;
};

FpuState ReadFpuState();
void WriteFpuState(const FpuState& state);
// x87: all exceptions masked, 64-bit precision, round to nearest.
// SSE: all exceptions masked, round to nearest, no flush-to-zero, no DAZ.
FpuState PluginFpuState();

class FpuStateGuard {
 public:
  FpuStateGuard() : host_(ReadFpuState()) { WriteFpuState(PluginFpuState()); }
  ~FpuStateGuard() { WriteFpuState(host_); }
  FpuStateGuard(const FpuStateGuard&) = delete;
  FpuStateGuard& operator=(const FpuStateGuard&) = delete;

 private:
  FpuState host_;
};
