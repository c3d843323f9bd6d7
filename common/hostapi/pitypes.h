// Basic types, codes and constants of the host's filter plug-in interface,
// laid out as 32-bit Windows hosts use them.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint8_t uint8;

typedef int16 OSErr;
typedef int32 SPErr;
typedef int32 Fixed;          // 16.16 fixed point
typedef uint8 Boolean;        // one byte, 0 or 1
typedef int32 SPBoolean;      // a Windows BOOL
typedef uint32 OSType;        // four-character code, first character most significant
typedef char* Ptr;
typedef char** Handle;        // opaque to the plug-in
typedef unsigned char Str255[256];

// Calling conventions. Every callback and suite of the host is cdecl on
// Windows; the dialog procedures the platform calls are stdcall.
#if defined(_WIN32) && defined(__i386__)
#define PI_CDECL __cdecl
#define PI_STDCALL __stdcall
#else
#define PI_CDECL
#define PI_STDCALL
#endif

// A four-character code packed first character in the most significant byte.
constexpr uint32 FourCC(const char (&s)[5]) {
  return (uint32(uint8(s[0])) << 24) | (uint32(uint8(s[1])) << 16) |
         (uint32(uint8(s[2])) << 8) | uint32(uint8(s[3]));
}

struct Point {
  int16 v;
  int16 h;
};

struct Rect {
  int16 top;
  int16 left;
  int16 bottom;
  int16 right;
};

struct VPoint {
  int32 v;
  int32 h;
};

struct VRect {
  int32 top;
  int32 left;
  int32 bottom;
  int32 right;
};

struct RGBColor {
  uint16 red;
  uint16 green;
  uint16 blue;
};

typedef unsigned char FilterColor[4];

struct PlugInMonitor {
  Fixed gamma;
  Fixed redX, redY;
  Fixed greenX, greenY;
  Fixed blueX, blueY;
  Fixed whiteX, whiteY;
  Fixed ambient;
};

// Result codes (OSErr).
enum : int16 {
  noErr = 0,
  readErr = -19,
  paramErr = -50,
  memFullErr = -108,
  nilHandleErr = -109,
  userCanceledErr = -128,
  errMissingParameter = -1715,
  filterBadParameters = -30100,
  filterBadMode = -30101,
  errPlugInHostInsufficient = -30900,
  errPlugInPropertyUndefined = -30901,
  errReportString = -30904,
};

// Suite results (SPErr).
constexpr SPErr kSPNoError = 0;
constexpr SPErr kSPSuiteNotFoundError = 0x53214664;   // 'S!Fd'
constexpr SPErr kSPBadParameterError = 0x5061726D;    // 'Parm'
constexpr SPErr kSPUnimplementedError = 0x21494D50;   // '!IMP'
constexpr SPErr kSPOutOfMemoryError = memFullErr;

// Selectors.
enum : int16 {
  filterSelectorAbout = 0,
  filterSelectorParameters = 1,
  filterSelectorPrepare = 2,
  filterSelectorStart = 3,
  filterSelectorContinue = 4,
  filterSelectorFinish = 5,
};

// Image modes.
enum : int16 {
  plugInModeBitmap = 0,
  plugInModeGrayScale = 1,
  plugInModeIndexedColor = 2,
  plugInModeRGBColor = 3,
  plugInModeCMYKColor = 4,
  plugInModeHSLColor = 5,
  plugInModeHSBColor = 6,
  plugInModeMultichannel = 7,
  plugInModeDuotone = 8,
  plugInModeLabColor = 9,
  plugInModeGray16 = 10,
  plugInModeRGB48 = 11,
  plugInModeLab48 = 12,
  plugInModeCMYK64 = 13,
  plugInModeDeepMultichannel = 14,
  plugInModeDuotone16 = 15,
  plugInModeRGB96 = 16,
  plugInModeGray32 = 17,
};

// Padding values for inputPadding / maskPadding.
enum : int16 {
  plugInWantsEdgeReplication = -1,
  plugInDoesNotWantPadding = -2,
  plugInWantsErrorOnBoundsException = -3,
};

// Mask descriptions of PSPixelMask.
enum : int32 {
  kSimplePSMask = 0,
  kBlackMatPSMask = 1,
  kGrayMatPSMask = 2,
  kWhiteMatPSMask = 3,
  kInvertPSMask = 4,
};

// Descriptor types and units.
constexpr uint32 typeUnitFloat = 0x556E7446;  // 'UntF'
constexpr uint32 typeBoolean = 0x626F6F6C;    // 'bool'
constexpr uint32 typeFloat = 0x646F7562;      // 'doub'
constexpr uint32 typeInteger = 0x6C6F6E67;    // 'long'
constexpr uint32 unitPercent = 0x23507263;    // '#Prc'

// Record versions a host announces.
constexpr int16 kCurrentHandleProcsVersion = 1;
constexpr int16 kCurrentHandleProcsCount = 8;
constexpr int16 kCurrentBufferProcsVersion = 2;
constexpr int16 kCurrentBufferProcsCount = 5;
constexpr int16 kCurrentReadDescriptorProcsCount = 18;
constexpr int16 kCurrentWriteDescriptorProcsCount = 16;
