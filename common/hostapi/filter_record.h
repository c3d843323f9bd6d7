// The host's filter parameter block and the records and callback tables it
// points to, with the field names, order and 32-bit Windows layout that
// hosts use. The offsets are pinned below for the i686 build.
#pragma once

#include "pitypes.h"

struct SPBasicSuite;
struct PIDescriptorParameters;
struct PSPixelMap;

typedef void* BufferID;   // opaque host buffer reference

// PI_CDECL leaves stack cleanup to the caller on 32-bit Windows. A callback type declared without
// it would follow the compiler's default convention, and a mismatch with the host corrupts the
// stack.
typedef Boolean(PI_CDECL* TestAbortProc)(void);
typedef void(PI_CDECL* ProgressProc)(int32 done, int32 total);
typedef OSErr(PI_CDECL* AdvanceStateProc)(void);
// The destination is given as row, then column, the reverse of the usual x, y order. srcRect uses
// 32-bit coordinates, like the bounds of PSPixelMap.
typedef OSErr(PI_CDECL* DisplayPixelsProc)(const PSPixelMap* source, const VRect* srcRect,
                                           int32 dstRow, int32 dstCol, void* platformContext);
typedef void(PI_CDECL* HostProc)(int16 selector, intptr_t* data);
typedef void(PI_CDECL* ProcessEventProc)(void* event);
typedef OSErr(PI_CDECL* ColorServicesProc)(void* info);
typedef OSErr(PI_CDECL* GetPropertyProc)(OSType signature, OSType key, int32 index,
                                         intptr_t* simpleProperty, Handle* complexProperty);

typedef Handle(PI_CDECL* NewPIHandleProc)(int32 size);
typedef void(PI_CDECL* DisposePIHandleProc)(Handle h);
typedef int32(PI_CDECL* GetPIHandleSizeProc)(Handle h);
typedef OSErr(PI_CDECL* SetPIHandleSizeProc)(Handle h, int32 newSize);
// A Handle is opaque here, so its bytes are reached through the Ptr this returns, and unlockProc
// ends that access.
typedef Ptr(PI_CDECL* LockPIHandleProc)(Handle h, Boolean moveHigh);
typedef void(PI_CDECL* UnlockPIHandleProc)(Handle h);
typedef void(PI_CDECL* RecoverSpaceProc)(int32 size);
typedef void(PI_CDECL* DisposeRegularHandleProc)(Handle h);

// The two int16 fields fill the first four bytes and eight pointers follow, matching
// kCurrentHandleProcsCount. Both sides find the functions by position, so reordering members would
// send calls to the wrong one.
struct HandleProcs {
  int16 handleProcsVersion;
  int16 numHandleProcs;
  NewPIHandleProc newProc;
  DisposePIHandleProc disposeProc;
  GetPIHandleSizeProc getSizeProc;
  SetPIHandleSizeProc setSizeProc;
  LockPIHandleProc lockProc;
  UnlockPIHandleProc unlockProc;
  RecoverSpaceProc recoverSpaceProc;
  DisposeRegularHandleProc disposeRegularHandleProc;
};

typedef OSErr(PI_CDECL* AllocateBufferProc)(int32 size, BufferID* bufferID);
typedef Ptr(PI_CDECL* LockBufferProc)(BufferID bufferID, Boolean moveHigh);
typedef void(PI_CDECL* UnlockBufferProc)(BufferID bufferID);
typedef void(PI_CDECL* FreeBufferProc)(BufferID bufferID);
typedef int32(PI_CDECL* BufferSpaceProc)(void);
typedef OSErr(PI_CDECL* ReserveBufferSpaceProc)(int32 size);
// Yields the same BufferID type as the 32-bit call, so lockProc, unlockProc and freeProc serve
// both kinds of buffer.
typedef OSErr(PI_CDECL* AllocateBuffer64Proc)(int64 size, BufferID* bufferID);
typedef int64(PI_CDECL* BufferSpace64Proc)(void);

