// The host's handles and buffers: what the counts say, and that refused
// requests and handles the host did not make are answered, not followed.
#include <gtest/gtest.h>

#include "buffer_suite.h"
#include "handle_suite.h"

namespace {

// The handle counts belong to the suite and not to a test, so they are reset on both sides of each
// test.
class HandleSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetHandleSuite(); }
  void TearDown() override { ResetHandleSuite(); }
  HandleProcs* procs = HostHandleProcs();
};

TEST_F(HandleSuiteTest, CountsHandlesAndLocks) {
  EXPECT_EQ(procs->handleProcsVersion, 1);
  EXPECT_EQ(procs->numHandleProcs, 8);
  Handle a = procs->newProc(44);
  Handle b = procs->newProc(0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(*b, nullptr) << "a handle of size 0 still has a master pointer";
  EXPECT_EQ(procs->getSizeProc(a), 44);
  Ptr p = procs->lockProc(a, 1);
  ASSERT_EQ(p, *a) << "the handle points to its master pointer";
  EXPECT_EQ(p[43], 0) << "new handles are zero-filled";
  EXPECT_EQ(HostHandleCounts().locked, 1);
  // A second lock returns the same address. The locked count is of handles, not of locks, so it
  // stays 1 until both locks are undone.
  EXPECT_EQ(procs->lockProc(a, 1), p);
  procs->unlockProc(a);
  EXPECT_EQ(HostHandleCounts().locked, 1) << "locks nest";
  procs->unlockProc(a);
  procs->unlockProc(a);   // one unlock too many is harmless
  HandleCounts c = HostHandleCounts();
  EXPECT_EQ(c.locked, 0);
  EXPECT_EQ(c.outstanding, 2);
  procs->disposeProc(a);
  procs->disposeProc(a);   // a second dispose is ignored
  c = HostHandleCounts();
  EXPECT_EQ(c.allocated, 2);
  EXPECT_EQ(c.disposed, 1);
  // Only b is left: two allocated, one disposed, with the repeated dispose not counted.
  EXPECT_EQ(c.outstanding, 1);
}

TEST_F(HandleSuiteTest, ResizesOnlyWhatMayMove) {
  Handle h = procs->newProc(8);
  EXPECT_EQ(procs->setSizeProc(h, 100), noErr);
  EXPECT_EQ(procs->getSizeProc(h), 100);
  // The bytes added by growing are zero-filled, like those of a new handle.
  EXPECT_EQ((*h)[99], 0);
  procs->lockProc(h, 1);
  EXPECT_EQ(procs->setSizeProc(h, 200), memFullErr) << "a locked block cannot move";
  // Shrinking is allowed under the lock, since the block can stay where it is.
  EXPECT_EQ(procs->setSizeProc(h, 50), noErr);
  EXPECT_EQ(procs->setSizeProc(h, -1), paramErr);
}

TEST_F(HandleSuiteTest, RefusesAsToldAndIgnoresForeignHandles) {
  RefuseHandles(1);
  EXPECT_EQ(procs->newProc(4), nullptr);
  EXPECT_NE(procs->newProc(4), nullptr) << "only the next request was refused";
  EXPECT_EQ(procs->newProc(-1), nullptr);

  // Has the shape of a handle but was not made by the suite, and its master pointer is null. The
  // host has to recognise its own handles before it follows one.
  char* master = nullptr;
  Handle foreign = &master;
  EXPECT_EQ(procs->lockProc(foreign, 1), nullptr);
  EXPECT_EQ(procs->getSizeProc(foreign), 0);
  EXPECT_EQ(procs->setSizeProc(foreign, 8), nilHandleErr);
  procs->unlockProc(foreign);
  procs->disposeProc(foreign);
  EXPECT_EQ(procs->lockProc(nullptr, 1), nullptr);
  // The one handle left is the successful newProc above; the foreign calls changed no count.
  EXPECT_EQ(HostHandleCounts().outstanding, 1);
}

// The allowance outlives a test, so it is saved before a test changes it and restored afterwards.
class BufferSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBufferSuite();
    saved = BufferAllowance();
  }
  void TearDown() override {
    ResetBufferSuite();
    SetBufferAllowance(saved);
  }
  BufferProcs* procs = HostBufferProcs();
  int64 saved = 0;
};

TEST_F(BufferSuiteTest, CountsAllocationsAgainstTheAllowance) {
  SetBufferAllowance(1000);
  BufferID a = nullptr, b = nullptr;
  ASSERT_EQ(procs->allocateProc(600, &a), noErr);
  // 600 of 1000 bytes are taken, so the second request for 600 does not fit in the 400 left.
  EXPECT_EQ(procs->spaceProc(), 400);
  EXPECT_EQ(procs->allocateProc(600, &b), memFullErr);
  EXPECT_EQ(b, nullptr);
  Ptr p = procs->lockProc(a, 1);
  ASSERT_NE(p, nullptr);
  p[599] = 7;
  EXPECT_EQ(HostBufferCounts().locked, 1);
  procs->unlockProc(a);
  procs->freeProc(a);
  // A repeated free must not give the 600 bytes back twice; the space checked below is 1000 again.
  procs->freeProc(a);
  BufferCounts c = HostBufferCounts();
  EXPECT_EQ(c.allocated, 1);
  EXPECT_EQ(c.freed, 1);
  EXPECT_EQ(c.outstanding, 0);
  EXPECT_EQ(c.locked, 0);
  EXPECT_EQ(procs->spaceProc(), 1000);
}

TEST_F(BufferSuiteTest, RefusesBadRequests) {
  // Starts out non-null, so the check below shows that a refused request clears the caller's id.
  BufferID id = reinterpret_cast<BufferID>(1);
  EXPECT_EQ(procs->allocateProc(-1, &id), paramErr);
  EXPECT_EQ(id, nullptr);
  EXPECT_EQ(procs->allocateProc(16, nullptr), paramErr);
  RefuseBuffers(1);
  EXPECT_EQ(procs->allocateProc(16, &id), memFullErr);
  EXPECT_EQ(procs->allocateProc(16, &id), noErr);
  // Its address serves as an id the suite never handed out; locking it gives null and freeing it
  // changes no count.
  int unknown = 0;
  EXPECT_EQ(procs->lockProc(&unknown, 1), nullptr);
  procs->freeProc(&unknown);
  EXPECT_EQ(HostBufferCounts().outstanding, 1);
}

}  // namespace
