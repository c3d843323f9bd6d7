// The settings exchanged with the host's scripting parameters, against a
// small fake of the host's read and write descriptor procs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frame.h"

namespace {

// One shape for both item kinds: a unit float uses unit and number, a boolean uses flag, and the
// unused members are zero.
struct ScriptItem {
  DescriptorKeyID key;
  DescriptorTypeID type;
  DescriptorUnitID unit;
  double number;
  Boolean flag;
};

// The fake host: a descriptor handle is a vector of items.
struct FakeScriptHost {
  // Addresses for comparison only. The vectors behind them are already deleted, so they must not
  // be dereferenced.
  std::vector<std::vector<ScriptItem>*> disposed;
  std::vector<DescriptorKeyID> expectedKeys;
  std::vector<ScriptItem> writing;
  // Moved on by the value getters, not by GetKey, so a reader that gets a key without taking its
  // value sees the same item again.
  std::size_t readPosition = 0;
  std::vector<ScriptItem>* reading = nullptr;
  int closes = 0;
  bool writerAvailable = true;
};
// The procs are plain functions without a context argument of their own, so they reach the current
// test's host through this pointer. SetUp sets it before any proc can run.
FakeScriptHost* gHost = nullptr;

// The handle is the vector's address in disguise. Only the fake may look inside, and a handle must
// be turned back with AsItems before it is deleted.
Handle AsHandle(std::vector<ScriptItem>* items) { return reinterpret_cast<Handle>(items); }
std::vector<ScriptItem>* AsItems(Handle h) { return reinterpret_cast<std::vector<ScriptItem>*>(h); }

PIReadDescriptor PI_CDECL OpenRead(PIDescriptorHandle h, DescriptorKeyID* keys) {
  // The key list ends with a zero key. It is kept so that a test can check which keys the reader
  // announced.
  for (; *keys != 0; ++keys) gHost->expectedKeys.push_back(*keys);
  gHost->reading = AsItems(h);
  gHost->readPosition = 0;
  // Just a token that isn't null; the other read procs ignore it and use gHost.
  return reinterpret_cast<PIReadDescriptor>(gHost);
}
OSErr PI_CDECL CloseRead(PIReadDescriptor) {
  ++gHost->closes;
  return noErr;
}
Boolean PI_CDECL GetKey(PIReadDescriptor, DescriptorKeyID* key, DescriptorTypeID* type, int32*) {
  // False is the end of the list, which is how a reader's loop over the keys stops.
  if (gHost->readPosition >= gHost->reading->size()) return false;
  *key = (*gHost->reading)[gHost->readPosition].key;
  *type = (*gHost->reading)[gHost->readPosition].type;
  return true;
}
OSErr PI_CDECL GetUnitFloat(PIReadDescriptor, DescriptorUnitID* unit, double* value) {
  // The step forward happens here, and the reference stays valid because it refers to the element,
  // not to the position.
  const ScriptItem& item = (*gHost->reading)[gHost->readPosition++];
  *unit = item.unit;
  *value = item.number;
  return noErr;
}
OSErr PI_CDECL GetBoolean(PIReadDescriptor, Boolean* value) {
  *value = (*gHost->reading)[gHost->readPosition++].flag;
  return noErr;
}
PIWriteDescriptor PI_CDECL OpenWrite() {
  // Cleared even when no writer is handed out, so items from an earlier write can't slip into the
  // next descriptor.
  gHost->writing.clear();
  return gHost->writerAvailable ? reinterpret_cast<PIWriteDescriptor>(gHost) : nullptr;
}
// Hands out a new vector on each close. It then belongs to whoever holds the handle and ends in
// Dispose or in TearDown.
OSErr PI_CDECL CloseWrite(PIWriteDescriptor, PIDescriptorHandle* h) {
  *h = AsHandle(new std::vector<ScriptItem>(gHost->writing));
  return noErr;
}
OSErr PI_CDECL PutUnitFloat(PIWriteDescriptor, DescriptorKeyID key, DescriptorUnitID unit,
                            const double* value) {
  gHost->writing.push_back(ScriptItem{key, typeUnitFloat, unit, *value, 0});
  return noErr;
}
OSErr PI_CDECL PutBoolean(PIWriteDescriptor, DescriptorKeyID key, Boolean value) {
  gHost->writing.push_back(ScriptItem{key, typeBoolean, 0, 0.0, value});
  return noErr;
}
void PI_CDECL Dispose(Handle h) {
  gHost->disposed.push_back(AsItems(h));
  delete AsItems(h);
}

// The order in which the floats must be written and announced.
const DescriptorKeyID kFloatKeys[] = {FourCC("lumi"), FourCC("satu"), FourCC("adap"),
                                      FourCC("cont"), FourCC("high"), FourCC("shad"),
                                      FourCC("mids"), FourCC("radi"), FourCC("strg")};

class ScriptParametersTest : public ::testing::Test {
 protected:
  // Only the procs the tests expect to be used are filled in. The others stay null, so a call to
  // one of them would crash the test rather than pass unnoticed.
  void SetUp() override {
    gHost = &host_;
    readProcs_.openReadDescriptorProc = OpenRead;
    readProcs_.closeReadDescriptorProc = CloseRead;
    readProcs_.getKeyProc = GetKey;
    readProcs_.getUnitFloatProc = GetUnitFloat;
    readProcs_.getBooleanProc = GetBoolean;
    writeProcs_.openWriteDescriptorProc = OpenWrite;
    writeProcs_.closeWriteDescriptorProc = CloseWrite;
    writeProcs_.putUnitFloatProc = PutUnitFloat;
    writeProcs_.putBooleanProc = PutBoolean;
    handles_.disposeProc = Dispose;
    script_.readDescriptorProcs = &readProcs_;
    script_.writeDescriptorProcs = &writeProcs_;
    record_.descriptorParameters = &script_;
    record_.handleProcs = &handles_;
    gFilterRecord = &record_;
    // The nine floats in order, then gamma 1.7 and the flag. The flag is set, so a write yields
    // ten items.
    params_ = {0.11f, 0.22f, 0.33f, 0.44f, 0.55f, -0.66f, 0.77f, -0.88f, 0.99f, 1.7f, 1, {}};
    gParameters = &params_;
  }
  void TearDown() override {
    // Frees a descriptor the test left behind. After a read the handle is null, and deleting null
    // does nothing.
    delete AsItems(script_.descriptor);
    gFilterRecord = nullptr;
    gParameters = nullptr;
    gHost = nullptr;
  }