// numBufferProcs says how many pointers are present. With kCurrentBufferProcsCount, 5, the table
// runs from allocateProc through spaceProc, so reserveProc and the two 64-bit calls may be used
// only when the count reaches them: 6, 7 and 8.
struct BufferProcs {
  int16 bufferProcsVersion;
  int16 numBufferProcs;
  AllocateBufferProc allocateProc;
  LockBufferProc lockProc;
  UnlockBufferProc unlockProc;
  FreeBufferProc freeProc;
  BufferSpaceProc spaceProc;
  ReserveBufferSpaceProc reserveProc;
  AllocateBuffer64Proc allocateProc64;
  BufferSpace64Proc spaceProc64;
};

// DoAbout casts hwnd back to an HWND, so it has to be as wide as a pointer; a null PlatformData
// pointer is taken there as no owner.
struct PlatformData {
  intptr_t hwnd;   // owner window for dialogs
};

// Repeats the size, rectangle and position fields of FilterRecord with 32-bit coordinates, since a
// Point or Rect there stops at 32767. It is reached through bigDocumentData, which needs a null
// check first because an older host may not supply it.
struct BigDocumentStruct {
  int32 PluginUsing32BitCoordinates;
  VPoint imageSize32;
  VRect filterRect32;
  VRect inRect32;
  VRect outRect32;
  VRect maskRect32;
  VPoint floatCoord32;
  VPoint wholeSize32;
};

// The parameter block for filterSelectorAbout, passed through the same void pointer that carries a
// FilterRecord for the other selectors. The selector must therefore be tested before the cast:
// sSPBasic is at offset 4 here but at 372 there.
struct AboutRecord {
  PlatformData* platformData;
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  char reserved[244];
};

