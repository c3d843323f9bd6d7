/*
 * Plays the host for a plug-in under test: it fills the filter and about records with callbacks,
 * backs them with malloc and keeps counts and an event log. The callbacks have no context
 * argument, so they reach the instance through current_, and one FakeHost can exist at a time.
 * Disposed handles and freed buffers stay listed, so a late or repeated call is recognized and
 * counted as stray, while blocks of the basic suite leave their map when freed. Hooks such as
 * refuseNew let a test force failures. The destructor frees whatever is left.
 */
#include "fake_host.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

// A handle points into this block, so the block must not move while a test holds the handle. Each
// one is allocated on its own, so growth of the list leaves it in place. A null master marks it as
// disposed.
struct FakeHost::HandleBlock {
  char* master = nullptr;   // the handle is the address of this pointer
  int32 size = 0;
  // Locks and unlocks are counted apart and not netted, so a test can see both a missing and a
  // surplus unlock.
  int locks = 0;
  int unlocks = 0;
};

// The address of this block serves as the BufferID. The block outlives its bytes, with freed set,
// so a stale ID is still recognized.
struct FakeHost::BufferBlock {
  char* bytes = nullptr;
  int32 size = 0;
  bool freed = false;
};

FakeHost* FakeHost::current_ = nullptr;

FakeHost* FakeHost::Current() { return current_; }

FakeHost::FakeHost() {
  assert(current_ == nullptr && "one FakeHost at a time");
  current_ = this;

  handleProcs.handleProcsVersion = kCurrentHandleProcsVersion;
  handleProcs.numHandleProcs = kCurrentHandleProcsCount;
  handleProcs.newProc = NewHandleProc;
  handleProcs.disposeProc = DisposeHandleProc;
  handleProcs.getSizeProc = GetHandleSizeProc;
  handleProcs.lockProc = LockHandleProc;
  handleProcs.unlockProc = UnlockHandleProc;

  bufferProcs.bufferProcsVersion = kCurrentBufferProcsVersion;
  bufferProcs.numBufferProcs = kCurrentBufferProcsCount;
  bufferProcs.allocateProc = AllocateBufferProc;
  bufferProcs.lockProc = LockBufferProc;
  bufferProcs.unlockProc = UnlockBufferProc;
  bufferProcs.freeProc = FreeBufferProc;
  bufferProcs.spaceProc = BufferSpaceProc;

  basicSuite.AcquireSuite = AcquireSuiteProc;
  basicSuite.ReleaseSuite = ReleaseSuiteProc;
  basicSuite.IsEqual = IsEqualProc;
  basicSuite.AllocateBlock = AllocateBlockProc;
  basicSuite.FreeBlock = FreeBlockProc;
  basicSuite.ReallocateBlock = ReallocateBlockProc;

  record.abortProc = TestAbortProc;
  record.progressProc = ProgressProc;
  record.planes = 3;
  record.maxSpace = 100000000;
  record.bufferSpace = 100000000;
  record.hostSig = FourCC("LMVT");
  record.imageMode = plugInModeRGBColor;
  // 16.16 fixed point: 72 << 16 stands for 72.0. The rates below use the same form, where 1 << 16
  // is 1.0.
  record.imageHRes = 72 << 16;
  record.imageVRes = 72 << 16;
  record.platformData = &platform;
  record.bufferProcs = &bufferProcs;
  record.displayPixels = DisplayPixelsProc;
  record.handleProcs = &handleProcs;
  record.advanceState = AdvanceStateProc;
  record.inputRate = 1 << 16;
  record.maskRate = 1 << 16;
  record.inTileHeight = record.inTileWidth = 256;
  record.outTileHeight = record.outTileWidth = 256;
  record.maskTileHeight = record.maskTileWidth = 256;
  record.sSPBasic = &basicSuite;
  record.depth = 8;
  record.bigDocumentData = &bigDocument;
  // 64 wide and 48 high. This also makes the filter rectangle cover the whole image.
  SetImageSize(64, 48);

  // Zeroed, so fields not set here read as 0 or null. It comes from calloc and has to go back
  // through free.
  about = static_cast<AboutRecord*>(std::calloc(1, sizeof(AboutRecord)));
  about->platformData = &platform;
  about->sSPBasic = &basicSuite;
}

