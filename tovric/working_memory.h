// Working arrays of Tovric's operator: taken from the C heap (not through
// the host, and never through a throwing allocation) and released when the
// holder goes out of scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct FreeWorkingMemory {
  void operator()(void* block) const { std::free(block); }
};

template <typename T>
using WorkingArray = std::unique_ptr<T[], FreeWorkingMemory>;

// Counted in 64 bits, so a large area cannot wrap around to a small block
// on the 32-bit build. Empty (NULL) when the size exceeds what one object
// may span (PTRDIFF_MAX bytes) or the heap refuses it; a count of 0 still
// gives a block.
template <typename T>
WorkingArray<T> AllocateWorkingArray(uint64_t count) {
  if (count == 0) count = 1;
  if (count > static_cast<uint64_t>(PTRDIFF_MAX) / sizeof(T)) return WorkingArray<T>();
  return WorkingArray<T>(static_cast<T*>(std::malloc(static_cast<size_t>(count) * sizeof(T))));
}

// The place at or up to align - 1 floats after p where element `offset`
// from it falls on a multiple of align floats (align a power of two): for
// rows of a working array that are to start whole vectors, the array
// having align - 1 floats to spare.
inline float* AlignedFloats(float* p, size_t align, size_t offset = 0) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(p) / sizeof(float) + offset;
  return p + ((align - at % align) % align);
}