#if defined(_WIN32)
#pragma pack(push, 4)
#endif
// The host and the plug-in share this block in memory, so no member may be moved, resized or
// removed. On Windows the packing caps alignment at 4, for the int64 members and for the record as
// a whole. Padding still occurs within that limit, for example two bytes between foreground, which
// ends at 42, and maxSpace at 44.
struct FilterRecord {
  int32 serialNumber;
  TestAbortProc abortProc;
  ProgressProc progressProc;
  Handle parameters;
  Point imageSize;
  int16 planes;
  Rect filterRect;
  RGBColor background;
  RGBColor foreground;
  int32 maxSpace;
  int32 bufferSpace;
  // A request and its answer: the plug-in sets inRect and the plane range, and after advanceState
  // or its return to the host, inData and inRowBytes describe the pixels supplied. The out fields
  // work the same way.
  Rect inRect;
  // Both plane bounds are inclusive, so 0 and 2 ask for three planes.
  int16 inLoPlane;
  int16 inHiPlane;
  Rect outRect;
  int16 outLoPlane;
  int16 outHiPlane;
  void* inData;
  // Distance in bytes from one row to the next. It may exceed the bytes of pixels in a row, so
  // step by it and not by the rectangle's width.
  int32 inRowBytes;
  void* outData;
  int32 outRowBytes;
  Boolean isFloating;
  Boolean haveMask;
  Boolean autoMask;
  Rect maskRect;
  void* maskData;
  int32 maskRowBytes;
  FilterColor backColor;
  FilterColor foreColor;
  OSType hostSig;
  HostProc hostProc;
  int16 imageMode;
  // In 16.16 form, 72 pixels per inch is stored as 72 x 65536 = 4718592.
  Fixed imageHRes;
  Fixed imageVRes;
  Point floatCoord;
  Point wholeSize;
  // Held by value: its ten Fixed members take 40 bytes, so a change to PlugInMonitor would shift
  // everything from platformData onward.
  PlugInMonitor monitor;
  PlatformData* platformData;
  BufferProcs* bufferProcs;
  void* resourceProcs;
  ProcessEventProc processEvent;
  DisplayPixelsProc displayPixels;
  HandleProcs* handleProcs;
  // 3.0
  Boolean supportsDummyChannels;
  Boolean supportsAlternateLayouts;
  int16 wantLayout;
  int16 filterCase;
  int16 dummyPlaneValue;
  void* premiereHook;
  AdvanceStateProc advanceState;
  Boolean supportsAbsolute;
  Boolean wantsAbsolute;
  GetPropertyProc getPropertyObsolete;
  Boolean cannotUndo;
  Boolean supportsPadding;
  // Signed because the negative codes plugInWantsEdgeReplication, plugInDoesNotWantPadding and
  // plugInWantsErrorOnBoundsException share the field with ordinary padding values.
  int16 inputPadding;
  int16 outputPadding;
  int16 maskPadding;
  char samplingSupport;
  char reservedByte;
  Fixed inputRate;
  Fixed maskRate;
  ColorServicesProc colorServices;
  int16 inLayerPlanes;
  int16 inTransparencyMask;
  int16 inLayerMasks;
  int16 inInvertedLayerMasks;
  int16 inNonLayerPlanes;
  int16 outLayerPlanes;
  int16 outTransparencyMask;
  int16 outLayerMasks;
  int16 outInvertedLayerMasks;
  int16 outNonLayerPlanes;
  int16 absLayerPlanes;
  int16 absTransparencyMask;
  int16 absLayerMasks;
  int16 absInvertedLayerMasks;
  int16 absNonLayerPlanes;
  int16 inPreDummyPlanes;
  int16 inPostDummyPlanes;
  int16 outPreDummyPlanes;
  int16 outPostDummyPlanes;
  // With these strides a sample lies at inData + row x inRowBytes + column x inColumnBytes + plane
  // x inPlaneBytes, counted from inRect's corner and inLoPlane. For interleaved 8-bit RGB with
  // 300-byte rows, row 2, column 5, plane 1 is at 600 + 15 + 1 = 616.
  int32 inColumnBytes;
  int32 inPlaneBytes;
  int32 outColumnBytes;
  int32 outPlaneBytes;
  // 3.0.4
  void* imageServicesProcs;
  void* propertyProcs;
  int16 inTileHeight;
  int16 inTileWidth;
  Point inTileOrigin;
  int16 absTileHeight;
  int16 absTileWidth;
  Point absTileOrigin;
  int16 outTileHeight;
  int16 outTileWidth;
  Point outTileOrigin;
  int16 maskTileHeight;
  int16 maskTileWidth;
  Point maskTileOrigin;
  // 4.0
  PIDescriptorParameters* descriptorParameters;
  // A Str255 holds its length in the first byte and then up to 255 characters. The text goes with
  // the errReportString result.
  Str255* errorString;
  void* channelPortProcs;
  void* documentInfo;
  // 5.0
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  int32 depth;
  // 6.0
  Handle iCCprofileData;
  int32 iCCprofileSize;
  int32 canUseICCProfiles;
  // 7.0
  int32 hasImageScrap;
  // 8.0
  BigDocumentStruct* bigDocumentData;
  // 10.0
  PIDescriptorParameters* input3DScene;
  PIDescriptorParameters* output3DScene;
  Boolean createNewLayer;
  // 13.0
  Handle iCCWorkingProfileData;
  int32 iCCWorkingProfileSize;
  // 18.0
  int64 bufferSpace64;
  int64 maxSpace64;
  Boolean allowOverrangeColors;
  // Ends at 441 + 45 = 486, and two bytes of tail padding bring the record to 488.
  char reserved[45];
};
#if defined(_WIN32)
#pragma pack(pop)
#endif

// The plug-in's entry point as the host calls it.
typedef void(PI_CDECL* PluginMainProc)(int16 selector, void* pluginParamBlock,
                                       intptr_t* pluginData, int16* result);

