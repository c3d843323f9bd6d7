// Heap refusals: whichever working array cannot be had, the host's image
// (or the plane handed in) is left exactly as it was, and the image pass
// reports memFullErr.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gamma_stage.h"
#include "image_pass.h"
#include "local_tone_map.h"
#include "luminance_blur.h"
#include "neighbourhood_filters.h"
#include "operator_fixture.h"
#include "refused_memory.h"
#include "working_memory.h"

namespace {

// Calls `act` with its k-th allocation refused, for k = 0, 1, ... until a
// call makes fewer allocations; `prepare` runs before each call, outside the
// refusal, and `check(refused, k)` judges each call.
template <typename Prepare, typename Act, typename Check>
void ForEachRefusal(Prepare prepare, Act act, Check check) {
  for (int k = 0;; ++k) {
    ASSERT_LT(k, 64) << "no call got through";
    prepare();
    RefuseAllocationAfter(k);
    act();
    const bool refused = StopRefusing();
    check(refused, k);
    if (!refused) {
      EXPECT_GT(k, 0) << "the call allocated nothing";
      return;
    }
  }
}

class RefusedMemoryTest : public OperatorTest {
 protected:
  template <typename Sample>
  void ExpectPassUntouchedOnRefusal(const std::vector<Sample>& scene, int depth, int32 width,
                                    int32 height) {
    record_.depth = depth;
    const VRect rect = {0, 0, height, width};
    std::vector<Sample> img;
    OSErr result = noErr;
    ForEachRefusal(
        [&] { img = scene; },
        [&] {
          result = ProcessImage(img.data(), &rect, width * 3 * static_cast<int32>(sizeof(Sample)));
        },
        [&](bool refused, int k) {
          if (refused) {
            EXPECT_EQ(result, memFullErr) << depth << " refusal " << k;
            EXPECT_EQ(0, std::memcmp(img.data(), scene.data(), img.size() * sizeof(Sample)))
                << depth << " refusal " << k;
          } else {
            EXPECT_EQ(result, noErr) << depth;
            EXPECT_NE(0, std::memcmp(img.data(), scene.data(), img.size() * sizeof(Sample)));
          }
        });
  }
};

}  // namespace

// Gamma other than 1, so that the gamma table is among the allocations.
TEST_F(RefusedMemoryTest, ImagePassLeavesTheImageAndReportsMemFull) {
  params_.gamma = 1.6f;
  ExpectPassUntouchedOnRefusal(Scene8(40, 30), 8, 40, 30);
  ExpectPassUntouchedOnRefusal(Scene16(40, 30), 16, 40, 30);
  ExpectPassUntouchedOnRefusal(Scene32(40, 30), 32, 40, 30);
  ExpectPassUntouchedOnRefusal(Scene8(2048, 2048), 8, 2048, 2048);
}

TEST_F(RefusedMemoryTest, PreviewOperatorAndBuildingBlocksLeaveTheirBuffers) {
  params_.gamma = 1.6f;
  const std::vector<uint8> scene = Scene8(20, 18);
  std::vector<uint8> img;
  ForEachRefusal([&] { img = scene; }, [&] { ToneMap8(20, 18, img.data()); },
                 [&](bool refused, int k) {
                   if (refused) {
                     EXPECT_EQ(img, scene) << "refusal " << k;
                   }
                 });
  ForEachRefusal([&] { img = scene; }, [&] { ApplyGamma8(img.data(), 20, 18, 2.0f); },
                 [&](bool refused, int) {
                   if (refused) {
                     EXPECT_EQ(img, scene);
                   }
                 });

  std::vector<float> plane(20 * 18);
  for (size_t i = 0; i < plane.size(); ++i) plane[i] = 0.01f * (i % 37);
  const std::vector<float> original = plane;
  using PlaneOperation = void (*)(std::vector<float>&);
  const PlaneOperation operations[] = {
      [](std::vector<float>& p) {
        gBlurRadius = 3;
        gBlurRecursed = 0;
        BlurLuminance(20, 18, 1, p.data());
      },
      [](std::vector<float>& p) { EdgeFilter(20, 18, p.data()); },
      [](std::vector<float>& p) { MaxFilter3x3(20, 18, p.data()); },
      [](std::vector<float>& p) { MinFilter3x3(20, 18, p.data()); },
      [](std::vector<float>& p) { BoxBlurSquared(20, 18, 2, p.data()); },
  };
  for (PlaneOperation operation : operations) {
    ForEachRefusal([&] { plane = original; }, [&] { operation(plane); },
                   [&](bool refused, int) {
                     if (refused) {
                       EXPECT_EQ(plane, original);
                     }
                   });
  }
}

// Sizes are counted in 64 bits: an area whose arrays exceed the address
// space is refused before the heap is asked, instead of wrapping around to
// a small block.
TEST(WorkingMemory, SizesBeyondTheAddressSpaceAreRefused) {
  EXPECT_FALSE(AllocateWorkingArray<float>(UINT64_MAX / 2));
  EXPECT_FALSE(AllocateWorkingArray<uint8>(UINT64_MAX));
  EXPECT_TRUE(AllocateWorkingArray<float>(0));
}

#if SIZE_MAX <= UINT32_MAX
// On the 32-bit build a large area's working memory (16 bytes a pixel, or
// the half-size copy) overflows 32-bit size arithmetic. The image is a
// stand-in of a few bytes: nothing may touch it.
TEST_F(OperatorTest, HugeAreasReportMemFullUntouched) {
  const struct {
    int depth;
    int32 width, height;
  } cases[] = {{8, 2000, 1000000}, {8, 100000, 100000}, {32, 60000, 60000}};
  for (const auto& c : cases) {
    std::vector<uint8> standIn(64, 0x3c);
    record_.depth = c.depth;
    const VRect rect = {0, 0, c.height, c.width};
    EXPECT_EQ(ProcessImage(standIn.data(), &rect, c.width * 3 * (c.depth / 8)), memFullErr);
    EXPECT_EQ(standIn, std::vector<uint8>(64, 0x3c));
  }
}
#endif