FakeHost::~FakeHost() {
  // Disposed handles have a null master and freed buffers null bytes, which free accepts, so
  // nothing is freed twice.
  for (auto& h : handles_) std::free(h->master);
  for (auto& b : buffers_) std::free(b->bytes);
  for (auto& kv : blocks_) std::free(kv.first);
  std::free(about);
  // Cleared last. Only after this can another FakeHost be made without tripping the assertion.
  current_ = nullptr;
}

// ---- Geometry ----

void FakeHost::SetBigDocument(bool present) {
  // Just the pointer is switched. The values in bigDocument stay and are seen again when it is
  // turned back on.
  record.bigDocumentData = present ? &bigDocument : nullptr;
}

void FakeHost::SetFilterRect(const VRect& r) {
  // The 16-bit rectangle keeps the low 16 bits: a right edge of 40000 becomes 40000 - 65536 =
  // -25536. The 32-bit rectangle below holds the full value.
  record.filterRect = Rect{int16(uint16(r.top)), int16(uint16(r.left)),
                           int16(uint16(r.bottom)), int16(uint16(r.right))};
  bigDocument.filterRect32 = r;
}

void FakeHost::SetImageSize(int32 width, int32 height) {
  // Points take the vertical value first, so an image 64 wide and 48 high is stored as {48, 64}.
  record.imageSize = Point{int16(uint16(height)), int16(uint16(width))};
  record.wholeSize = record.imageSize;
  bigDocument.imageSize32 = VPoint{height, width};
  bigDocument.wholeSize32 = bigDocument.imageSize32;
  SetFilterRect(VRect{0, 0, height, width});
}

bool FakeHost::Using32Bit() const {
  // Both are needed: the host offers the big document record, and the plug-in sets the flag in it.
  // Otherwise the 16-bit rectangles count.
  return record.bigDocumentData != nullptr &&
         record.bigDocumentData->PluginUsing32BitCoordinates != 0;
}

// Keeps the sign, so a coordinate that was cut to 16 bits does not get its full value back here.
static VRect Widen(const Rect& r) { return VRect{r.top, r.left, r.bottom, r.right}; }

VRect FakeHost::InRect() const {
  return Using32Bit() ? record.bigDocumentData->inRect32 : Widen(record.inRect);
}
VRect FakeHost::OutRect() const {
  return Using32Bit() ? record.bigDocumentData->outRect32 : Widen(record.outRect);
}
VRect FakeHost::MaskRect() const {
  return Using32Bit() ? record.bigDocumentData->maskRect32 : Widen(record.maskRect);
}

// ---- Handles ----

FakeHost::HandleBlock* FakeHost::FindHandle(Handle h) const {
  // Compares addresses and does not look through h, so null or a foreign pointer is harmless.
  // Disposed handles are found too, and callers check master for that.
  for (auto& b : handles_)
    if (h == &b->master) return b.get();
  return nullptr;
}

Handle FakeHost::AddHandle(int32 size) {
  auto block = std::make_unique<HandleBlock>();
  block->size = size;
  // A handle of size 0 still gets one byte, because a null master would mark it as disposed.
  block->master = static_cast<char*>(std::malloc(size > 0 ? size_t(size) : 1));
  // Filled with a known byte, so code that expects zeroed memory from a new handle shows up.
  std::memset(block->master, newHandleFill, size > 0 ? size_t(size) : 1);
  Handle h = &block->master;
  handles_.push_back(std::move(block));
  return h;
}