#if defined(__i386__) || defined(_M_IX86)
// Turns a layout slip into a compile error that names the record, member and expected offset. The
// checks are built for 32-bit x86 only, since 8-byte pointers would move the members that follow
// them.
#define PI_CHECK_OFFSET(rec, field, off) \
  static_assert(offsetof(rec, field) == (off), #rec "." #field " must be at " #off)
PI_CHECK_OFFSET(FilterRecord, serialNumber, 0);
PI_CHECK_OFFSET(FilterRecord, abortProc, 4);
PI_CHECK_OFFSET(FilterRecord, progressProc, 8);
PI_CHECK_OFFSET(FilterRecord, parameters, 12);
PI_CHECK_OFFSET(FilterRecord, imageSize, 16);
PI_CHECK_OFFSET(FilterRecord, planes, 20);
PI_CHECK_OFFSET(FilterRecord, filterRect, 22);
PI_CHECK_OFFSET(FilterRecord, background, 30);
PI_CHECK_OFFSET(FilterRecord, foreground, 36);
PI_CHECK_OFFSET(FilterRecord, maxSpace, 44);
PI_CHECK_OFFSET(FilterRecord, bufferSpace, 48);
PI_CHECK_OFFSET(FilterRecord, inRect, 52);
PI_CHECK_OFFSET(FilterRecord, inLoPlane, 60);
PI_CHECK_OFFSET(FilterRecord, inHiPlane, 62);
PI_CHECK_OFFSET(FilterRecord, outRect, 64);
PI_CHECK_OFFSET(FilterRecord, outLoPlane, 72);
PI_CHECK_OFFSET(FilterRecord, outHiPlane, 74);
PI_CHECK_OFFSET(FilterRecord, inData, 76);
PI_CHECK_OFFSET(FilterRecord, inRowBytes, 80);
PI_CHECK_OFFSET(FilterRecord, outData, 84);
PI_CHECK_OFFSET(FilterRecord, outRowBytes, 88);
PI_CHECK_OFFSET(FilterRecord, isFloating, 92);
PI_CHECK_OFFSET(FilterRecord, haveMask, 93);
PI_CHECK_OFFSET(FilterRecord, autoMask, 94);
PI_CHECK_OFFSET(FilterRecord, maskRect, 96);
PI_CHECK_OFFSET(FilterRecord, maskData, 104);
PI_CHECK_OFFSET(FilterRecord, maskRowBytes, 108);
PI_CHECK_OFFSET(FilterRecord, backColor, 112);
PI_CHECK_OFFSET(FilterRecord, foreColor, 116);
PI_CHECK_OFFSET(FilterRecord, hostSig, 120);
PI_CHECK_OFFSET(FilterRecord, hostProc, 124);
PI_CHECK_OFFSET(FilterRecord, imageMode, 128);
PI_CHECK_OFFSET(FilterRecord, imageHRes, 132);
PI_CHECK_OFFSET(FilterRecord, imageVRes, 136);
PI_CHECK_OFFSET(FilterRecord, floatCoord, 140);
PI_CHECK_OFFSET(FilterRecord, wholeSize, 144);
PI_CHECK_OFFSET(FilterRecord, monitor, 148);
PI_CHECK_OFFSET(FilterRecord, platformData, 188);
PI_CHECK_OFFSET(FilterRecord, bufferProcs, 192);
PI_CHECK_OFFSET(FilterRecord, resourceProcs, 196);
PI_CHECK_OFFSET(FilterRecord, processEvent, 200);
PI_CHECK_OFFSET(FilterRecord, displayPixels, 204);
PI_CHECK_OFFSET(FilterRecord, handleProcs, 208);
PI_CHECK_OFFSET(FilterRecord, supportsDummyChannels, 212);
PI_CHECK_OFFSET(FilterRecord, supportsAlternateLayouts, 213);
PI_CHECK_OFFSET(FilterRecord, wantLayout, 214);
PI_CHECK_OFFSET(FilterRecord, filterCase, 216);
PI_CHECK_OFFSET(FilterRecord, dummyPlaneValue, 218);
PI_CHECK_OFFSET(FilterRecord, premiereHook, 220);
PI_CHECK_OFFSET(FilterRecord, advanceState, 224);
PI_CHECK_OFFSET(FilterRecord, supportsAbsolute, 228);
PI_CHECK_OFFSET(FilterRecord, wantsAbsolute, 229);
PI_CHECK_OFFSET(FilterRecord, getPropertyObsolete, 232);
PI_CHECK_OFFSET(FilterRecord, cannotUndo, 236);
PI_CHECK_OFFSET(FilterRecord, supportsPadding, 237);
PI_CHECK_OFFSET(FilterRecord, inputPadding, 238);
PI_CHECK_OFFSET(FilterRecord, outputPadding, 240);
PI_CHECK_OFFSET(FilterRecord, maskPadding, 242);
PI_CHECK_OFFSET(FilterRecord, samplingSupport, 244);
PI_CHECK_OFFSET(FilterRecord, reservedByte, 245);
PI_CHECK_OFFSET(FilterRecord, inputRate, 248);
PI_CHECK_OFFSET(FilterRecord, maskRate, 252);
PI_CHECK_OFFSET(FilterRecord, colorServices, 256);
PI_CHECK_OFFSET(FilterRecord, inLayerPlanes, 260);
PI_CHECK_OFFSET(FilterRecord, inTransparencyMask, 262);
PI_CHECK_OFFSET(FilterRecord, inLayerMasks, 264);
PI_CHECK_OFFSET(FilterRecord, inInvertedLayerMasks, 266);
PI_CHECK_OFFSET(FilterRecord, inNonLayerPlanes, 268);
PI_CHECK_OFFSET(FilterRecord, outLayerPlanes, 270);
// Also covers the three int16 members after outLayerPlanes: 270 + 4 x 2 = 278 holds only while
// their total size is unchanged.
PI_CHECK_OFFSET(FilterRecord, outNonLayerPlanes, 278);
PI_CHECK_OFFSET(FilterRecord, absNonLayerPlanes, 288);
PI_CHECK_OFFSET(FilterRecord, inPreDummyPlanes, 290);
PI_CHECK_OFFSET(FilterRecord, outPostDummyPlanes, 296);
// outPostDummyPlanes ends at 298, so two padding bytes precede this int32.
PI_CHECK_OFFSET(FilterRecord, inColumnBytes, 300);
PI_CHECK_OFFSET(FilterRecord, inPlaneBytes, 304);
PI_CHECK_OFFSET(FilterRecord, outColumnBytes, 308);
PI_CHECK_OFFSET(FilterRecord, outPlaneBytes, 312);
PI_CHECK_OFFSET(FilterRecord, imageServicesProcs, 316);
PI_CHECK_OFFSET(FilterRecord, propertyProcs, 320);
PI_CHECK_OFFSET(FilterRecord, inTileHeight, 324);
PI_CHECK_OFFSET(FilterRecord, inTileWidth, 326);
PI_CHECK_OFFSET(FilterRecord, inTileOrigin, 328);
PI_CHECK_OFFSET(FilterRecord, absTileHeight, 332);
PI_CHECK_OFFSET(FilterRecord, absTileWidth, 334);
PI_CHECK_OFFSET(FilterRecord, absTileOrigin, 336);
PI_CHECK_OFFSET(FilterRecord, outTileHeight, 340);
PI_CHECK_OFFSET(FilterRecord, outTileWidth, 342);
PI_CHECK_OFFSET(FilterRecord, outTileOrigin, 344);
PI_CHECK_OFFSET(FilterRecord, maskTileHeight, 348);
PI_CHECK_OFFSET(FilterRecord, maskTileWidth, 350);
PI_CHECK_OFFSET(FilterRecord, maskTileOrigin, 352);
PI_CHECK_OFFSET(FilterRecord, descriptorParameters, 356);
PI_CHECK_OFFSET(FilterRecord, errorString, 360);
PI_CHECK_OFFSET(FilterRecord, channelPortProcs, 364);
PI_CHECK_OFFSET(FilterRecord, documentInfo, 368);
PI_CHECK_OFFSET(FilterRecord, sSPBasic, 372);
PI_CHECK_OFFSET(FilterRecord, plugInRef, 376);
PI_CHECK_OFFSET(FilterRecord, depth, 380);
PI_CHECK_OFFSET(FilterRecord, iCCprofileData, 384);
PI_CHECK_OFFSET(FilterRecord, iCCprofileSize, 388);
PI_CHECK_OFFSET(FilterRecord, canUseICCProfiles, 392);
PI_CHECK_OFFSET(FilterRecord, hasImageScrap, 396);
PI_CHECK_OFFSET(FilterRecord, bigDocumentData, 400);
PI_CHECK_OFFSET(FilterRecord, input3DScene, 404);
PI_CHECK_OFFSET(FilterRecord, output3DScene, 408);
PI_CHECK_OFFSET(FilterRecord, createNewLayer, 412);
PI_CHECK_OFFSET(FilterRecord, iCCWorkingProfileData, 416);
PI_CHECK_OFFSET(FilterRecord, iCCWorkingProfileSize, 420);
PI_CHECK_OFFSET(FilterRecord, bufferSpace64, 424);
PI_CHECK_OFFSET(FilterRecord, maxSpace64, 432);
PI_CHECK_OFFSET(FilterRecord, allowOverrangeColors, 440);
PI_CHECK_OFFSET(FilterRecord, reserved, 441);
static_assert(sizeof(FilterRecord) == 488, "FilterRecord is 488 bytes");

// Four bytes for the leading int32, then 8 for each VPoint and 16 for each VRect, with no padding:
// 4 + 3 x 8 + 4 x 16 = 92.
PI_CHECK_OFFSET(BigDocumentStruct, imageSize32, 4);
PI_CHECK_OFFSET(BigDocumentStruct, filterRect32, 12);
PI_CHECK_OFFSET(BigDocumentStruct, inRect32, 28);
PI_CHECK_OFFSET(BigDocumentStruct, outRect32, 44);
PI_CHECK_OFFSET(BigDocumentStruct, maskRect32, 60);
PI_CHECK_OFFSET(BigDocumentStruct, floatCoord32, 76);
PI_CHECK_OFFSET(BigDocumentStruct, wholeSize32, 84);
static_assert(sizeof(BigDocumentStruct) == 92, "BigDocumentStruct is 92 bytes");

PI_CHECK_OFFSET(AboutRecord, platformData, 0);
PI_CHECK_OFFSET(AboutRecord, sSPBasic, 4);
PI_CHECK_OFFSET(AboutRecord, plugInRef, 8);
static_assert(sizeof(AboutRecord) == 256, "AboutRecord is 256 bytes");

PI_CHECK_OFFSET(HandleProcs, newProc, 4);
PI_CHECK_OFFSET(HandleProcs, disposeProc, 8);
PI_CHECK_OFFSET(HandleProcs, getSizeProc, 12);
PI_CHECK_OFFSET(HandleProcs, setSizeProc, 16);
PI_CHECK_OFFSET(HandleProcs, lockProc, 20);
PI_CHECK_OFFSET(HandleProcs, unlockProc, 24);
PI_CHECK_OFFSET(HandleProcs, recoverSpaceProc, 28);
PI_CHECK_OFFSET(HandleProcs, disposeRegularHandleProc, 32);
static_assert(sizeof(HandleProcs) == 36, "HandleProcs is 36 bytes");

// Two int16 fields come first, then 4-byte pointers, so the table's nth pointer, counted from 1,
// is at 4n.
PI_CHECK_OFFSET(BufferProcs, allocateProc, 4);
PI_CHECK_OFFSET(BufferProcs, lockProc, 8);
PI_CHECK_OFFSET(BufferProcs, unlockProc, 12);
PI_CHECK_OFFSET(BufferProcs, freeProc, 16);
PI_CHECK_OFFSET(BufferProcs, spaceProc, 20);
PI_CHECK_OFFSET(BufferProcs, reserveProc, 24);
PI_CHECK_OFFSET(BufferProcs, allocateProc64, 28);
PI_CHECK_OFFSET(BufferProcs, spaceProc64, 32);
static_assert(sizeof(PlatformData) == 4, "PlatformData is one window handle");
#endif
