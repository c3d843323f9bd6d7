// The settings recorded in the host's descriptor registry, read and written
// against a host whose every answer is fuzzed: no basic suite or one without
// its entries, suites refused or handed out empty or half empty, every
// failure code of every call, nothing recorded, items missing, of foreign
// types or units, NaN, infinite, huge and denormal numbers.
//
// Invariants, besides no crash and no sanitizer report:
//   - Both routines answer 0, errPlugInHostInsufficient, or a code the host
//     gave them; without a usable basic suite they answer
//     errPlugInHostInsufficient and call nothing.
//   - Every suite acquired is released, every descriptor handed out (also by
//     a call that failed) is freed, nothing is released or freed twice
//     (checked by the suites as it happens).
//   - Reading asks for the items in their fixed order and stops at the first
//     that fails; the record changes by exactly the items read, each
//     narrowed to single precision, the flag only by a boolean read;
//     gamma and the trailing bytes never change.
//   - Writing puts the nine settings widened exactly, with the percent unit,
//     then the flag, in order; it registers under the plug-in's own key,
//     persistently, only after every put succeeded; 0 means registered.
#include <cstring>

#include "frame.h"
#include "fuzz_bindings.h"
#include "fuzz_input.h"
#include "fuzz_suites.h"
#include "settings_items.h"

namespace {

bool AllowedCode(int32 code, const fuzz::FuzzSuites& suites) {
  if (code == 0 || code == errPlugInHostInsufficient) return true;
  for (int32 c : suites.codes())
    if (c == code) return true;
  return false;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckRead(const ParameterRecord& before, const ParameterRecord& after,
               const fuzz::FuzzSuites& suites) {
  ParameterRecord expected = before;
  const auto& reads = suites.reads();
  FUZZ_CHECK(reads.size() <= 10);
  for (size_t i = 0; i < reads.size(); ++i) {
    const fuzz::ItemRead& r = reads[i];
    FUZZ_CHECK(r.key == fuzz::kSettingsKeys[i]);
    FUZZ_CHECK(r.boolean == (i == 9));
    if (!r.succeeded) continue;
    if (r.boolean)
      expected.ignS = r.flag;
    else
      expected.*kSettingsFloatItems[i].field = static_cast<float>(r.number);
  }
  for (const SettingsFloatItem& item : kSettingsFloatItems)
    FUZZ_CHECK(SameBits(after.*item.field, expected.*item.field));
  FUZZ_CHECK(after.ignS == expected.ignS);
  FUZZ_CHECK(SameBits(after.gamma, before.gamma));
  FUZZ_CHECK(std::memcmp(after.unused, before.unused, sizeof before.unused) == 0);
}

void CheckWrite(int32 code, const ParameterRecord& record, const fuzz::FuzzSuites& suites) {
  const auto& puts = suites.puts();
  FUZZ_CHECK(puts.size() <= 10);
  for (size_t i = 0; i < puts.size(); ++i) {
    FUZZ_CHECK(puts[i].key == fuzz::kSettingsKeys[i]);
    if (i < 9) {
      FUZZ_CHECK(puts[i].type == typeUnitFloat && puts[i].unit == unitPercent);
      const double widened = record.*kSettingsFloatItems[i].field;
      FUZZ_CHECK(std::memcmp(&puts[i].number, &widened, sizeof widened) == 0);
    } else {
      FUZZ_CHECK(puts[i].type == typeBoolean && puts[i].flag == record.ignS);
    }
  }
  FUZZ_CHECK(suites.registrations().size() <= 1);
  if (!suites.registrations().empty()) {
    FUZZ_CHECK(puts.size() == 10);
    FUZZ_CHECK(suites.registrations()[0].persistent != 0);
  }
  if (code == 0) FUZZ_CHECK(suites.registrations().size() == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const fuzz::Plugin plugin = in.ConsumeBool() ? fuzz::Plugin::tovric : fuzz::Plugin::pellimar;
  fuzz::UsePlugin(plugin);
  const bool write = in.ConsumeBool();
  ParameterRecord record = fuzz::Settings(in);
  const ParameterRecord before = record;

  fuzz::FuzzSuites suites(&in, fuzz::RegistryKeyOf(plugin));
  SPBasicSuite basic = *suites.basic();
  FilterRecord filter{};
  bool usable = true;
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: filter.sSPBasic = nullptr; usable = false; break;
    case 1: basic.AcquireSuite = nullptr; filter.sSPBasic = &basic; usable = false; break;
    case 2: basic.ReleaseSuite = nullptr; filter.sSPBasic = &basic; usable = false; break;
    default: filter.sSPBasic = &basic; break;
  }
  gFilterRecord = &filter;
  gParameters = &record;

  const int32 code = write ? WriteRegistryParameters() : ReadRegistryParameters();

  FUZZ_CHECK(AllowedCode(code, suites));
  if (!usable) FUZZ_CHECK(code == errPlugInHostInsufficient && suites.calls() == 0);
  FUZZ_CHECK(suites.heldSuites() == 0);
  FUZZ_CHECK(suites.liveDescriptors() == 0);
  if (write) {
    FUZZ_CHECK(std::memcmp(&record, &before, sizeof record) == 0);
    CheckWrite(code, record, suites);
  } else {
    CheckRead(before, record, suites);
  }
  gFilterRecord = nullptr;
  gParameters = nullptr;
  return 0;
}
