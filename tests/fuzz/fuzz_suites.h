// Host suites for the fuzz targets: a basic suite that serves a descriptor
// registry and an action descriptor suite, where every answer (success, a
// failure code, a NULL or a half-empty table, missing or foreign items,
// NaN and huge numbers) comes from the fuzzer's bytes. When the bytes run
// out, every call succeeds as a well-behaved host's would.
//
// Misuse by the plug-in is an invariant failure at the moment it happens: a
// release of a suite it does not hold, a descriptor it does not hold handed
// back, a read after a failed item read, a registry key other than its own.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostapi.h"

namespace fuzz {

struct FuzzItem {
  DescriptorKeyID key;
  DescriptorTypeID type;   // typeUnitFloat, typeBoolean or a foreign type
  DescriptorUnitID unit;
  double number;
  Boolean flag;
};

// One item read as the plug-in received it.
struct ItemRead {
  DescriptorKeyID key;
  bool boolean;        // GetBoolean, else GetUnitFloat
  bool succeeded;
  double number;
  Boolean flag;
};

struct Registration {
  std::string key;
  std::vector<FuzzItem> items;
  Boolean persistent;
};

class FuzzSuites {
 public:
  // in may be NULL: then every call succeeds. expectedKey, when given, is
  // the only registry key the plug-in may use.
  FuzzSuites(FuzzedDataProvider* in, const char* expectedKey);
  ~FuzzSuites();
  FuzzSuites(const FuzzSuites&) = delete;
  FuzzSuites& operator=(const FuzzSuites&) = delete;

  SPBasicSuite* basic() { return &basic_; }

  // Suites acquired and not released, descriptors handed out and not freed.
  int heldSuites() const;
  size_t liveDescriptors() const { return live_.size(); }

  // Every non-zero code handed to the plug-in, as it reads it (a 16-bit
  // code sign-extended).
  const std::vector<int32>& codes() const { return codes_; }
  const std::vector<ItemRead>& reads() const { return reads_; }
  // Items put into descriptors the plug-in made, in call order.
  const std::vector<FuzzItem>& puts() const { return puts_; }
  const std::vector<Registration>& registrations() const { return registrations_; }
  int calls() const { return calls_; }
  void ClearRecords();

  // A recorded entry for the next Get, when the fuzzer does not decide
  // otherwise (the selector target's host keeps what finish registered).
  std::vector<FuzzItem> recorded;
  bool hasRecorded = false;

 private:
  struct Descriptor {
    std::vector<FuzzItem> items;
  };

  static FuzzSuites* current_;

  uint8 Decide();
  OSErr Fault16();
  SPErr Fault32();
  PIActionDescriptor NewDescriptor(std::vector<FuzzItem> items);
  Descriptor* Live(PIActionDescriptor d);
  std::vector<FuzzItem> FuzzedEntry();
  const void* Table(bool registry);

  static SPErr PI_CDECL AcquireSuite(const char* name, int32 version, const void** suite);
  static SPErr PI_CDECL ReleaseSuite(const char* name, int32 version);
  static SPBoolean PI_CDECL IsEqual(const char* a, const char* b);
  static SPErr PI_CDECL AllocateBlock(size_t size, void** block);
  static SPErr PI_CDECL FreeBlock(void* block);
  static SPErr PI_CDECL ReallocateBlock(void* block, size_t size, void** newBlock);
  static SPErr PI_CDECL Undefined();

  static OSErr PI_CDECL Register(const char* key, PIActionDescriptor d, Boolean persistent);
  static OSErr PI_CDECL Erase(const char* key);
  static OSErr PI_CDECL Get(const char* key, PIActionDescriptor* d);
  static OSErr PI_CDECL Make(PIActionDescriptor* d);
  static OSErr PI_CDECL Free(PIActionDescriptor d);
  static OSErr PI_CDECL PutUnitFloat(PIActionDescriptor d, DescriptorKeyID key,
                                     DescriptorUnitID unit, double value);
  static OSErr PI_CDECL PutBoolean(PIActionDescriptor d, DescriptorKeyID key, Boolean value);
  static OSErr PI_CDECL GetUnitFloat(PIActionDescriptor d, DescriptorKeyID key,
                                     DescriptorUnitID* unit, double* value);
  static OSErr PI_CDECL GetBoolean(PIActionDescriptor d, DescriptorKeyID key, Boolean* value);

  FuzzedDataProvider* in_;
  std::string expectedKey_;
  SPBasicSuite basic_;
  std::deque<PSDescriptorRegistryProcs> registryTables_;
  std::deque<PSActionDescriptorProcs> descriptorTables_;
  std::map<std::string, int> held_;
  std::map<PIActionDescriptor, std::unique_ptr<Descriptor>> live_;
  std::map<void*, size_t> blocks_;
  std::vector<int32> codes_;
  std::vector<ItemRead> reads_;
  std::vector<FuzzItem> puts_;
  std::vector<Registration> registrations_;
  bool readFailed_ = false;
  int calls_ = 0;
};

// The ten recorded items' keys, in the order the plug-ins read them.
extern const DescriptorKeyID kSettingsKeys[10];

}  // namespace fuzz
