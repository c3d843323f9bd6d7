// Reference copy for the equivalence tests: Working arrays as first written,
// in its straightforward form, kept unchanged (in namespace reference) so
// that the fast code can be compared with it bit for bit.
// Working arrays of Tovric's operator: taken from the C heap (not through
// the host, and never through a throwing allocation) and released when the
// holder goes out of scope.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace reference {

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

}  // namespace reference
