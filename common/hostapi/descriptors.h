// Scripting descriptors, the action descriptor suite and the descriptor
// registry suite of the host.
#pragma once

#include "pitypes.h"

// These four are the same integer type, so the compiler will not notice a key and a unit passed in
// the wrong order.
typedef uint32 DescriptorKeyID;
typedef uint32 DescriptorTypeID;
typedef uint32 DescriptorUnitID;
typedef uint32 DescriptorEnumID;
// An ordinary host handle, which is why the script code disposes of it through handleProcs. The
// three types below are distinct opaque pointers and cannot be mixed up with one another.
typedef Handle PIDescriptorHandle;
typedef struct PIOpaqueReadDescriptor* PIReadDescriptor;
typedef struct PIOpaqueWriteDescriptor* PIWriteDescriptor;
typedef struct ASOpaqueActionDescriptor* PIActionDescriptor;

// Read procs of the scripting parameters (entries used by the plug-in are
// typed; the rest keep their slot).
struct ReadDescriptorProcs {
  // The two 16-bit fields fill the first 4 bytes, so with 4-byte pointers the first proc lies at
  // offset 4 and the sixth, getUnitFloatProc, at 4 + 5 * 4 = 24.
  int16 readDescriptorProcsVersion;
  int16 numReadDescriptorProcs;
  // The second argument is the list of expected keys, ended by a 0 element.
  PIReadDescriptor(PI_CDECL* openReadDescriptorProc)(PIDescriptorHandle, DescriptorKeyID*);
  OSErr(PI_CDECL* closeReadDescriptorProc)(PIReadDescriptor);
  // Returns false when there is no further key, which ends the read loop. After true, the value is
  // fetched with the proc that suits the key.
  Boolean(PI_CDECL* getKeyProc)(PIReadDescriptor, DescriptorKeyID* key, DescriptorTypeID* type,
                                int32* flags);
  OSErr(PI_CDECL* getIntegerProc)(PIReadDescriptor, int32*);
  OSErr(PI_CDECL* getFloatProc)(PIReadDescriptor, double*);
  OSErr(PI_CDECL* getUnitFloatProc)(PIReadDescriptor, DescriptorUnitID* unit, double* value);
  OSErr(PI_CDECL* getBooleanProc)(PIReadDescriptor, Boolean*);
  // Untyped entries up to the end: 7 typed and 11 untyped procs give 4 + 18 * 4 = 76 bytes.
  void* getTextProc;
  void* getAliasProc;
  void* getEnumeratedProc;
  void* getClassProc;
  void* getSimpleReferenceProc;
  void* getObjectProc;
  void* getCountProc;
  void* getStringProc;
  void* getPinnedIntegerProc;
  void* getPinnedFloatProc;
  void* getPinnedUnitFloatProc;
};

// Has the same 4-byte head as the read table, then 16 procs: 4 + 16 * 4 = 68 bytes.
struct WriteDescriptorProcs {
  int16 writeDescriptorProcsVersion;
  int16 numWriteDescriptorProcs;
  PIWriteDescriptor(PI_CDECL* openWriteDescriptorProc)(void);
  // Ends the writing and hands the finished descriptor back through the second argument; the
  // script code then stores it in the parameter record.
  OSErr(PI_CDECL* closeWriteDescriptorProc)(PIWriteDescriptor, PIDescriptorHandle*);
  OSErr(PI_CDECL* putIntegerProc)(PIWriteDescriptor, DescriptorKeyID, int32);
  OSErr(PI_CDECL* putFloatProc)(PIWriteDescriptor, DescriptorKeyID, const double*);
  // Takes the value by pointer, unlike PutUnitFloat of the action descriptor suite, which takes
  // the double itself.
  OSErr(PI_CDECL* putUnitFloatProc)(PIWriteDescriptor, DescriptorKeyID, DescriptorUnitID,
                                    const double*);
  OSErr(PI_CDECL* putBooleanProc)(PIWriteDescriptor, DescriptorKeyID, Boolean);
  void* putTextProc;
  void* putAliasProc;
  void* putEnumeratedProc;
  void* putClassProc;
  void* putSimpleReferenceProc;
  void* putObjectProc;
  void* putCountProc;
  void* putStringProc;
  void* putScopedClassProc;
  void* putScopedObjectProc;
};

// Values of playInfo. The script read asks for the dialog only on plugInDialogDisplay, so 0 and 2
// both give false.
enum : int16 {
  plugInDialogDontDisplay = 0,
  plugInDialogDisplay = 1,
  plugInDialogSilent = 2,
};
// Values of recordInfo, a numbering of its own: 1 means required here but display in the enum
// above.
enum : int16 {
  plugInDialogOptional = 0,
  plugInDialogRequired = 1,
  plugInDialogNone = 2,
};

// The three 16-bit fields take 6 bytes and 2 bytes of padding follow, so on 32-bit x86 the handle
// lies at 8 and the whole is 8 + 3 * 4 = 20 bytes. Either proc table may be null; the script code
// tests the one it needs.
struct PIDescriptorParameters {
  int16 descriptorParametersVersion;
  int16 playInfo;
  int16 recordInfo;
  PIDescriptorHandle descriptor;
  WriteDescriptorProcs* writeDescriptorProcs;
  ReadDescriptorProcs* readDescriptorProcs;
};

