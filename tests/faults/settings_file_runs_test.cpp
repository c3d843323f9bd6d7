// The host's settings file, damaged or written to mislead, under whole
// filter runs of both plug-ins. A file the host cannot trust (garbage,
// truncated, huge, a flipped bit) is ignored, so the dialog opens with the
// plug-in's defaults and the image comes out as in a first run. A file the
// host accepts but that holds hostile entries (NaN, infinities, huge
// numbers, items of foreign types, missing or excess items) is read by the
// plug-in: the run still ends normally and in bounded time, the image is
// in range, and the settings it leaves are the dialog's, inside the
// dialog's ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "built_paths.h"
#include "host_suite_parts.h"
#include "plugin_run.h"

namespace {

constexpr int32 kDepth = 16;

struct Bound {
  float ParameterRecord::*field;
  float low, high;
};

struct PluginCase {
  const char* name;
  const char* path;
  const char* registryKey;
  std::vector<Bound> dialogRanges;   // the fields its dialog shows, and their ranges
};

const PluginCase kPlugins[] = {
    {"Tovric", HOST_PLUGIN_TOVRIC, "d9543b0c-3c91-11d4-97bc-00b0d0204904",
     {{&ParameterRecord::luminosity, -1, 1}, {&ParameterRecord::saturation, 0, 2},
      {&ParameterRecord::strength, 0, 1},    {&ParameterRecord::radius, 0, 1},
      {&ParameterRecord::adaptation, 0, 1},  {&ParameterRecord::contrast, -1, 1},
      {&ParameterRecord::highlights, -1, 1}, {&ParameterRecord::shadows, -1, 1},
      {&ParameterRecord::midtones, -1, 1}}},
    {"Pellimar", HOST_PLUGIN_PELLIMAR, "d9543b0c-3c91-11d4-97bc-00b0d0204908",
     {{&ParameterRecord::luminosity, -10, 10}, {&ParameterRecord::saturation, 0, 2},
      {&ParameterRecord::contrast, -1, 1},     {&ParameterRecord::highlights, -1, 1},
      {&ParameterRecord::shadows, -1, 1},      {&ParameterRecord::midtones, -1, 1}}},
};

void PrintTo(const PluginCase& p, std::ostream* os) { *os << p.name; }

const DescriptorKeyID kFloatKeys[] = {FourCC("lumi"), FourCC("satu"), FourCC("adap"),
                                      FourCC("cont"), FourCC("high"), FourCC("shad"),
                                      FourCC("mids"), FourCC("radi"), FourCC("strg")};

// A sound file with one entry whose nine floats all hold `value`.
std::vector<uint8_t> AllFloats(const char* key, double value) {
  StoredEntry entry{key, {}};
  for (DescriptorKeyID k : kFloatKeys) entry.items.push_back({k, typeUnitFloat, unitPercent, value, 0});
  entry.items.push_back({FourCC("ignS"), typeBoolean, 0, 0.0, 0xFF});
  return EncodeSettings({entry});
}

class SettingsFileRuns : public ::testing::TestWithParam<PluginCase> {
 protected:
  void SetUp() override {
    UseFreshSettingsFolder(std::string("lumavel-settings-runs-") + GetParam().name);
    ASSERT_TRUE(plugin_.Load(PluginPath(GetParam().path), PluginModule::Mode::executable))
        << plugin_.errorMessage();
  }
  void TearDown() override {
    plugin_.Unload();
    SetHostSettingsDir(nullptr);
  }

