// The same bits on the native and the 32-bit Windows build, and under a
// host's floating-point state. The hashes below pin the exact results of
// the operator on a fixed scene with every setting away from its default;
// both builds must reproduce them.
#include <gtest/gtest.h>

#include <vector>

#include "fpu_state.h"
#include "gamma_stage.h"
#include "local_tone_map.h"
#include "operator_fixture.h"

namespace {

struct Results {
  uint64_t tone8, tone16, tone32, gamma32;
};

class BuildBitsTest : public OperatorTest {
 protected:
  void SetUp() override {
    OperatorTest::SetUp();
    params_.luminosity = 0.35f;
    params_.saturation = 0.7f;
    params_.strength = 0.6f;
    params_.radius = 0.13f;
    params_.adaptation = 0.55f;
    params_.contrast = 0.2f;
    params_.highlights = 0.1f;
    params_.shadows = 0.05f;
    params_.midtones = 0.03f;
    params_.gamma = 1.7f;
  }

  static Results Run() {
    const int32 w = 61, h = 47;
    std::vector<uint8> b = Scene8(w, h);
    std::vector<uint16> s = Scene16(w, h);
    std::vector<float> f = Scene32(w, h);
    std::vector<float> g = Scene32(w, h);
    ToneMap8(w, h, b.data());
    ToneMap16(w, h, s.data());
    ToneMap32(w, h, f.data());
    ApplyGamma32(g.data(), w, h, 2.3f);
    return Results{BitsHash(b), BitsHash(s), BitsHash(f), BitsHash(g)};
  }
};

void ExpectSame(const Results& a, const Results& b) {
  EXPECT_EQ(a.tone8, b.tone8);
  EXPECT_EQ(a.tone16, b.tone16);
  EXPECT_EQ(a.tone32, b.tone32);
  EXPECT_EQ(a.gamma32, b.gamma32);
}

}  // namespace

TEST_F(BuildBitsTest, ResultsMatchTheRecordedBits) {
  const Results r = Run();
  const Results recorded = {0xa85d6312d736b5b6ull, 0x720724b9c15cf3eaull, 0xd231c925aa3ee311ull,
                            0x188219aa705fda30ull};
  ExpectSame(r, recorded);
}

// A host may call with the x87 unit at 53-bit precision (which changes the
// library's pow, exp and sin on the 32-bit build) and with flush-to-zero
// and denormals-are-zero set. Behind FpuStateGuard, as PluginMain runs the
// operators, the results are the plain ones.
TEST_F(BuildBitsTest, HostFloatingPointStateDoesNotChangeResults) {
  const Results plain = Run();
  const FpuState before = ReadFpuState();
  FpuState host = before;
  host.x87Control = static_cast<uint16_t>((before.x87Control & ~0x0300u) | 0x0200u);
  host.mxcsr = before.mxcsr | 0x8040u;
  WriteFpuState(host);
  Results guarded;
  {
    FpuStateGuard guard;
    guarded = Run();
  }
  const FpuState after = ReadFpuState();
  WriteFpuState(before);
  EXPECT_EQ(after.x87Control, host.x87Control);
  EXPECT_EQ(after.mxcsr, host.mxcsr);
  ExpectSame(guarded, plain);
}
