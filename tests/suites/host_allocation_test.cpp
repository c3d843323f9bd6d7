// Allocation through the host's basic suite, through the plain functions
// behind the DLLs' operator new and delete (the operators themselves are
// checked in the probe DLL).
#include <gtest/gtest.h>

#include <cstdlib>

#include "host_allocation.h"
#include "plugin_globals.h"

namespace {

// Written by the two fake procs and read by the tests; SetUp resets the counters.
int gAllocations = 0;
int gFrees = 0;
std::size_t gLastSize = 0;
void* gLastFreed = nullptr;
bool gRefuse = false;

SPErr PI_CDECL Allocate(size_t size, void** block) {
  ++gAllocations;
  gLastSize = size;
  // A refused call is still counted, but leaves the caller's pointer alone.
  if (gRefuse) return kSPOutOfMemoryError;
  *block = std::malloc(size);
  return kSPNoError;
}
SPErr PI_CDECL Free(void* block) {
  ++gFrees;
  gLastFreed = block;
  std::free(block);
  return kSPNoError;
}
// Only the allocating and freeing slots are filled, the two these tests need.
SPBasicSuite gBasic = {nullptr, nullptr, nullptr, Allocate, Free, nullptr, nullptr};

class HostAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gAllocations = gFrees = 0;
    gLastFreed = nullptr;
    gRefuse = false;
    gBasicSuite = &gBasic;
  }
  void TearDown() override { gBasicSuite = nullptr; }
};

// Returns the thrown code, or 0 when the allocation worked, in which case the block is freed
// again. An exception of another type is not caught here and fails the test.
int16 ThrownFor(std::size_t size) {
  try {
    void* block = HostAllocate(size);
    HostFree(block);
  } catch (int16 code) {
    return code;
  }
  return 0;
}

TEST_F(HostAllocationTest, BlocksComeFromAndGoBackToTheHost) {
  void* block = HostAllocate(48);
  EXPECT_EQ(gAllocations, 1);
  EXPECT_EQ(gLastSize, 48u);
  HostFree(block);
  EXPECT_EQ(gFrees, 1);
  EXPECT_EQ(gLastFreed, block);
}

TEST_F(HostAllocationTest, FailuresThrowTheHostCodeAsInt16) {
  gRefuse = true;
  // The suite's own error code is not passed on: out of memory arrives as memFullErr.
  EXPECT_EQ(ThrownFor(16), memFullErr);
  EXPECT_EQ(gAllocations, 1);

  gBasicSuite = nullptr;
  EXPECT_EQ(ThrownFor(16), paramErr);
  EXPECT_EQ(gAllocations, 1) << "no basic suite: the host is not called";
}

TEST_F(HostAllocationTest, FreeingWithoutABasicSuiteOrANullBlockCallsNothing) {
  HostFree(nullptr);
  gBasicSuite = nullptr;
  // Not a heap block, so handing it to the host's free would be an error in itself.
  int local = 0;
  HostFree(&local);
  EXPECT_EQ(gFrees, 0);
}

}  // namespace