  FakeScriptHost host_;
  ReadDescriptorProcs readProcs_ = {};
  WriteDescriptorProcs writeProcs_ = {};
  HandleProcs handles_ = {};
  PIDescriptorParameters script_ = {};
  FilterRecord record_ = {};
  ParameterRecord params_ = {};
};

// One full round: the write replaces and disposes the old descriptor, and the read takes the new
// one, disposes it and clears the handle.
TEST_F(ScriptParametersTest, WriteThenReadCarriesTheSettingsButNotGamma) {
  auto* previous = new std::vector<ScriptItem>();
  script_.descriptor = AsHandle(previous);
  script_.recordInfo = plugInDialogRequired;
  const ParameterRecord written = params_;

  EXPECT_EQ(WriteScriptParameters(), noErr);
  ASSERT_EQ(host_.disposed.size(), 1u);
  EXPECT_EQ(host_.disposed[0], previous);
  EXPECT_EQ(script_.recordInfo, plugInDialogOptional);
  // A reference into the descriptor, good only until the read below disposes it.
  const std::vector<ScriptItem>& items = *AsItems(script_.descriptor);
  ASSERT_EQ(items.size(), 10u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(items[i].key, kFloatKeys[i]);
    EXPECT_EQ(items[i].unit, unitPercent);
  }
  EXPECT_EQ(items[9].key, FourCC("ignS"));

  params_ = {};
  params_.gamma = 0.5f;
  // Neither 0 nor 1, so the check for 1 shows that the read really set it.
  Boolean display = 7;
  script_.playInfo = plugInDialogDisplay;
  // Saved because the read sets script_.descriptor to null, and the disposed handle has to be
  // compared with something.
  Handle readHandle = script_.descriptor;
  EXPECT_EQ(ReadScriptParameters(&display), noErr);
  EXPECT_EQ(std::vector<DescriptorKeyID>(std::begin(kFloatKeys), std::end(kFloatKeys)),
            host_.expectedKeys)
      << "the nine float keys are expected, 'ignS' is not";
  EXPECT_EQ(host_.closes, 1);
  EXPECT_EQ(host_.disposed.back(), AsItems(readHandle));
  EXPECT_EQ(script_.descriptor, nullptr);
  EXPECT_EQ(display, 1);
  ParameterRecord want = written;
  // The value set before the read, not the 1.7 that was current during the write.
  want.gamma = 0.5f;
  EXPECT_EQ(std::memcmp(&params_, &want, sizeof want), 0);
}

// A cleared flag is expressed by leaving the item out, so only the nine floats remain.
TEST_F(ScriptParametersTest, AClearFlagIsNotWritten) {
  params_.ignS = 0;
  EXPECT_EQ(WriteScriptParameters(), noErr);
  EXPECT_EQ(AsItems(script_.descriptor)->size(), 9u);
}

TEST_F(ScriptParametersTest, AnUnknownKeyEndsTheReadWithReadErr) {
  // The unknown key sits in the middle: 'lumi' before it is taken, and 'satu' after it is not
  // reached, so saturation keeps its value.
  script_.descriptor = AsHandle(new std::vector<ScriptItem>{
      {FourCC("lumi"), typeUnitFloat, unitPercent, 0.5, 0},
      {FourCC("zzzz"), typeUnitFloat, unitPercent, 0.6, 0},
      {FourCC("satu"), typeUnitFloat, unitPercent, 0.7, 0}});
  script_.playInfo = plugInDialogSilent;
  const float saturation = params_.saturation;
  Boolean display = 1;
  EXPECT_EQ(ReadScriptParameters(&display), readErr);
  EXPECT_EQ(params_.luminosity, 0.5f);
  EXPECT_EQ(params_.saturation, saturation);
  EXPECT_EQ(host_.closes, 1) << "the reader is closed all the same";
  EXPECT_EQ(script_.descriptor, nullptr);
  // Silent play info turns the display off even though the read fails.
  EXPECT_EQ(display, 0);
}

// The pieces are taken away one after another, so each call meets a different gap. Apart from the
// null argument, a gap counts as having nothing to do and gives noErr.
TEST_F(ScriptParametersTest, MissingPiecesReadAndWriteNothing) {
  const ParameterRecord before = params_;
  Boolean display = 5;
  EXPECT_EQ(ReadScriptParameters(nullptr), errMissingParameter);
  EXPECT_EQ(ReadScriptParameters(&display), noErr) << "no descriptor";
  // With a descriptor in place, the next read gets past that check and meets the missing procs. It
  // isn't disposed by any call here, so TearDown frees it.
  script_.descriptor = AsHandle(new std::vector<ScriptItem>());
  script_.readDescriptorProcs = nullptr;
  EXPECT_EQ(ReadScriptParameters(&display), noErr) << "no read procs";
  script_.writeDescriptorProcs = nullptr;
  EXPECT_EQ(WriteScriptParameters(), noErr) << "no write procs";
  record_.descriptorParameters = nullptr;
  EXPECT_EQ(ReadScriptParameters(&display), noErr);
  EXPECT_EQ(WriteScriptParameters(), noErr);
  // Not even the display flag is set when there is nothing to read.
  EXPECT_EQ(display, 5);
  EXPECT_TRUE(host_.disposed.empty());
  EXPECT_EQ(std::memcmp(&params_, &before, sizeof before), 0);

  record_.descriptorParameters = &script_;
  script_.writeDescriptorProcs = &writeProcs_;
  host_.writerAvailable = false;
  // Procs that exist but refuse a writer are an error, unlike missing procs.
  EXPECT_EQ(WriteScriptParameters(), errMissingParameter);
  EXPECT_TRUE(host_.disposed.empty()) << "the old descriptor stays";
}

}  // namespace
