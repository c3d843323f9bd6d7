/*
 * Asks the processor on the first call and keeps the answer.
 */
#include "cpu_features.h"

bool Avx2Usable() {
  static const bool usable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return usable;
}
