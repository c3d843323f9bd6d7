// Every new and delete of the plug-in DLL ends in the host's basic suite.
// Only the DLLs carry these; test programs keep the normal allocator.
#include <new>

#include "host_allocation.h"

void* operator new(std::size_t size) { return HostAllocate(size); }
void* operator new[](std::size_t size) { return HostAllocate(size); }
void operator delete(void* block) noexcept { HostFree(block); }
void operator delete[](void* block) noexcept { HostFree(block); }

// The sized forms the compiler calls where it knows the size: the same
// release, so no block can reach the C heap's free.
void operator delete(void* block, std::size_t) noexcept { HostFree(block); }
void operator delete[](void* block, std::size_t) noexcept { HostFree(block); }
