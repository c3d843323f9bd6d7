// The accessors pick the 32-bit fields when the big-document record is
// present and switched on, else the 16-bit fields, afresh at every access.
#include <array>

#include "frame_fixture.h"

namespace {

using Quad = std::array<int32, 4>;

Quad Of(const VRect& r) { return {r.top, r.left, r.bottom, r.right}; }
// Points take the same shape as rectangles, with zeros in the last two places, so one table can
// hold both kinds of getter.
Quad Of(const VPoint& p) { return {p.v, p.h, 0, 0}; }

struct GetterCase {
  const char* name;
  // Takes no host: the accessors find the record through the globals that the test installs.
  Quad (*get)();
  // Writes a distinct value into the 16-bit and the 32-bit field.
  void (*fill)(FilterRecord&, BigDocumentStruct&);
  Quad narrow;
  Quad wide;
};

// The two quads of a case differ, so reading the wrong set shows. A value such as 70000 does not
// fit in 16 bits and would come back as 4464 if it were cut, while a 16-bit -2 has to come back as
// -2 and not as 65534.
const GetterCase kGetters[] = {
    {"ImageSize", [] { return Of(GetImageSize()); },
     [](FilterRecord& r, BigDocumentStruct& b) {
       r.imageSize = Point{-2, 300};
       b.imageSize32 = VPoint{70000, 80000};
     },
     {-2, 300, 0, 0}, {70000, 80000, 0, 0}},
    {"FilterRect", [] { return Of(GetFilterRect()); },
     [](FilterRecord& r, BigDocumentStruct& b) {
       r.filterRect = Rect{1, -2, 3, 4};
       b.filterRect32 = VRect{100000, 2, 300000, 4};
     },
     {1, -2, 3, 4}, {100000, 2, 300000, 4}},
    {"InRect", [] { return Of(GetInRect()); },
     [](FilterRecord& r, BigDocumentStruct& b) {
       r.inRect = Rect{5, 6, 7, 8};
       b.inRect32 = VRect{-50, 60, 70, 80};
     },
     {5, 6, 7, 8}, {-50, 60, 70, 80}},
    {"OutRect", [] { return Of(GetOutRect()); },
     [](FilterRecord& r, BigDocumentStruct& b) {
       r.outRect = Rect{9, 10, 11, INT16_MIN};
       b.outRect32 = VRect{90, 100, 110, 120};
     },
     {9, 10, 11, INT16_MIN}, {90, 100, 110, 120}},
    {"MaskRect", [] { return Of(GetMaskRect()); },
     [](FilterRecord& r, BigDocumentStruct& b) {
       r.maskRect = Rect{13, 14, 15, 16};
       b.maskRect32 = VRect{130, 140, 150, 160};
     },
     {13, 14, 15, 16}, {130, 140, 150, 160}},
    {"FloatCoord", [] { return Of(GetFloatCoord()); },
     [](FilterRecord& r, BigDocumentStruct& b) {
       r.floatCoord = Point{17, -18};
       b.floatCoord32 = VPoint{170, -180};
     },
     {17, -18, 0, 0}, {170, -180, 0, 0}},
    {"WholeSize", [] { return Of(GetWholeSize()); },
     [](FilterRecord& r, BigDocumentStruct& b) {
       r.wholeSize = Point{19, 20};
       b.wholeSize32 = VPoint{190000, 200000};
     },
     {19, 20, 0, 0}, {190000, 200000, 0, 0}},
};

void PrintTo(const GetterCase& c, std::ostream* os) { *os << c.name; }

class Getter : public FrameTest, public ::testing::WithParamInterface<GetterCase> {};

TEST_P(Getter, ReadsTheFieldsInForceAtEachCall) {
  const GetterCase& c = GetParam();
  c.fill(host.record, host.bigDocument);
  // Points the globals at this host directly, since no call through the entry point does it here.
  host.InstallGlobals();

  EXPECT_EQ(c.get(), c.wide);
  host.bigDocument.PluginUsing32BitCoordinates = 0;
  EXPECT_EQ(c.get(), c.narrow);  // sign-extended
  // Any nonzero value counts as switched on, not just 1.
  host.bigDocument.PluginUsing32BitCoordinates = 7;
  EXPECT_EQ(c.get(), c.wide);
  // The switch was on a moment ago, so the narrow result comes from the record being gone.
  host.SetBigDocument(false);
  EXPECT_EQ(c.get(), c.narrow);
}

INSTANTIATE_TEST_SUITE_P(Accessors, Getter, ::testing::ValuesIn(kGetters),
                         [](const auto& info) { return std::string(info.param.name); });

struct SetterCase {
  const char* name;
  void (*set)(const VRect&);
  VRect (*get)();
  // The member pointers let the test look at the fields directly, so a setter and getter that were
  // wrong in the same way could not hide each other.
  Rect FilterRecord::*narrow;
  VRect BigDocumentStruct::*wide;
};

const SetterCase kSetters[] = {
    {"InRect", SetInRect, GetInRect, &FilterRecord::inRect, &BigDocumentStruct::inRect32},
    {"OutRect", SetOutRect, GetOutRect, &FilterRecord::outRect, &BigDocumentStruct::outRect32},
    {"MaskRect", SetMaskRect, GetMaskRect, &FilterRecord::maskRect,
     &BigDocumentStruct::maskRect32},
};

void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class Setter : public FrameTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(Setter, WritesOnlyTheFieldsInForce) {
  const SetterCase& c = GetParam();
  // The middle two coordinates do not fit in 16 bits, while -5 and 12 fit in both widths.
  const VRect value{-5, 40000, 70000, 12};
  const Rect untouched16{1, 1, 1, 1};
  const VRect untouched32{2, 2, 2, 2};
  host.record.*c.narrow = untouched16;
  host.bigDocument.*c.wide = untouched32;
  host.InstallGlobals();

  c.set(value);
  EXPECT_EQ(host.bigDocument.*c.wide, value);
  // A stray 16-bit write would have left -25536 here, the low half of 40000.
  EXPECT_EQ((host.record.*c.narrow).left, 1);

  // Without the big-document record each coordinate keeps its low 16 bits:
  // 40,000 reads back as -25,536 and 70,000 as 4,464.
  host.SetBigDocument(false);
  c.set(value);
  EXPECT_EQ(c.get(), (VRect{-5, -25536, 4464, 12}));
  EXPECT_EQ(host.bigDocument.*c.wide, value);
}

INSTANTIATE_TEST_SUITE_P(Accessors, Setter, ::testing::ValuesIn(kSetters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
