// Marks the small functions the vector kernels are built from: they must
// be inlined into the loop that uses them, or every vector they take or
// give passes through memory, and a loop spends its time waiting for its
// own stores.
#pragma once

#define KERNEL_INLINE inline __attribute__((always_inline))
