// FakeHost: a small in-process host for native tests of the plug-in code.
//
// It owns a FilterRecord and everything the record points to (big-document
// record, handle procs, buffer procs, basic suite, platform data), keeps
// handles, buffers and memory blocks in exact-size malloc'd memory (so the
// sanitizers catch a write past the end), counts every call the plug-in makes
// and can refuse memory on demand.
//
// The host's callbacks are plain C function pointers, so they reach the live
// FakeHost through a static pointer: only one FakeHost may exist at a time
// (a fixture member is the usual place).
//
// Defaults: a 64 x 48 RGB image at 8 bits, filter rectangle = whole image,
// big-document record present (32-bit switch off until the plug-in sets it),
// tiles 256 x 256, maxSpace and bufferSpace 100,000,000, no mask, no outData.
// Link: fake_host; tests that use Call()/InstallGlobals() also link frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostapi.h"

class FakeHost {
 public:
  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // The live instance the callbacks talk to.
  static FakeHost* Current();

  // ---- Records the plug-in sees; tests edit them freely. ----
  FilterRecord record{};
  BigDocumentStruct bigDocument{};
  PlatformData platform{};
  HandleProcs handleProcs{};
  BufferProcs bufferProcs{};
  SPBasicSuite basicSuite{};
  // Allocated at exactly sizeof(AboutRecord): a plug-in that reads it as a
  // FilterRecord reads past its end, which ASan reports.
  AboutRecord* about = nullptr;
  intptr_t dataSlot = 0;
  int16 result = 0;

  // ---- Geometry helpers. ----
  // bigDocumentData = &bigDocument when present, else NULL.
  void SetBigDocument(bool present);
  // Writes both the 16-bit field (low 16 bits) and the 32-bit field.
  void SetFilterRect(const VRect& r);
  // imageSize and wholeSize (both sets) and a whole-image filter rectangle.
  void SetImageSize(int32 width, int32 height);
  // The in/out/mask rectangle as the host reads it now: the 32-bit field when
  // bigDocumentData is present and switched on, else the 16-bit field.
  VRect InRect() const;
  VRect OutRect() const;
  VRect MaskRect() const;

  // ---- Calling the plug-in (fake_host_call.cpp; needs frame). ----
  // result = 0, then PluginMain(selector, &record, &dataSlot, &result).
  int16 Call(int16 selector);
  // result = 0, then PluginMain(0, about, &dataSlot, &result).
  int16 CallAbout();
  // Sets gFilterRecord, gDataSlot, gResult and gBasicSuite and switches on
  // 32-bit coordinates as PluginMain does, for tests that call a routine of
  // the plug-in directly (fake_host_globals.cpp; needs frame).
  void InstallGlobals();

  // ---- Handles: newProc, disposeProc, getSizeProc, lockProc, unlockProc. ----
  // A handle the host already holds (not counted as a newProc call).
  Handle AddHandle(int32 size);
  // The handle's bytes, without locking (NULL for an unknown handle).
  template <class T>
  T* Contents(Handle h) const {
    return reinterpret_cast<T*>(HandleBytes(h));
  }
  char* HandleBytes(Handle h) const;
  int32 HandleSize(Handle h) const;   // -1 for an unknown or disposed handle
  int LockCount(Handle h) const;      // lockProc calls on this handle
  int UnlockCount(Handle h) const;    // unlockProc calls on this handle
  size_t HandleCount() const;         // handles created or added, not disposed
  std::vector<int32> newSizes;        // size asked by every newProc call
  int disposeCalls = 0;
  int strayHandleCalls = 0;           // any proc given NULL or an unknown handle
  uint8 newHandleFill = 0xA5;         // content of a handle from newProc
  std::function<bool(int32 size)> refuseNew;  // true: newProc returns NULL
  std::function<bool(Handle h)> refuseLock;   // true: lockProc returns NULL

  // ---- Buffers: allocateProc, lockProc, unlockProc, freeProc, spaceProc. ----
  int allocateCalls = 0;
  int freeCalls = 0;
  int bufferLockCalls = 0;
  int bufferUnlockCalls = 0;
  int strayBufferCalls = 0;           // a proc given an unknown or freed buffer
  int32 bufferSpaceAnswer = 100000000;
  std::function<bool(int32 size)> refuseAllocate;  // true: memFullErr
  size_t LiveBuffers() const;
  int32 BufferSize(BufferID id) const;  // -1 when unknown or freed

