// The host's image exchange as a plug-in sees it through advanceState:
// rectangles, planes, sampling, padding, depths, the mask, and the output
// written back into the host's image.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "filter_host.h"

namespace {

enum class Which { in, out, mask };

// A small image with known samples, a fresh record and helpers that set a
// request the way a plug-in does.
class ExchangeTest : public ::testing::Test {
 public:   // the case tables below reach the helpers through a pointer
  // Each call replaces the host, so a case inherits nothing from the one before. A sample's value
  // tells its place: row 1, column 2, plane 1 holds 121, or 0.121 at 32 bits.
  void Make(int32 width, int32 height, int32 depth, bool transparency = false,
            bool bigDocument = true) {
    FilterHostOptions options;
    options.bigDocument = bigDocument;
    host.reset(new FilterHost(options));
    ASSERT_TRUE(host->image().Create(width, height, depth, transparency));
    HostImage& img = host->image();
    for (int32 v = 0; v < height; ++v)
      for (int32 h = 0; h < width; ++h)
        for (int32 p = 0; p < img.planes(); ++p)
          img.SetSample(v, h, p, depth == 32 ? (v * 100 + h * 10 + p) / 1000.0 : v * 100 + h * 10 + p);
    std::string error;
    ASSERT_TRUE(host->BeginRun(&error)) << error;
    // Set after BeginRun has prepared the record. Request reads this flag on each call, so a test
    // may change it before its next request.
    if (bigDocument) host->bigDocument()->PluginUsing32BitCoordinates = 1;
  }

  FilterRecord& rec() { return host->record(); }

  // Sets the rectangle in the fields in force (and the other set to a
  // different, wrong value, so a read from the wrong set shows).
  void Request(Which which, VRect r) {
    BigDocumentStruct* big = host->bigDocument();
    const bool use32 = big && big->PluginUsing32BitCoordinates;
    // The decoy is one pixel in size, so reading the wrong set gives a different row size. Both
    // rectangle types are filled in the order top, left, bottom, right.
    Rect small = use32 ? Rect{0, 0, 1, 1} : Rect{int16(r.top), int16(r.left), int16(r.bottom), int16(r.right)};
    VRect wide = use32 ? r : VRect{0, 0, 1, 1};
    Rect* s = which == Which::in ? &rec().inRect : which == Which::out ? &rec().outRect : &rec().maskRect;
    *s = small;
    // A host made without bigDocument has only the 16-bit fields to fill.
    if (big) {
      VRect* w = which == Which::in ? &big->inRect32 : which == Which::out ? &big->outRect32 : &big->maskRect32;
      *w = wide;
    }
  }

  // Both plane numbers are inclusive. The rate is 16.16 fixed point, so the default 1 << 16 is
  // 1.0, one delivered pixel for each image pixel.
  void Input(VRect r, int16 lo, int16 hi, Fixed rate = 1 << 16) {
    Request(Which::in, r);
    rec().inLoPlane = lo;
    rec().inHiPlane = hi;
    rec().inputRate = rate;
  }

  void Output(VRect r, int16 lo, int16 hi) {
    Request(Which::out, r);
    rec().outLoPlane = lo;
    rec().outHiPlane = hi;
  }

  // v and h count from the corner of the delivered rectangle, not of the image, and planes is the
  // number of planes delivered. With 3 planes at 16 bits, column 2, plane 1 starts (2 * 3 + 1) * 2
  // = 14 bytes into its row.
  double InSample(const void* data, int32 rowBytes, int32 v, int32 h, int32 planes, int32 p) {
    const uint8* row = static_cast<const uint8*>(data) + size_t(v) * size_t(rowBytes);
    const int32 bps = host->image().bytesPerSample();
    const uint8* s = row + size_t(h * planes + p) * size_t(bps);
    if (bps == 1) return *s;
    if (bps == 2) {
      uint16 x;
      // Copied rather than read through a cast pointer, which keeps the read free of alignment and
      // aliasing rules.
      std::memcpy(&x, s, 2);
      return x;
    }
    float f;
    std::memcpy(&f, s, 4);
    return f;
  }

