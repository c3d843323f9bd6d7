// Memory blocks of the host's basic suite, behind the replaced global
// operator new and delete of the plug-in DLLs (global_new_dll.cpp). Plain
// functions, so that tests can call them with the normal allocator in place.
#pragma once

#include <cstddef>

// Throws -50 (paramErr) as a signed 16-bit integer without a basic suite,
// -108 (memFullErr) when the host refuses the block.
void* HostAllocate(std::size_t size);
// Gives the block back to the host; without a basic suite nothing happens.
void HostFree(void* block) noexcept;