char* FakeHost::HandleBytes(Handle h) const {
  HandleBlock* b = FindHandle(h);
  return b ? b->master : nullptr;
}

int32 FakeHost::HandleSize(Handle h) const {
  HandleBlock* b = FindHandle(h);
  // -1 stands for unknown or disposed, since 0 is a valid size.
  return b && b->master ? b->size : -1;
}

int FakeHost::LockCount(Handle h) const {
  HandleBlock* b = FindHandle(h);
  return b ? b->locks : 0;
}

int FakeHost::UnlockCount(Handle h) const {
  HandleBlock* b = FindHandle(h);
  return b ? b->unlocks : 0;
}

size_t FakeHost::HandleCount() const {
  size_t n = 0;
  for (auto& b : handles_) n += b->master != nullptr;
  return n;
}

Handle FakeHost::NewHandleProc(int32 size) {
  FakeHost* host = current_;
  host->newSizes.push_back(size);
  host->events.push_back("newProc " + std::to_string(size));
  // The request has been logged by now, so refused sizes show up in newSizes too. A negative size
  // is refused without asking the hook.
  if (size < 0 || (host->refuseNew && host->refuseNew(size))) return nullptr;
  return host->AddHandle(size);
}

void FakeHost::DisposeHandleProc(Handle h) {
  FakeHost* host = current_;
  host->disposeCalls++;
  host->events.push_back("disposeProc");
  HandleBlock* b = host->FindHandle(h);
  // A second dispose lands here: the block is still listed but its master is null. It counts as
  // stray and frees nothing.
  if (!b || !b->master) {
    host->strayHandleCalls++;
    return;
  }
  std::free(b->master);
  // The block itself stays allocated, so its address cannot turn up again as a newer handle and
  // hide a stale use.
  b->master = nullptr;
}

int32 FakeHost::GetHandleSizeProc(Handle h) {
  FakeHost* host = current_;
  int32 size = host->HandleSize(h);
  // The plug-in gets 0 for a bad handle, not the -1 that HandleSize gives to tests. The stray
  // count tells this from an empty handle.
  if (size < 0) {
    host->strayHandleCalls++;
    return 0;
  }
  return size;
}

Ptr FakeHost::LockHandleProc(Handle h, Boolean) {
  FakeHost* host = current_;
  host->events.push_back("lockProc");
  HandleBlock* b = host->FindHandle(h);
  if (!b || !b->master) {
    host->strayHandleCalls++;
    return nullptr;
  }
  // Counted before the hook is asked, so a refused lock is included in LockCount.
  b->locks++;
  if (host->refuseLock && host->refuseLock(h)) return nullptr;
  return b->master;
}

void FakeHost::UnlockHandleProc(Handle h) {
  FakeHost* host = current_;
  host->events.push_back("unlockProc");
  HandleBlock* b = host->FindHandle(h);
  if (!b || !b->master) {
    host->strayHandleCalls++;
    return;
  }
  // Not compared with the lock count here, so an unlock without a lock is left for the test to
  // notice.
  b->unlocks++;
}

// ---- Buffers ----

FakeHost::BufferBlock* FakeHost::FindBuffer(BufferID id) const {
  for (auto& b : buffers_)
    if (id == static_cast<BufferID>(b.get())) return b.get();
  return nullptr;
}

size_t FakeHost::LiveBuffers() const {
  size_t n = 0;
  for (auto& b : buffers_) n += !b->freed;
  return n;
}

int32 FakeHost::BufferSize(BufferID id) const {
  BufferBlock* b = FindBuffer(id);
  return b && !b->freed ? b->size : -1;
}

