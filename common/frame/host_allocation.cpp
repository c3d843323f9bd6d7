#include "host_allocation.h"

#include "plugin_globals.h"

void* HostAllocate(std::size_t size) {
  void* block = nullptr;
  if (gBasicSuite == nullptr || gBasicSuite->AllocateBlock == nullptr)
    throw static_cast<int16>(paramErr);
  if (gBasicSuite->AllocateBlock(size, &block) != kSPNoError)
    throw static_cast<int16>(memFullErr);
  return block;
}

// A null block is never handed on: delete of NULL does nothing in C++, and
// the host's FreeBlock promises nothing for it.
void HostFree(void* block) noexcept {
  if (block != nullptr && gBasicSuite != nullptr && gBasicSuite->FreeBlock != nullptr)
    gBasicSuite->FreeBlock(block);
}
