/*
 * Checks the life of the preview's host buffer: allocation from the current geometry, replacement,
 * release, and the cases that leave none. The tests set the geometry, call the allocator and read
 * the outcome from the shared state and the fake host's counters. A missing buffer shows as a null
 * pointer, not as an error result.
 */
#include <gtest/gtest.h>

#include "preview_buffer.h"
#include "preview_fixture.h"

namespace {

class PreviewBuffer : public PreviewFixture {
 protected:
  // Sets the size fields by hand, without a preview request; previewPlaneBytes has to agree with
  // width and height.
  void Geometry(int32 width, int32 height, int16 planes) {
    host.record.planes = planes;
    state.previewWidth = width;
    state.previewHeight = height;
    state.previewPlaneBytes = width * height;
  }
};

TEST_F(PreviewBuffer, HoldsOneBufferOfAllPlanesAtATime) {
  Geometry(333, 200, 4);
  AllocatePreviewBuffer();
  ASSERT_NE(state.previewBufferID, nullptr);
  ASSERT_NE(state.previewBuffer, nullptr);
  EXPECT_EQ(host.BufferSize(state.previewBufferID), 4 * 333 * 200);

  // A new size replaces the buffer: the old one is freed first.
  Geometry(1000, 600, 4);
  AllocatePreviewBuffer();
  EXPECT_EQ(host.LiveBuffers(), 1u);
  EXPECT_EQ(host.freeCalls, 1);
  EXPECT_EQ(host.BufferSize(state.previewBufferID), 4 * 600000);

  ReleasePreviewBuffer();
  EXPECT_EQ(host.LiveBuffers(), 0u);
  EXPECT_EQ(state.previewBufferID, nullptr);
  EXPECT_EQ(state.previewBuffer, nullptr);
  // Locks and unlocks must balance over both buffers, the replaced one and the released one.
  EXPECT_EQ(host.bufferUnlockCalls, host.bufferLockCalls);
  EXPECT_EQ(host.strayBufferCalls, 0);
}

TEST_F(PreviewBuffer, RefusalLeavesNoBufferAndReleaseFreesNothing) {
  Geometry(100, 100, 3);
  host.refuseAllocate = [](int32) { return true; };
  AllocatePreviewBuffer();
  EXPECT_EQ(state.previewBufferID, nullptr);
  EXPECT_EQ(state.previewBuffer, nullptr);
  EXPECT_EQ(host.result, noErr);   // not reported
  ReleasePreviewBuffer();
  EXPECT_EQ(host.freeCalls, 0);
  EXPECT_EQ(host.strayBufferCalls, 0);
}

TEST_F(PreviewBuffer, AsksForNoBufferThatCannotBeHeld) {
  struct Case {
    // In the last case one plane of 900,000,000 bytes still fits a signed 32-bit size, but three
    // make 2,700,000,000, beyond 2,147,483,647.
    int32 width, height;
    int16 planes;
  } cases[] = {{0, 100, 3}, {100, 0, 3}, {100, 100, 0}, {30000, 30000, 3}};
  for (const Case& c : cases) {
    Geometry(c.width, c.height, c.planes);
    AllocatePreviewBuffer();
    EXPECT_EQ(state.previewBuffer, nullptr) << c.width << " x " << c.height << " x " << c.planes;
  }
  EXPECT_EQ(host.allocateCalls, 0);
}

TEST_F(PreviewBuffer, MissingBufferCallbacksGiveNoBuffer) {
  Geometry(10, 10, 3);
  host.record.bufferProcs = nullptr;
  AllocatePreviewBuffer();
  EXPECT_EQ(state.previewBuffer, nullptr);
  // Release must also cope without the callbacks, having no buffer to give back.
  ReleasePreviewBuffer();
}

}  // namespace