OSErr FakeHost::AllocateBufferProc(int32 size, BufferID* id) {
  FakeHost* host = current_;
  host->allocateCalls++;
  host->events.push_back("allocateProc " + std::to_string(size));
  if (id == nullptr) {
    host->strayBufferCalls++;
    return paramErr;
  }
  *id = nullptr;
  // *id is already null at this point, so a refused request leaves no stale ID with the caller.
  if (size < 0 || (host->refuseAllocate && host->refuseAllocate(size))) return memFullErr;
  auto block = std::make_unique<BufferBlock>();
  block->size = size;
  // Unlike a handle, the buffer is not filled, so its contents are undefined until the plug-in
  // writes them.
  block->bytes = static_cast<char*>(std::malloc(size > 0 ? size_t(size) : 1));
  *id = static_cast<BufferID>(block.get());
  host->buffers_.push_back(std::move(block));
  return noErr;
}

Ptr FakeHost::LockBufferProc(BufferID id, Boolean) {
  FakeHost* host = current_;
  host->bufferLockCalls++;
  host->events.push_back("buffer lockProc");
  BufferBlock* b = host->FindBuffer(id);
  if (!b || b->freed) {
    host->strayBufferCalls++;
    return nullptr;
  }
  return b->bytes;
}

void FakeHost::UnlockBufferProc(BufferID id) {
  FakeHost* host = current_;
  host->bufferUnlockCalls++;
  host->events.push_back("buffer unlockProc");
  BufferBlock* b = host->FindBuffer(id);
  // Locks and unlocks of buffers are counted in total, not per buffer. An unlock after the free
  // counts as stray.
  if (!b || b->freed) host->strayBufferCalls++;
}

void FakeHost::FreeBufferProc(BufferID id) {
  FakeHost* host = current_;
  host->freeCalls++;
  host->events.push_back("freeProc");
  BufferBlock* b = host->FindBuffer(id);
  if (!b || b->freed) {
    host->strayBufferCalls++;
    return;
  }
  std::free(b->bytes);
  b->bytes = nullptr;
  // The block stays in the list, so a second free finds it marked and does not touch the bytes
  // again.
  b->freed = true;
}

int32 FakeHost::BufferSpaceProc() { return current_->bufferSpaceAnswer; }

// ---- Filtering callbacks ----

FakeHost::Request FakeHost::CurrentRequest() const {
  Request r;
  r.inRect = InRect();
  r.outRect = OutRect();
  r.maskRect = MaskRect();
  r.inLoPlane = record.inLoPlane;
  r.inHiPlane = record.inHiPlane;
  r.outLoPlane = record.outLoPlane;
  r.outHiPlane = record.outHiPlane;
  r.inputRate = record.inputRate;
  r.maskRate = record.maskRate;
  return r;
}

OSErr FakeHost::AdvanceStateProc() {
  FakeHost* host = current_;
  host->events.push_back("advanceState");
  // Taken before the hook runs, because the hook may change the record. A hook's result replaces
  // advanceStateResult.
  host->requests.push_back(host->CurrentRequest());
  return host->onAdvanceState ? host->onAdvanceState() : host->advanceStateResult;
}

void FakeHost::ProgressProc(int32 done, int32 total) {
  FakeHost* host = current_;
  host->progress.emplace_back(done, total);
  host->events.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
}

Boolean FakeHost::TestAbortProc() {
  FakeHost* host = current_;
  host->abortCalls++;
  host->events.push_back("abortProc");
  return host->abortAnswer;
}

OSErr FakeHost::DisplayPixelsProc(const PSPixelMap* source, const VRect* srcRect, int32 dstRow,
                                  int32 dstCol, void* platformContext) {
  FakeHost* host = current_;
  host->displayCalls++;
  host->events.push_back("displayPixels");
  // Copied, since the plug-in's structure may be gone after the call. Pointers inside it still
  // lead to the plug-in's memory. A null argument leaves the previous value in place.
  if (source) host->lastPixelMap = *source;
  if (srcRect) host->lastSourceRect = *srcRect;
  host->lastDestRow = dstRow;
  host->lastDestColumn = dstCol;
  host->lastPlatformContext = platformContext;
  return host->displayResult;
}