  std::unique_ptr<FilterHost> host;
};

TEST_F(ExchangeTest, DeliversInputAndSourceFilledOutputAtEveryDepth) {
  for (int32 depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    Make(6, 4, depth);
    Input(VRect{1, 2, 4, 5}, 0, 2);
    Output(VRect{0, 1, 2, 3}, 0, 2);
    ASSERT_EQ(rec().advanceState(), noErr);
    const int32 bps = depth / 8;
    ASSERT_NE(rec().inData, nullptr);
    // Rows are packed: three columns of three planes take 9, 18 or 36 bytes, depending on the
    // depth.
    EXPECT_EQ(rec().inRowBytes, 3 * 3 * bps);
    EXPECT_EQ(rec().outRowBytes, 2 * 3 * bps);
    for (int32 v = 0; v < 3; ++v)
      for (int32 h = 0; h < 3; ++h)
        for (int32 p = 0; p < 3; ++p)
          EXPECT_EQ(InSample(rec().inData, rec().inRowBytes, v, h, 3, p),
                    host->image().Sample(v + 1, h + 2, p));
    // The output rectangle starts at row 0, column 1, so its pixel (1, 1) is image pixel (1, 2).
    // The buffer already holds the image's samples before the plug-in writes to it.
    EXPECT_EQ(InSample(rec().outData, rec().outRowBytes, 1, 1, 3, 2), host->image().Sample(1, 2, 2));
  }
}

TEST_F(ExchangeTest, SamplesAtTheInputRateInSampledCoordinates) {
  struct Case {
    Fixed rate;
    // Given in sampled coordinates: at rate 2, columns 1 to 3 stand for image columns 2, 4 and 6.
    VRect rect;
  } cases[] = {{2 << 16, {1, 1, 3, 4}}, {3 << 16, {0, 0, 3, 3}}, {(3 << 16) / 2, {1, 2, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    Make(9, 9, 8);
    Input(c.rect, 0, 2, c.rate);
    ASSERT_EQ(rec().advanceState(), noErr);
    const int32 w = c.rect.right - c.rect.left;
    EXPECT_EQ(rec().inRowBytes, w * 3);
    for (int32 v = c.rect.top; v < c.rect.bottom; ++v) {
      for (int32 h = c.rect.left; h < c.rect.right; ++h) {
        // The product is scaled back by 16 bits, which rounds down: at rate 1.5, row 3 gives 4.5
        // and so image row 4. The 64-bit product cannot overflow here.
        const int32 sv = int32((int64(v) * c.rate) >> 16), sh = int32((int64(h) * c.rate) >> 16);
        EXPECT_EQ(InSample(rec().inData, rec().inRowBytes, v - c.rect.top, h - c.rect.left, 3, 1),
                  host->image().Sample(sv, sh, 1));
      }
    }
  }
}

TEST_F(ExchangeTest, PadsWhatLiesOutsideTheImage) {
  struct Case {
    int32 depth;
    int16 padding;
    double outside;   // the sample delivered at image pixel (-1, -1); -1: edge
  } cases[] = {{8, 255, 255},   {16, 255, 32768}, {32, 255, 1.0},
               {8, 0, 0},       {8, 7, 7},        {16, plugInWantsEdgeReplication, -1},
               {8, plugInDoesNotWantPadding, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " bit, padding " << c.padding);
    Make(3, 3, c.depth);
    // Starts one pixel above and left of the image, so delivered pixel (0, 0) is padding and (1,
    // 1) is image pixel (0, 0).
    Input(VRect{-1, -1, 2, 2}, 0, 2);
    rec().inputPadding = c.padding;
    ASSERT_EQ(rec().advanceState(), noErr);
    // For edge replication the nearest image pixel to (-1, -1) is (0, 0). The other cases carry
    // their value at the scale of the depth: padding 255 becomes 32768 at 16 bits and 1.0 at 32.
    const double expected = c.outside < 0 ? host->image().Sample(0, 0, 1) : c.outside;
    EXPECT_FLOAT_EQ(float(InSample(rec().inData, rec().inRowBytes, 0, 0, 3, 1)), float(expected));
    EXPECT_EQ(InSample(rec().inData, rec().inRowBytes, 1, 1, 3, 1), host->image().Sample(0, 0, 1));
  }
  Make(3, 3, 8);
  // Column 3 lies just past the three-column image, enough to turn the request into an error under
  // the padding mode set next.
  Input(VRect{0, 0, 2, 4}, 0, 2);
  rec().inputPadding = plugInWantsErrorOnBoundsException;
  EXPECT_EQ(rec().advanceState(), paramErr);
  EXPECT_EQ(rec().inData, nullptr);
}

TEST_F(ExchangeTest, DeliversThePlaneRangeAsked) {
  // Transparency adds a fourth plane, number 3, after the three colour planes.
  Make(4, 2, 16, /*transparency=*/true);
  EXPECT_EQ(rec().planes, 4);
  EXPECT_EQ(rec().inLayerPlanes, 3);
  EXPECT_EQ(rec().inTransparencyMask, 1);
  // A single colour plane, the transparency plane alone, and a range that spans both kinds.
  struct Case {
    int16 lo, hi;
  } cases[] = {{1, 1}, {3, 3}, {1, 3}};
  for (const Case& c : cases) {
    Input(VRect{0, 0, 2, 4}, c.lo, c.hi);
    ASSERT_EQ(rec().advanceState(), noErr);
    const int32 n = c.hi - c.lo + 1;
    EXPECT_EQ(rec().inRowBytes, 4 * n * 2);
    // The delivered planes count from 0 whatever the first plane asked for, hence c.lo + p on the
    // image's side.
    for (int32 p = 0; p < n; ++p)
      EXPECT_EQ(InSample(rec().inData, rec().inRowBytes, 1, 3, n, p), host->image().Sample(1, 3, c.lo + p));
  }
  // The last plane lies below the first, which counts as an empty request and not as an error.
  Input(VRect{0, 0, 2, 4}, 2, 1);
  ASSERT_EQ(rec().advanceState(), noErr);
  EXPECT_EQ(rec().inData, nullptr) << "an empty plane range asks for nothing";
}

TEST_F(ExchangeTest, ReadsTheCoordinateFieldsInForce) {
  struct Case {
    bool bigDocument;
    bool switchedOn;
  } cases[] = {{true, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bigDocument << c.switchedOn);
    Make(5, 5, 8, false, c.bigDocument);
    // Has to come before Input, because Request decides by this flag which set gets the real
    // rectangle.
    if (c.bigDocument) host->bigDocument()->PluginUsing32BitCoordinates = c.switchedOn;
    Input(VRect{0, 0, 2, 3}, 0, 2);
    ASSERT_EQ(rec().advanceState(), noErr);
    // Three columns of three planes make 9 bytes; the one-pixel decoy would give 3.
    EXPECT_EQ(rec().inRowBytes, 3 * 3);
  }
}

TEST_F(ExchangeTest, WritesTheOutputBackInsideTheFilterAreaAndSelection) {
  Make(4, 1, 8);
  // Selection 0, 128, 255, 255; the filter area leaves out the last column.
  ASSERT_TRUE(host->image().SetSelection({0, 128, 255, 255}, false));
  ASSERT_TRUE(host->image().SetFilterRect(VRect{0, 0, 1, 3}));
  std::string error;
  // The run is begun again so that the record describes the selection and filter area set since
  // Make.
  ASSERT_TRUE(host->BeginRun(&error));
  EXPECT_EQ(rec().haveMask, 1);
  EXPECT_EQ(rec().filterCase, 2);
  host->bigDocument()->PluginUsing32BitCoordinates = 1;
  // Asks for one column more than the filter area holds. With a single plane, out[h] is the sample
  // of column h.
  Output(VRect{0, 0, 1, 4}, 0, 0);
  ASSERT_EQ(rec().advanceState(), noErr);
  uint8* out = static_cast<uint8*>(rec().outData);
  for (int h = 0; h < 4; ++h) out[h] = 200;
  // Still the old samples: what was written to out reaches the image only at Commit.
  const double before[4] = {host->image().Sample(0, 0, 0), host->image().Sample(0, 1, 0),
                            host->image().Sample(0, 2, 0), host->image().Sample(0, 3, 0)};
  host->exchange().Commit();
  EXPECT_EQ(host->image().Sample(0, 0, 0), before[0]) << "not selected";
  // Blend by the selection value, rounded to nearest by the added 127. Column 1 held 10, so (10 *
  // 127 + 200 * 128 + 127) / 255 gives 105.
  EXPECT_EQ(host->image().Sample(0, 1, 0), double((int64(before[1]) * 127 + 200 * 128 + 127) / 255))
      << "half selected: blended";
  EXPECT_EQ(host->image().Sample(0, 2, 0), 200);
  EXPECT_EQ(host->image().Sample(0, 3, 0), before[3]) << "outside the filter area";
  // Column 2, plane 1 still has the value Make gave it: 2 * 10 + 1.
  EXPECT_EQ(host->image().Sample(0, 2, 1), 21) << "planes not asked for stay";
}

TEST_F(ExchangeTest, CommitsAtTheNextRequestAndDropsOnDiscard) {
  Make(2, 2, 32);
  Output(VRect{0, 0, 2, 2}, 1, 1);
  ASSERT_EQ(rec().advanceState(), noErr);
  // One plane and two columns per row, so index 3 is row 1, column 1.
  static_cast<float*>(rec().outData)[3] = 5.0f;
  // An empty output rectangle still makes advanceState write back the pending buffer, but no new
  // one is delivered.
  Output(VRect{0, 0, 0, 0}, 0, 2);
  ASSERT_EQ(rec().advanceState(), noErr);
  EXPECT_EQ(rec().outData, nullptr);
  EXPECT_EQ(host->image().Sample(1, 1, 1), 5.0) << "written back by the next advanceState";

  Output(VRect{0, 0, 2, 2}, 0, 2);
  ASSERT_EQ(rec().advanceState(), noErr);
  static_cast<float*>(rec().outData)[0] = -7.0f;
  // Drops the pending buffer, so the -7 just written never reaches the image.
  host->exchange().Discard();
  EXPECT_NE(host->image().Sample(0, 0, 0), -7.0);
  EXPECT_EQ(rec().outData, nullptr);
}

TEST_F(ExchangeTest, DeliversTheSelectionAsMaskAtTheMaskRate) {
  Make(4, 4, 8);
  std::vector<uint8> selection(16);
  // Each pixel has its own value, so a mask sample taken from the wrong place shows.
  for (int i = 0; i < 16; ++i) selection[size_t(i)] = uint8(i * 10);
  ASSERT_TRUE(host->image().SetSelection(selection, /*floating=*/true));
  std::string error;
  ASSERT_TRUE(host->BeginRun(&error));
  EXPECT_EQ(rec().isFloating, 1);
  // The earlier test with a selection that does not float expects 2 here.
  EXPECT_EQ(rec().filterCase, 3);
  host->bigDocument()->PluginUsing32BitCoordinates = 1;
  Request(Which::mask, VRect{0, 0, 2, 3});
  // At rate 2 the three columns asked for are image columns 0, 2 and 4, and the two rows are image
  // rows 0 and 2.
  rec().maskRate = 2 << 16;
  rec().maskPadding = 255;
  ASSERT_EQ(rec().advanceState(), noErr);
  ASSERT_NE(rec().maskData, nullptr);
  EXPECT_EQ(rec().maskRowBytes, 3);
  const uint8* m = static_cast<const uint8*>(rec().maskData);
  EXPECT_EQ(m[0], selection[0]);
  EXPECT_EQ(m[1], selection[2]);
  EXPECT_EQ(m[2], 255) << "column 4 lies outside: padding";
  // Second delivered row, second column: image row 2, column 2, where the selection holds 100.
  EXPECT_EQ(m[3 + 1], selection[2 * 4 + 2]);

  host->image().ClearSelection();
  // The record has to be prepared again after the selection is cleared, as it still describes the
  // old one.
  ASSERT_TRUE(host->BeginRun(&error));
  Request(Which::mask, VRect{0, 0, 2, 2});
  ASSERT_EQ(rec().advanceState(), noErr);
  EXPECT_EQ(rec().maskData, nullptr) << "no selection, no mask";
}

TEST_F(ExchangeTest, RefusesRequestsItCannotServe) {
  struct Case {
    const char* what;
    int16 expected;
    // A plain function pointer is enough because the lambdas capture nothing; they get the fixture
    // as an argument.
    void (*set)(ExchangeTest*);
  } cases[] = {
      {"input plane past the image", paramErr, [](ExchangeTest* t) { t->Input(VRect{0, 0, 1, 1}, 0, 3); }},
      {"negative output plane", paramErr, [](ExchangeTest* t) { t->Output(VRect{0, 0, 1, 1}, -1, 0); }},
      {"zero rate", paramErr, [](ExchangeTest* t) { t->Input(VRect{0, 0, 1, 1}, 0, 2, 0); }},
      {"unknown padding", paramErr,
       [](ExchangeTest* t) {
         t->Input(VRect{0, 0, 1, 1}, 0, 2);
         t->rec().inputPadding = 256;
       }},
      {"output outside the image", paramErr, [](ExchangeTest* t) { t->Output(VRect{0, 0, 5, 5}, 0, 2); }},
      {"input beyond what the host serves", memFullErr,
       [](ExchangeTest* t) {
         t->Input(VRect{0, 0, 100000, 100000}, 0, 2);
         // Allows pixels outside the image, so the request is refused for its size and not for its
         // position.
         t->rec().inputPadding = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(4, 4, 8);
    Output(VRect{0, 0, 4, 4}, 0, 2);   // a valid output, dropped with the error
    c.set(this);
    EXPECT_EQ(rec().advanceState(), c.expected);
    // An error leaves no buffer behind, not even for a part of the request that was valid by
    // itself.
    EXPECT_EQ(rec().inData, nullptr);
    EXPECT_EQ(rec().outData, nullptr);
    EXPECT_EQ(rec().maskData, nullptr);
  }
}

}  // namespace
