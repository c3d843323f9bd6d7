// Tovric's local operator: known results on uniform images, the output
// conversions, the radius pass count, the preview switch, progress and
// histogram, black images and small images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dialog_progress.h"
#include "gamma_stage.h"
#include "local_tone_map.h"
#include "luminance_blur.h"
#include "operator_fixture.h"
#include "preview_switch.h"

namespace {

void Map(std::vector<uint8>& v, int32 w, int32 h) { ToneMap8(w, h, v.data()); }
void Map(std::vector<uint16>& v, int32 w, int32 h) { ToneMap16(w, h, v.data()); }
void Map(std::vector<float>& v, int32 w, int32 h) { ToneMap32(w, h, v.data()); }

template <typename Sample>
void ExpectAll(const std::vector<Sample>& v, Sample want, const char* what) {
  for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], want) << what << " sample " << i;
}

}  // namespace

// At the defaults a uniform image has K = 1, a blurred luminance equal to
// the luminance and an edge map of 0 (also on the outer ring, whose minimum
// filter sees clamped neighbours), so every sample maps alike.
TEST_F(OperatorTest, UniformImagesAtTheDefaults) {
  const struct {
    int32 width, height;
  } sizes[] = {{24, 20}, {1, 1}, {3, 200}, {15, 15}};
  for (const auto& s : sizes) {
    const struct {
      uint8 in, out;
    } bytes[] = {{128, 47}, {64, 48}, {255, 40}};
    for (const auto& b : bytes) {
      std::vector<uint8> img = Uniform<uint8>(s.width, s.height, b.in);
      Map(img, s.width, s.height);
      ExpectAll<uint8>(img, b.out, "8-bit");
    }
    std::vector<uint16> img16 = Uniform<uint16>(s.width, s.height, 16384);
    Map(img16, s.width, s.height);
    ExpectAll<uint16>(img16, 6010, "16-bit");
  }
}

TEST_F(OperatorTest, AllBlackStaysBlack) {
  ParameterRecord lifted = TovricDefaults();
  lifted.midtones = 0.5f;
  lifted.contrast = 0.5f;
  for (const ParameterRecord& p : {TovricDefaults(), lifted}) {
    params_ = p;
    std::vector<uint8> b = Uniform<uint8>(30, 20, 0);
    std::vector<uint16> w = Uniform<uint16>(30, 20, 0);
    std::vector<float> f = Uniform<float>(30, 20, 0.0f);
    Map(b, 30, 20);
    Map(w, 30, 20);
    Map(f, 30, 20);
    ExpectAll<uint8>(b, 0, "8-bit");
    ExpectAll<uint16>(w, 0, "16-bit");
    ExpectAll<float>(f, 0.0f, "32-bit");
  }
}

// Luminosity -1 gives L = 0, d = 1 and E = 1: each result is
// (A + midtones) x F before the contrast stretch, 0 on a uniform image.
TEST_F(OperatorTest, LuminosityMinusOneGivesBlackOnUniformImages) {
  params_.luminosity = -1.0f;
  std::vector<uint8> img = Uniform<uint8>(20, 20, 180);
  Map(img, 20, 20);
  ExpectAll<uint8>(img, 0, "8-bit");
}

// No buffer: nothing to map, nothing touched.
TEST_F(OperatorTest, NullBufferIsLeftAlone) {
  params_.gamma = 2.0f;
  ToneMap8(4, 4, nullptr);
  ToneMap16(4, 4, nullptr);
  ToneMap32(4, 4, nullptr);
  ApplyGamma8(nullptr, 4, 4, 2.0f);
  ApplyGamma16(nullptr, 4, 4, 2.0f);
  ApplyGamma32(nullptr, 4, 4, 2.0f);
}

TEST(OutputConversions, ClampAndRoundHalvesToEven) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double t;
    int byte, word;
  } cases[] = {
      {46.5, 46, 46}, {47.5, 48, 48}, {0.5, 0, 0},         {1.5, 2, 2},
      {254.5, 254, 254}, {254.6, 255, 255}, {255.0, 255, 255}, {300.0, 255, 300},
      {32766.5, 255, 32766}, {32767.0, 255, 32767}, {1e12, 255, 32767}, {0.0, 0, 0},
      {-0.0, 0, 0}, {-3.0, 0, 0}, {inf, 255, 32767}, {-inf, 0, 0}, {nan, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClampToByte(c.t), c.byte) << c.t;
    EXPECT_EQ(ClampTo15Bit(c.t), c.word) << c.t;
  }
}

