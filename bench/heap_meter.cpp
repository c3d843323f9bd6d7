/*
 * Counts heap use by wrapping glibc's allocator. A block's usable size joins a live total when it
 * is taken and leaves it when it is given back, while a peak follows the total upwards. A
 * measurement notes the live total as its base and reports how far the peak rose above it. The
 * counters are atomic and shared by the whole process, so one measurement runs at a time and sees
 * the blocks of other threads too.
 */
#include "heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

// The C library's own allocator under its internal names (glibc).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

// Constant-initialised, so they are ready before any constructor runs.
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};
std::atomic<int64_t> gBase{0};

// A failed exchange reloads peak, so the loop ends as soon as another thread has stored a value at
// least as high.
void RaisePeak(int64_t live) {
  int64_t peak = gPeak.load(std::memory_order_relaxed);
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void* Taken(void* block) {
  if (block != nullptr) {
    const int64_t size = int64_t(malloc_usable_size(block));
    RaisePeak(gLive.fetch_add(size, std::memory_order_relaxed) + size);
  }
  return block;
}

// Must run before the block is freed, since its size can't be asked for afterwards.
void Given(void* block) {
  if (block != nullptr) gLive.fetch_sub(int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

bool PowerOfTwo(size_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

// Base and peak start from one reading, so the result starts at 0, and freeing older blocks can't
// make it negative.
void BeginHeapMeasurement() {
  const int64_t live = gLive.load(std::memory_order_relaxed);
  gBase.store(live, std::memory_order_relaxed);
  gPeak.store(live, std::memory_order_relaxed);
}

int64_t PeakHeapSinceBegin() {
  return gPeak.load(std::memory_order_relaxed) - gBase.load(std::memory_order_relaxed);
}

int64_t LiveHeapBytes() { return gLive.load(std::memory_order_relaxed); }

extern "C" {

void* malloc(size_t size) { return Taken(__libc_malloc(size)); }

void* calloc(size_t count, size_t size) { return Taken(__libc_calloc(count, size)); }

void* realloc(void* block, size_t size) {
  if (block != nullptr && size == 0) {  // glibc frees the block here
    Given(block);
    __libc_free(block);
    return nullptr;
  }
  const int64_t before = block != nullptr ? int64_t(malloc_usable_size(block)) : 0;
  void* moved = __libc_realloc(block, size);
  if (moved == nullptr) return nullptr;  // the old block stays as it was
  // The old size leaves before the new one is added, so the peak never includes both: growing from
  // 100 to 200 usable bytes adds 100.
  gLive.fetch_sub(before, std::memory_order_relaxed);
  return Taken(moved);
}

void free(void* block) {
  Given(block);
  __libc_free(block);
}

void* memalign(size_t alignment, size_t size) { return Taken(__libc_memalign(alignment, size)); }

void* aligned_alloc(size_t alignment, size_t size) {
  return Taken(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  // With 8-byte pointers, 4 fails the second test and 24 the first; errors are returned and out is
  // left untouched.
  if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* block = Taken(__libc_memalign(alignment, size));
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

void* valloc(size_t size) { return Taken(__libc_memalign(4096, size)); }

// The size is rounded up to whole 4096-byte pages: 5000 becomes 8192.
void* pvalloc(size_t size) { return Taken(__libc_memalign(4096, (size + 4095) & ~size_t(4095))); }

}  // extern "C"