  // The host starts afresh over this file, as a new host instance would.
  RunResult RunOver(const std::vector<uint8_t>& file) {
    {
      std::ofstream out(HostSettingsFile(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ResetHostRegistry();
    return RunPlugin(plugin_.entry(), kDepth, FaultyHost::Fault{HostCallback::newProc, 0});
  }

  RunResult FirstRun() {
    ResetHostRegistry();
    return RunPlugin(plugin_.entry(), kDepth, FaultyHost::Fault{HostCallback::newProc, 0});
  }

  std::vector<uint8_t> ReadFile() {
    std::ifstream in(HostSettingsFile(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  PluginModule plugin_;
};

TEST_P(SettingsFileRuns, AFileTheHostCannotTrustGivesTheDefaults) {
  const RunResult first = FirstRun();
  ASSERT_EQ(first.outcome.result, noErr);
  const std::vector<uint8_t> sound = ReadFile();
  ASSERT_GT(sound.size(), 16u) << "the run recorded its settings";

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"garbage", std::vector<uint8_t>(300, 0x5A)},
      {"truncated", std::vector<uint8_t>(sound.begin(), sound.begin() + long(sound.size() / 2))},
      {"one bit flipped", sound},
      {"huge", std::vector<uint8_t>(size_t(5) << 20, 0xFF)},
      {"empty", {}},
  };
  cases[2].bytes[sound.size() - 5] ^= 0x04;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();   // the host reports the file it ignores
    const RunResult r = RunOver(c.bytes);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.outcome.result, noErr) << "selector " << r.outcome.failedSelector;
    EXPECT_TRUE(r.image == first.image) << "not the image of a first run";
    ASSERT_TRUE(r.hasSettings);
    EXPECT_EQ(std::memcmp(&r.settings, &first.settings, sizeof r.settings), 0)
        << "the dialog did not open with the defaults";
  }
}

TEST_P(SettingsFileRuns, HostileEntriesEndInTheDialogsRanges) {
  const char* key = GetParam().registryKey;
  const double inf = std::numeric_limits<double>::infinity();
  StoredEntry foreignTypes{key, {}};
  for (DescriptorKeyID k : kFloatKeys) foreignTypes.items.push_back({k, typeBoolean, 0, 0.0, 1});
  foreignTypes.items.push_back({FourCC("ignS"), typeUnitFloat, unitPercent, 1e300, 0});
  StoredEntry crowded{key, {}};
  for (uint32 i = 0; i < kMaxDescriptorItems; ++i)
    crowded.items.push_back({0x41000000u + i, typeUnitFloat, unitPercent, -1e30, 0});
  crowded.items[0] = {FourCC("lumi"), typeUnitFloat, FourCC("#Pxl"), 1e9, 0};

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"NaN", AllFloats(key, std::numeric_limits<double>::quiet_NaN())},
      {"infinite", AllFloats(key, inf)},
      {"minus infinite", AllFloats(key, -inf)},
      {"beyond single precision", AllFloats(key, 1e300)},
      {"huge negative", AllFloats(key, -1e30)},
      {"a million", AllFloats(key, 1e6)},
      {"denormal", AllFloats(key, 5e-324)},
      {"foreign types", EncodeSettings({foreignTypes})},
      {"every item but the first missing, many foreign ones", EncodeSettings({crowded})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = RunOver(c.bytes);
    EXPECT_EQ(r.outcome.result, noErr) << "selector " << r.outcome.failedSelector;
    for (size_t i = 0; i + 1 < r.image.size(); i += 2) {
      const uint16 sample = uint16(r.image[i] | (r.image[i + 1] << 8));
      ASSERT_LE(sample, 32767) << "sample " << i / 2;
    }
    ASSERT_TRUE(r.hasSettings);
    for (const Bound& b : GetParam().dialogRanges) {
      const float v = r.settings.*b.field;
      EXPECT_TRUE(v >= b.low && v <= b.high) << v;   // false for NaN
    }
    EXPECT_EQ(r.handles.locked, 0);
    EXPECT_EQ(r.buffers.outstanding, 0);
    EXPECT_EQ(r.suitesAfter.liveDescriptors, r.suitesBefore.liveDescriptors);
  }
}

INSTANTIATE_TEST_SUITE_P(Plugins, SettingsFileRuns, ::testing::ValuesIn(kPlugins),
                         [](const ::testing::TestParamInfo<PluginCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