// Each name goes with its version in both AcquireSuite and ReleaseSuite, and the version has to
// fit the table declared below, since the acquired pointer is simply cast to that type.
#define kPSActionDescriptorSuite "df135115-c769-11d0-8079-00c04fd7ec47"
#define kPSActionDescriptorSuiteVersion 2
#define kPSDescriptorRegistrySuite "61e608b0-40fd-11d1-8da3-00c04fd5f7ee"
#define kPSDescriptorRegistrySuiteVersion 1

// The action descriptor suite, version 2. Entries the plug-in calls are
// typed; the others keep their slot in the table.
struct PSActionDescriptorProcs {
  // The caller owns the descriptor it gets and gives it back with Free; in the registry code the
  // RegistryCall destructor does so on every path.
  OSErr(PI_CDECL* Make)(PIActionDescriptor* descriptor);                      // 0
  OSErr(PI_CDECL* Free)(PIActionDescriptor descriptor);                       // 1
  void* GetType;                                                               // 2
  void* GetKey;                                                                // 3
  void* HasKey;                                                                // 4
  void* GetCount;                                                              // 5
  void* IsEqual;                                                               // 6
  void* Erase;                                                                 // 7
  void* Clear;                                                                 // 8
  void* PutInteger;                                                            // 9
  void* PutFloat;                                                              // 10
  // The numbers on the right count from 0, so with 4-byte pointers the offset is slot * 4: 44 for
  // this entry.
  OSErr(PI_CDECL* PutUnitFloat)(PIActionDescriptor, DescriptorKeyID, DescriptorUnitID,
                                double);                                       // 11
  void* PutString;                                                             // 12
  OSErr(PI_CDECL* PutBoolean)(PIActionDescriptor, DescriptorKeyID, Boolean);  // 13
  void* PutList;                                                               // 14
  void* PutObject;                                                             // 15
  void* PutGlobalObject;                                                       // 16
  void* PutEnumerated;                                                         // 17
  void* PutReference;                                                          // 18
  void* PutClass;                                                              // 19
  void* PutGlobalClass;                                                        // 20
  void* PutAlias;                                                              // 21
  void* GetInteger;                                                            // 22
  void* GetFloat;                                                              // 23
  // The unit comes back separately from the value and is not converted here; slot 24 gives offset
  // 96.
  OSErr(PI_CDECL* GetUnitFloat)(PIActionDescriptor, DescriptorKeyID, DescriptorUnitID*,
                                double*);                                      // 24
  void* GetStringLength;                                                       // 25
  void* GetString;                                                             // 26
  // Slot 27, offset 108.
  OSErr(PI_CDECL* GetBoolean)(PIActionDescriptor, DescriptorKeyID, Boolean*);  // 27
  // Fills the table to its full length: 28 + 18 = 46 entries.
  void* later[18];                                                             // 28..45
};

// The key is the plug-in's own string. Get can report success and still leave the descriptor null
// when nothing is recorded, so callers must test both. A descriptor it does hand out is freed by
// the caller through the action descriptor suite.
struct PSDescriptorRegistryProcs {
  OSErr(PI_CDECL* Register)(const char* key, PIActionDescriptor descriptor, Boolean isPersistent);
  OSErr(PI_CDECL* Erase)(const char* key);
  OSErr(PI_CDECL* Get)(const char* key, PIActionDescriptor* descriptor);
};

#if defined(__i386__) || defined(_M_IX86)
// The offsets hold for 4-byte pointers only, hence the condition. They guard the slots the plug-in
// calls: an entry added or dropped before one of them stops the build, where otherwise a call
// would reach the wrong host function.
static_assert(sizeof(PIDescriptorParameters) == 20, "PIDescriptorParameters is 20 bytes");
static_assert(offsetof(PIDescriptorParameters, descriptor) == 8, "descriptor at 8");
static_assert(offsetof(ReadDescriptorProcs, getUnitFloatProc) == 24, "getUnitFloatProc at 24");
static_assert(offsetof(ReadDescriptorProcs, getBooleanProc) == 28, "getBooleanProc at 28");
static_assert(sizeof(ReadDescriptorProcs) == 76, "ReadDescriptorProcs is 76 bytes");
static_assert(offsetof(WriteDescriptorProcs, putUnitFloatProc) == 20, "putUnitFloatProc at 20");
static_assert(offsetof(WriteDescriptorProcs, putBooleanProc) == 24, "putBooleanProc at 24");
static_assert(sizeof(WriteDescriptorProcs) == 68, "WriteDescriptorProcs is 68 bytes");
static_assert(offsetof(PSActionDescriptorProcs, PutUnitFloat) == 44, "PutUnitFloat at 44");
static_assert(offsetof(PSActionDescriptorProcs, PutBoolean) == 52, "PutBoolean at 52");
static_assert(offsetof(PSActionDescriptorProcs, GetUnitFloat) == 96, "GetUnitFloat at 96");
static_assert(offsetof(PSActionDescriptorProcs, GetBoolean) == 108, "GetBoolean at 108");
static_assert(sizeof(PSActionDescriptorProcs) == 46 * 4, "46 entries");
static_assert(offsetof(PSDescriptorRegistryProcs, Get) == 8, "Get at 8");
#endif