// radius x 100 + 8 in double precision, truncated: the stored 0.2 lies just
// above 0.2, the slider's 20 x 0.01 just below.
TEST_F(OperatorTest, BlurRadiusFromTheRadiusSetting) {
  const struct {
    float radius;
    int32 passes;
  } cases[] = {{0.2f, 28},
               {20 * 0.01f, 27},
               {0.0f, 8},
               {1.0f, 108},
               // Beyond the dialog's range the count stays at its end.
               {1.5f, 108},
               {1e6f, 108},
               // Values no int32 holds make no passes, as the processor's
               // conversion gives.
               {1e30f, INT32_MIN},
               {std::numeric_limits<float>::quiet_NaN(), INT32_MIN}};
  for (const auto& c : cases) {
    params_.radius = c.radius;
    std::vector<uint8> img = Uniform<uint8>(20, 20, 100);
    Map(img, 20, 20);
    EXPECT_EQ(gBlurRadius, c.passes) << c.radius;
    EXPECT_EQ(gBlurRecursed, 1) << c.radius;
  }
}

// With the switch off the operator still runs but writes nothing: the
// buffer carries the gamma stage's work only. Only 1 counts as on.
TEST_F(OperatorTest, SwitchOffLeavesOnlyTheGammaStage) {
  const std::vector<uint8> scene = Scene8(33, 21);
  const std::vector<uint16> scene16 = Scene16(33, 21);
  const std::vector<float> scene32 = Scene32(33, 21);
  for (int32 off : {0, 2, -1}) {
    for (float gamma : {1.0f, 2.0f}) {
      SetShowProcessed(off);
      params_.gamma = gamma;
      std::vector<uint8> b = scene, bWant = scene;
      std::vector<uint16> w = scene16, wWant = scene16;
      std::vector<float> f = scene32, fWant = scene32;
      ApplyGamma8(bWant.data(), 33, 21, gamma);
      ApplyGamma16(wWant.data(), 33, 21, gamma);
      ApplyGamma32(fWant.data(), 33, 21, gamma);
      Map(b, 33, 21);
      Map(w, 33, 21);
      Map(f, 33, 21);
      EXPECT_EQ(b, bWant) << off << " " << gamma;
      EXPECT_EQ(w, wWant) << off << " " << gamma;
      EXPECT_EQ(0, std::memcmp(f.data(), fWant.data(), f.size() * sizeof(float)));
    }
  }
}

TEST_F(OperatorTest, EveryCallLeavesTheHistogramCleared) {
  for (int32 show : {1, 0}) {
    SetShowProcessed(show);
    for (int depth : {8, 16, 32}) {
      for (uint32& counter : gHistogram) counter = 7;
      std::vector<uint8> b = Scene8(10, 9);
      std::vector<uint16> w = Scene16(10, 9);
      std::vector<float> f = Scene32(10, 9);
      if (depth == 8) Map(b, 10, 9);
      if (depth == 16) Map(w, 10, 9);
      if (depth == 32) Map(f, 10, 9);
      for (uint32 counter : gHistogram) ASSERT_EQ(counter, 0u) << depth << " " << show;
    }
  }
}

#if !defined(_WIN32)
// 8-bit: 40 after the statistics, 50 after the blur, 100 at the end; the
// other depths report 100 only. Also with the switch off and on an empty
// image.
TEST_F(OperatorTest, ProgressReports) {
  const std::vector<int16> steps = {40, 50, 100};
  const std::vector<int16> end = {100};
  for (int32 show : {1, 0}) {
    SetShowProcessed(show);
    for (int32 width : {12, 0}) {
      std::vector<uint8> b = Uniform<uint8>(12, 5, 90);
      std::vector<uint16> w = Uniform<uint16>(12, 5, 9000);
      std::vector<float> f = Uniform<float>(12, 5, 0.3f);
      ClearReportedDialogProgress();
      Map(b, width, 5);
      EXPECT_EQ(ReportedDialogProgress(), steps) << show << " " << width;
      ClearReportedDialogProgress();
      Map(w, width, 5);
      EXPECT_EQ(ReportedDialogProgress(), end) << show << " " << width;
      ClearReportedDialogProgress();
      Map(f, width, 5);
      EXPECT_EQ(ReportedDialogProgress(), end) << show << " " << width;
    }
  }
}
#endif

// Out-of-range input: 16-bit samples of 32768 read slightly above 1, float
// samples far above 1 or below 0; no result leaves the output range.
TEST_F(OperatorTest, ResultsStayInTheOutputRange) {
  params_.contrast = 1.0f;
  params_.highlights = 1.0f;
  params_.midtones = 0.2f;
  std::vector<uint16> w = Scene16(40, 30);
  for (size_t i = 0; i < w.size(); i += 5) w[i] = 32768;
  Map(w, 40, 30);
  for (uint16 s : w) ASSERT_LE(s, 32767);
  std::vector<float> f = Scene32(40, 30);
  for (size_t i = 0; i < f.size(); i += 7) f[i] = (i % 2) ? 1e6f : -3.0f;
  Map(f, 40, 30);
  for (float s : f) {
    ASSERT_GE(s, 0.0f);
    ASSERT_LE(s, 1.0f);
  }
}
