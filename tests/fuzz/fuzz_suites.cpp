/*
 * Plays the host's basic, descriptor registry and action descriptor suites, with faults chosen by
 * fuzzer bytes. The plug-in acquires a table through basic_, and its static functions find their
 * state through current_. A decision byte selects normal service or a fault, and most of the
 * outcome is logged for the fuzz target to compare with what the plug-in did. Misuse by the
 * plug-in, such as an unknown descriptor or an unmatched release, aborts through FUZZ_CHECK. What
 * Register stores is what a later Get hands back, unless a fault or a fuzzed entry takes its
 * place.
 */
#include "fuzz_suites.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "fuzz_input.h"

namespace fuzz {

// FuzzedEntry builds its items in this order and treats ignS as the one boolean; the other nine
// are unit floats.
const DescriptorKeyID kSettingsKeys[10] = {
    FourCC("lumi"), FourCC("satu"), FourCC("adap"), FourCC("cont"), FourCC("high"),
    FourCC("shad"), FourCC("mids"), FourCC("radi"), FourCC("strg"), FourCC("ignS")};

// The suite functions receive no context argument, so the one live instance is found here.
FuzzSuites* FuzzSuites::current_ = nullptr;

namespace {

// errAEWrongDataType, as a host answers for an item of another type.
constexpr OSErr kWrongItemType = -1703;

// Several table values strain a narrowing to float: 4e38 lies above the largest float, 1e-40 below
// the smallest normal one, and 5e-324 is too small for any non-zero float.
double SpecialDouble(FuzzedDataProvider& in) {
  static const double kValues[] = {0.0,   -0.0,  0.2,   0.5,   1.0,   -1.0,   2.0,  1e4,
                                   1e30,  -1e30, 1e300, -1e300, 4e38, 5e-324, 1e-40,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: return in.PickValueInArray(kValues);
    case 1: {
      const uint64_t bits = in.ConsumeIntegral<uint64_t>();
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    default: return in.ConsumeIntegralInRange<int32>(-100, 100) * 0.01;
  }
}

bool IsRegistry(const char* name, int32 version) {
  return std::strcmp(name, kPSDescriptorRegistrySuite) == 0 &&
         version == kPSDescriptorRegistrySuiteVersion;
}

bool IsDescriptor(const char* name, int32 version) {
  return std::strcmp(name, kPSActionDescriptorSuite) == 0 &&
         version == kPSActionDescriptorSuiteVersion;
}

}  // namespace

// With a null input every decision is 0, so the host behaves throughout. A null expectedKey turns
// off the key checks in Register and Get.
FuzzSuites::FuzzSuites(FuzzedDataProvider* in, const char* expectedKey)
    : in_(in), expectedKey_(expectedKey != nullptr ? expectedKey : "") {
  // A second instance would take over the first one's callbacks, so only one may exist at a time.
  FUZZ_CHECK(current_ == nullptr);
  current_ = this;
  basic_ = SPBasicSuite{AcquireSuite, ReleaseSuite,    IsEqual,  AllocateBlock,
                        FreeBlock,    ReallocateBlock, Undefined};
}

FuzzSuites::~FuzzSuites() {
  // Frees the blocks the plug-in did not give back; FreeBlock removes its entries, so none is
  // freed twice.
  for (auto& kv : blocks_) std::free(kv.first);
  current_ = nullptr;
}

int FuzzSuites::heldSuites() const {
  int n = 0;
  for (const auto& kv : held_) n += kv.second;
  return n;
}

// Clears the logs only. Held suites, live descriptors, allocated blocks and the recorded settings
// carry over to the next call.
void FuzzSuites::ClearRecords() {
  codes_.clear();
  reads_.clear();
  puts_.clear();
  registrations_.clear();
  calls_ = 0;
}

// 0 (also when the bytes have run out) means: behave.
uint8 FuzzSuites::Decide() {
  ++calls_;
  return in_ != nullptr ? in_->ConsumeIntegral<uint8>() : 0;
}

// The code is logged as it is returned, so a target can tell whether an error the plug-in reports
// came from the host.
OSErr FuzzSuites::Fault16() {
  const OSErr code = in_ != nullptr ? HostCode(*in_) : paramErr;
  codes_.push_back(code);
  return code;
}

SPErr FuzzSuites::Fault32() {
  // The minimum int32 and 0x10000 have 16 zero low bits, so an error cut down to an OSErr would
  // look like success.
  static const SPErr kCodes[] = {kSPSuiteNotFoundError, kSPBadParameterError,
                                 kSPUnimplementedError, memFullErr, -1, 1,
                                 std::numeric_limits<int32>::min(), 0x10000};
  const SPErr code = in_ != nullptr ? in_->PickValueInArray(kCodes) : kSPSuiteNotFoundError;
  codes_.push_back(code);
  return code;
}

PIActionDescriptor FuzzSuites::NewDescriptor(std::vector<FuzzItem> items) {
  auto d = std::make_unique<Descriptor>();
  d->items = std::move(items);
  // The handle is the object's own address, taken before ownership moves into live_. It stays
  // valid until Free erases the entry.
  PIActionDescriptor ref = reinterpret_cast<PIActionDescriptor>(d.get());
  live_.emplace(ref, std::move(d));
  return ref;
}

// A null handle aborts here, and so does a freed one as long as its address has not been handed
// out again.
FuzzSuites::Descriptor* FuzzSuites::Live(PIActionDescriptor d) {
  auto it = live_.find(d);
  FUZZ_CHECK(it != live_.end());   // never a descriptor the host did not hand out
  return it->second.get();
}

// Each of the ten items present with its type, missing, or of a foreign
// type, with numbers from the special table; sometimes an extra item.
std::vector<FuzzItem> FuzzSuites::FuzzedEntry() {
  std::vector<FuzzItem> items;
  for (DescriptorKeyID key : kSettingsKeys) {
    const bool isFlag = key == FourCC("ignS");
    FuzzItem item{key, isFlag ? typeBoolean : typeUnitFloat, unitPercent, 0.0, 0};
    // Values 4 to 7 leave the item as it should be, so about half of the items are well formed.
    switch (in_->ConsumeIntegralInRange<int>(0, 7)) {
      // This continues the loop over the keys, so a missing item uses no bytes for a number or
      // flag.
      case 0: continue;                                    // missing
      case 1: item.type = isFlag ? typeUnitFloat : typeBoolean; break;   // foreign
      case 2: item.type = typeInteger; break;
      case 3: item.unit = in_->ConsumeIntegral<uint32>(); break;   // another unit
      default: break;
    }
    item.number = SpecialDouble(*in_);
    item.flag = in_->ConsumeIntegral<uint8>();
    items.push_back(item);
  }
  // The extra key may be any 32-bit value. Should it equal a settings key, the getters find this
  // later item instead.
  if (in_->ConsumeBool())
    items.push_back(FuzzItem{in_->ConsumeIntegral<uint32>(), typeUnitFloat, unitPercent,
                             SpecialDouble(*in_), 0});
  return items;
}

// A whole table, or one with some entries missing.
const void* FuzzSuites::Table(bool registry) {
  // Each set bit removes one function: 5 leaves a registry table with Erase alone, and 0 leaves
  // the table whole.
  const uint32 holes = in_ != nullptr ? in_->ConsumeIntegral<uint32>() : 0;
  if (registry) {
    PSDescriptorRegistryProcs t = {Register, Erase, Get};
    if (holes & 1) t.Register = nullptr;
    if (holes & 2) t.Erase = nullptr;
    if (holes & 4) t.Get = nullptr;
    // The plug-in keeps the returned address, so the container must not move its elements when it
    // grows.
    registryTables_.push_back(t);
    return &registryTables_.back();
  }
  PSActionDescriptorProcs t;
  // Clears the members that are not assigned below, so a function this host does not offer reads
  // as null.
  std::memset(&t, 0, sizeof t);
  t.Make = (holes & 1) ? nullptr : Make;
  t.Free = (holes & 2) ? nullptr : Free;
  t.PutUnitFloat = (holes & 4) ? nullptr : PutUnitFloat;
  t.PutBoolean = (holes & 8) ? nullptr : PutBoolean;
  t.GetUnitFloat = (holes & 16) ? nullptr : GetUnitFloat;
  t.GetBoolean = (holes & 32) ? nullptr : GetBoolean;
  descriptorTables_.push_back(t);
  return &descriptorTables_.back();
}

// ---- Basic suite ----

SPErr FuzzSuites::AcquireSuite(const char* name, int32 version, const void** suite) {
  FuzzSuites* s = current_;
  FUZZ_CHECK(name != nullptr && suite != nullptr);
  // Below 200 a known suite gets a whole table, 200 to 219 an error, 220 to 234 success with a
  // null table, and from 235 a table that may have holes.
  const uint8 d = s->Decide();
  const bool served = IsRegistry(name, version) || IsDescriptor(name, version);
  if (d >= 200 && d < 220) return s->Fault32();
  // This answer is not counted as held, so a release that relies on it alone aborts in
  // ReleaseSuite.
  if (d >= 220 && d < 235) {
    *suite = nullptr;   // "success" without a table
    return kSPNoError;
  }
  if (!served) {
    s->codes_.push_back(kSPSuiteNotFoundError);
    return kSPSuiteNotFoundError;
  }
  if (d >= 235) {
    *suite = s->Table(IsRegistry(name, version));
  } else if (IsRegistry(name, version)) {
    static const PSDescriptorRegistryProcs kWhole = {Register, Erase, Get};
    *suite = &kWhole;
  } else {
    static const PSActionDescriptorProcs kWhole = [] {
      PSActionDescriptorProcs t;
      std::memset(&t, 0, sizeof t);
      t.Make = Make;
      t.Free = Free;
      t.PutUnitFloat = PutUnitFloat;
      t.PutBoolean = PutBoolean;
      t.GetUnitFloat = GetUnitFloat;
      t.GetBoolean = GetBoolean;
      return t;
    }();
    *suite = &kWhole;
  }
  // The count is kept per name and version, so a release has to name the same version as the
  // acquisition.
  ++s->held_[std::string(name) + "/" + std::to_string(version)];
  return kSPNoError;
}

SPErr FuzzSuites::ReleaseSuite(const char* name, int32 version) {
  FuzzSuites* s = current_;
  FUZZ_CHECK(name != nullptr);
  int& held = s->held_[std::string(name) + "/" + std::to_string(version)];
  FUZZ_CHECK(held > 0);   // never a release without an acquisition
  // Counted down before the decision, so a release that reports failure has still given the suite
  // back.
  --held;
  return s->Decide() >= 240 ? s->Fault32() : kSPNoError;   // a failed release is ignored
}

SPBoolean FuzzSuites::IsEqual(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

SPErr FuzzSuites::AllocateBlock(size_t size, void** block) {
  FuzzSuites* s = current_;
  FUZZ_CHECK(block != nullptr);
  *block = nullptr;
  // Requests above 2^28 bytes are refused, which keeps a wild size from exhausting memory; exactly
  // 2^28 is still tried.
  if (s->Decide() >= 240 || size > (size_t(1) << 28)) return kSPOutOfMemoryError;
  // malloc(0) may return null, which would be taken for a failure.
  void* p = std::malloc(size != 0 ? size : 1);
  if (p == nullptr) return kSPOutOfMemoryError;
  s->blocks_[p] = size;
  *block = p;
  return kSPNoError;
}

SPErr FuzzSuites::FreeBlock(void* block) {
  FuzzSuites* s = current_;
  if (block == nullptr) return kSPNoError;
  // A block that was not allocated here, or was already freed, aborts before std::free sees it.
  FUZZ_CHECK(s->blocks_.erase(block) == 1);
  std::free(block);
  return kSPNoError;
}

SPErr FuzzSuites::ReallocateBlock(void*, size_t, void**) { return kSPUnimplementedError; }
SPErr FuzzSuites::Undefined() { return kSPUnimplementedError; }

// ---- Descriptor registry ----

OSErr FuzzSuites::Register(const char* key, PIActionDescriptor d, Boolean persistent) {
  FuzzSuites* s = current_;
  FUZZ_CHECK(key != nullptr);
  if (!s->expectedKey_.empty()) FUZZ_CHECK(s->expectedKey_ == key);
  // The handle is checked before the decision, so a bad one is caught even when the call is due to
  // fail.
  Descriptor* desc = s->Live(d);
  if (s->Decide() >= 200) return s->Fault16();
  s->registrations_.push_back(Registration{key, desc->items, persistent});
  // Items are copied, so the recording survives the caller's Free of the descriptor. A failed call
  // returns earlier and leaves the previous recording in place.
  s->recorded = desc->items;
  s->hasRecorded = true;
  return noErr;
}

// Leaves the recorded settings untouched, so a later Get can still return them.
OSErr FuzzSuites::Erase(const char*) { return noErr; }

OSErr FuzzSuites::Get(const char* key, PIActionDescriptor* d) {
  FuzzSuites* s = current_;
  FUZZ_CHECK(key != nullptr && d != nullptr);
  if (!s->expectedKey_.empty()) FUZZ_CHECK(s->expectedKey_ == key);
  // Starts a new read sequence: the getters abort if they are called after a failed item, and only
  // this line lifts that state.
  s->readFailed_ = false;
  // Below 200 the recorded settings come back, or null if there are none. From 200 to 219 the call
  // fails without touching *d, and from 220 to 229 it fails with an empty descriptor.
  const uint8 decision = s->Decide();
  if (decision >= 200 && decision < 230) {
    // A failure that still hands out a descriptor, which is the caller's
    // to free like any other.
    if (decision >= 220) *d = s->NewDescriptor({});
    return s->Fault16();
  }
  if (decision >= 230 && decision < 240) {
    *d = nullptr;   // nothing recorded
    return noErr;
  }
  // Reached only with an input, since a null one decides 0; FuzzedEntry reads in_ without a check.
  if (decision >= 240) {
    *d = s->NewDescriptor(s->FuzzedEntry());
    return noErr;
  }
  *d = s->hasRecorded ? s->NewDescriptor(s->recorded) : nullptr;
  return noErr;
}

// ---- Action descriptors ----

OSErr FuzzSuites::Make(PIActionDescriptor* d) {
  FuzzSuites* s = current_;
  FUZZ_CHECK(d != nullptr);
  const uint8 decision = s->Decide();
  if (decision >= 200) {
    // From 200 to 229 *d keeps the caller's value, so a caller that tests it after a failure must
    // have set it beforehand.
    if (decision >= 230) *d = s->NewDescriptor({});   // failed, yet handed out
    return s->Fault16();
  }
  *d = s->NewDescriptor({});
  return noErr;
}

OSErr FuzzSuites::Free(PIActionDescriptor d) {
  FuzzSuites* s = current_;
  s->Live(d);
  // Erased before the decision, so the descriptor is gone even when an error is returned, and a
  // second attempt aborts in Live.
  s->live_.erase(d);
  return s->Decide() >= 240 ? s->Fault16() : noErr;   // a failed free is ignored
}

OSErr FuzzSuites::PutUnitFloat(PIActionDescriptor d, DescriptorKeyID key, DescriptorUnitID unit,
                               double value) {
  FuzzSuites* s = current_;
  Descriptor* desc = s->Live(d);
  if (s->Decide() >= 220) return s->Fault16();
  const FuzzItem item{key, typeUnitFloat, unit, value, 0};
  // Putting the same key twice appends a second item, and the getters then return the later one.
  // puts_ logs accepted items across all descriptors.
  desc->items.push_back(item);
  s->puts_.push_back(item);
  return noErr;
}

OSErr FuzzSuites::PutBoolean(PIActionDescriptor d, DescriptorKeyID key, Boolean value) {
  FuzzSuites* s = current_;
  Descriptor* desc = s->Live(d);
  if (s->Decide() >= 220) return s->Fault16();
  const FuzzItem item{key, typeBoolean, 0, 0.0, value};
  desc->items.push_back(item);
  s->puts_.push_back(item);
  return noErr;
}

OSErr FuzzSuites::GetUnitFloat(PIActionDescriptor d, DescriptorKeyID key, DescriptorUnitID* unit,
                               double* value) {
  FuzzSuites* s = current_;
  Descriptor* desc = s->Live(d);
  FUZZ_CHECK(value != nullptr);
  FUZZ_CHECK(!s->readFailed_);   // the read stops at the first failed item
  ItemRead read{key, false, false, 0.0, 0};
  OSErr code = noErr;
  if (s->Decide() >= 220) {
    code = s->Fault16();
    *value = 123456.0;   // a failed call's output is not to be used
  } else {
    const FuzzItem* found = nullptr;
    // The scan goes on after a match, so the last duplicate wins: adap as 0.2 and then 0.5 reads
    // as 0.5.
    for (const FuzzItem& item : desc->items)
      if (item.key == key) found = &item;
    if (found == nullptr) {
      code = errMissingParameter;
    } else if (found->type != typeUnitFloat) {
      code = kWrongItemType;
    } else {
      if (unit != nullptr) *unit = found->unit;
      *value = found->number;
      read.number = found->number;
    }
    // Inside this branch only, because Fault16 has already logged its own code.
    if (code != noErr) s->codes_.push_back(code);
  }
  read.succeeded = code == noErr;
  // A missing or wrongly typed item counts as failed too, and the flag is shared with GetBoolean,
  // so either getter aborts if called next.
  if (code != noErr) s->readFailed_ = true;
  s->reads_.push_back(read);
  return code;
}

OSErr FuzzSuites::GetBoolean(PIActionDescriptor d, DescriptorKeyID key, Boolean* value) {
  FuzzSuites* s = current_;
  Descriptor* desc = s->Live(d);
  FUZZ_CHECK(value != nullptr);
  FUZZ_CHECK(!s->readFailed_);
  ItemRead read{key, true, false, 0.0, 0};
  OSErr code = noErr;
  if (s->Decide() >= 220) {
    code = s->Fault16();
    *value = 0x77;
  } else {
    const FuzzItem* found = nullptr;
    for (const FuzzItem& item : desc->items)
      if (item.key == key) found = &item;
    if (found == nullptr) {
      code = errMissingParameter;
    } else if (found->type != typeBoolean) {
      code = kWrongItemType;
    } else {
      *value = found->flag;
      // The flag is passed on as a raw byte: a fuzzed entry can hold 200, not just 0 or 1.
      read.flag = found->flag;
    }
    if (code != noErr) s->codes_.push_back(code);
  }
  read.succeeded = code == noErr;
  if (code != noErr) s->readFailed_ = true;
  // Failed reads are logged as well, with succeeded false and the flag left at 0.
  s->reads_.push_back(read);
  return code;
}

}  // namespace fuzz