  // ---- Filtering callbacks. ----
  // What the plug-in asked for at one advanceState call.
  struct Request {
    VRect inRect, outRect, maskRect;
    int16 inLoPlane, inHiPlane, outLoPlane, outHiPlane;
    Fixed inputRate, maskRate;
  };
  std::vector<Request> requests;
  // Runs after the request is recorded; its answer is advanceState's result.
  // Without it advanceState returns advanceStateResult.
  std::function<OSErr()> onAdvanceState;
  OSErr advanceStateResult = noErr;
  std::vector<std::pair<int32, int32>> progress;   // (done, total) per call
  int abortCalls = 0;
  Boolean abortAnswer = 0;

  // displayPixels: call count and the arguments of the last call.
  int displayCalls = 0;
  PSPixelMap lastPixelMap{};
  VRect lastSourceRect{};
  int32 lastDestRow = 0;
  int32 lastDestColumn = 0;
  void* lastPlatformContext = nullptr;
  OSErr displayResult = noErr;

  // ---- Basic suite: AcquireSuite/ReleaseSuite over registered suites,
  // IsEqual, AllocateBlock/FreeBlock/ReallocateBlock on malloc. ----
  void AddSuite(const char* name, int32 version, const void* suite);
  std::map<std::string, int> acquireCalls;   // by suite name, failed ones included
  std::map<std::string, int> releaseCalls;
  std::function<bool(size_t size)> refuseBlock;  // true: AllocateBlock fails
  int allocateBlockCalls = 0;
  int freeBlockCalls = 0;
  size_t LiveBlocks() const;

  // Every host call in order ("newProc 44", "lockProc", "unlockProc",
  // "progress 1/10", "advanceState", "abortProc", "displayPixels",
  // "allocateProc 100", "freeProc", ...). Tests may append their own marks.
  std::vector<std::string> events;

 private:
  struct HandleBlock;
  struct BufferBlock;
  HandleBlock* FindHandle(Handle h) const;
  BufferBlock* FindBuffer(BufferID id) const;
  Request CurrentRequest() const;
  bool Using32Bit() const;

  std::vector<std::unique_ptr<HandleBlock>> handles_;
  std::vector<std::unique_ptr<BufferBlock>> buffers_;
  std::map<void*, size_t> blocks_;
  std::map<std::pair<std::string, int32>, const void*> suites_;

  // The callbacks handed to the plug-in.
  static Handle PI_CDECL NewHandleProc(int32 size);
  static void PI_CDECL DisposeHandleProc(Handle h);
  static int32 PI_CDECL GetHandleSizeProc(Handle h);
  static Ptr PI_CDECL LockHandleProc(Handle h, Boolean moveHigh);
  static void PI_CDECL UnlockHandleProc(Handle h);
  static OSErr PI_CDECL AllocateBufferProc(int32 size, BufferID* id);
  static Ptr PI_CDECL LockBufferProc(BufferID id, Boolean moveHigh);
  static void PI_CDECL UnlockBufferProc(BufferID id);
  static void PI_CDECL FreeBufferProc(BufferID id);
  static int32 PI_CDECL BufferSpaceProc();
  static OSErr PI_CDECL AdvanceStateProc();
  static void PI_CDECL ProgressProc(int32 done, int32 total);
  static Boolean PI_CDECL TestAbortProc();
  static OSErr PI_CDECL DisplayPixelsProc(const PSPixelMap* source, const VRect* srcRect,
                                          int32 dstRow, int32 dstCol, void* platformContext);
  static SPErr PI_CDECL AcquireSuiteProc(const char* name, int32 version, const void** suite);
  static SPErr PI_CDECL ReleaseSuiteProc(const char* name, int32 version);
  static SPBoolean PI_CDECL IsEqualProc(const char* a, const char* b);
  static SPErr PI_CDECL AllocateBlockProc(size_t size, void** block);
  static SPErr PI_CDECL FreeBlockProc(void* block);
  static SPErr PI_CDECL ReallocateBlockProc(void* block, size_t newSize, void** newBlock);

  static FakeHost* current_;
};