// ---- Basic suite ----

void FakeHost::AddSuite(const char* name, int32 version, const void* suite) {
  // A second call with the same name and version replaces the table. The table is not copied, so
  // it has to outlive its use.
  suites_[std::make_pair(std::string(name), version)] = suite;
}

size_t FakeHost::LiveBlocks() const { return blocks_.size(); }

SPErr FakeHost::AcquireSuiteProc(const char* name, int32 version, const void** suite) {
  FakeHost* host = current_;
  std::string key = name ? name : "";
  // Counted by name alone: different versions share a count, and so do requests that fail.
  host->acquireCalls[key]++;
  host->events.push_back("AcquireSuite " + key);
  if (suite) *suite = nullptr;
  // The version must match exactly: a suite added as version 2 is not found when version 3 is
  // asked for.
  auto it = host->suites_.find(std::make_pair(key, version));
  if (it == host->suites_.end() || suite == nullptr) return kSPSuiteNotFoundError;
  *suite = it->second;
  return kSPNoError;
}

SPErr FakeHost::ReleaseSuiteProc(const char* name, int32) {
  FakeHost* host = current_;
  std::string key = name ? name : "";
  // Not checked against the acquires, so a surplus release succeeds and shows only in this count.
  host->releaseCalls[key]++;
  host->events.push_back("ReleaseSuite " + key);
  return kSPNoError;
}

SPBoolean FakeHost::IsEqualProc(const char* a, const char* b) {
  // Two null names are not equal, as both have to be present.
  return a && b && std::strcmp(a, b) == 0;
}

SPErr FakeHost::AllocateBlockProc(size_t size, void** block) {
  FakeHost* host = current_;
  host->allocateBlockCalls++;
  if (block == nullptr) return kSPBadParameterError;
  *block = nullptr;
  if (host->refuseBlock && host->refuseBlock(size)) return kSPOutOfMemoryError;
  // A request for 0 bytes gets a real address, so it can be tracked and freed like any other.
  void* p = std::malloc(size > 0 ? size : 1);
  if (p == nullptr) return kSPOutOfMemoryError;
  host->blocks_[p] = size;
  *block = p;
  return kSPNoError;
}

SPErr FakeHost::FreeBlockProc(void* block) {
  FakeHost* host = current_;
  host->freeBlockCalls++;
  auto it = host->blocks_.find(block);
  // Freeing null succeeds and does nothing. An address that is unknown or was already freed gives
  // an error and is left alone.
  if (it == host->blocks_.end()) return block ? kSPBadParameterError : kSPNoError;
  std::free(block);
  host->blocks_.erase(it);
  return kSPNoError;
}

SPErr FakeHost::ReallocateBlockProc(void* block, size_t newSize, void** newBlock) {
  FakeHost* host = current_;
  if (newBlock == nullptr) return kSPBadParameterError;
  *newBlock = nullptr;
  auto it = host->blocks_.find(block);
  if (block != nullptr && it == host->blocks_.end()) return kSPBadParameterError;
  // Refused before the old block is touched, so the caller still owns it, as with realloc. A null
  // block gets past the check above and is treated as a new allocation.
  if (host->refuseBlock && host->refuseBlock(newSize)) return kSPOutOfMemoryError;
  // A fresh block every time, so a caller that keeps the old address is caught.
  void* p = std::malloc(newSize > 0 ? newSize : 1);
  if (p == nullptr) return kSPOutOfMemoryError;
  if (block) {
    // Copies the smaller of the two sizes: from 100 to 40 bytes it copies 40, from 40 to 100 also
    // 40, and the other 60 stay undefined.
    std::memcpy(p, block, it->second < newSize ? it->second : newSize);
    std::free(block);
    host->blocks_.erase(it);
  }
  host->blocks_[p] = newSize;
  *newBlock = p;
  return kSPNoError;
}
