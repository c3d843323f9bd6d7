// The settings exchanged with the host's scripting parameters. No selector
// calls these; they keep the items and units of the registry recording.
#include <iterator>

#include "frame.h"
#include "settings_items.h"

namespace {

// A linear scan of the table. The flag key is not in it, so null means either the flag or an
// unknown key, and the caller has to tell the two apart.
const SettingsFloatItem* FindFloatItem(DescriptorKeyID key) {
  for (const SettingsFloatItem& item : kSettingsFloatItems)
    if (item.key == key) return &item;
  return nullptr;
}

// Null both without a filter record and when the host passes no scripting parameters; the read and
// the write each treat that as nothing to do and return noErr.
PIDescriptorParameters* ScriptParameters() {
  return gFilterRecord != nullptr ? gFilterRecord->descriptorParameters : nullptr;
}

// Takes the keys in whatever order the reader yields them and stores each value straight into
// gParameters, which must already be locked. Settings stored before an error stay stored; nothing
// is rolled back here.
OSErr ReadScriptItems(const ReadDescriptorProcs* procs, PIReadDescriptor reader) {
  OSErr err = noErr;
  DescriptorKeyID key = 0;
  DescriptorTypeID type = 0;
  int32 flags = 0;
  // err is tested first, so after a failure no further key is fetched and the first error is the
  // one returned.
  while (err == noErr && procs->getKeyProc(reader, &key, &type, &flags)) {
    if (const SettingsFloatItem* item = FindFloatItem(key)) {
      DescriptorUnitID unit = 0;
      double value = 0.0;
      err = procs->getUnitFloatProc(reader, &unit, &value);
      // Stored only on success, so a failed read leaves the setting at its earlier value. The unit
      // is read but not checked.
      if (err == noErr) gParameters->*item->field = static_cast<float>(value);
    } else if (key == kSettingsFlagKey) {
      Boolean flag = 0;
      err = procs->getBooleanProc(reader, &flag);
      if (err == noErr) gParameters->ignS = flag;
    } else {
      // An unknown key ends the loop, because err is no longer noErr.
      err = readErr;
    }
  }
  return err;
}

}  // namespace

// The early returns leave *displayDialog untouched, even those that return noErr, so the caller
// must give it a value beforehand.
OSErr ReadScriptParameters(Boolean* displayDialog) {
  if (displayDialog == nullptr) return errMissingParameter;
  PIDescriptorParameters* script = ScriptParameters();
  if (script == nullptr || script->readDescriptorProcs == nullptr || script->descriptor == nullptr)
    return noErr;
  const ReadDescriptorProcs* procs = script->readDescriptorProcs;
  if (procs->openReadDescriptorProc == nullptr || procs->closeReadDescriptorProc == nullptr ||
      procs->getKeyProc == nullptr || procs->getUnitFloatProc == nullptr ||
      procs->getBooleanProc == nullptr)
    return errPlugInHostInsufficient;

  // The nine float keys are expected; 'ignS' is optional.
  DescriptorKeyID expected[std::size(kSettingsFloatItems) + 1] = {};
  // Fills elements 0 to 8; element 9 keeps the 0 from the initialiser and ends the list.
  for (std::size_t i = 0; i < std::size(kSettingsFloatItems); ++i)
    expected[i] = kSettingsFloatItems[i].key;

  PIReadDescriptor reader = procs->openReadDescriptorProc(script->descriptor, expected);
  OSErr readError = ReadScriptItems(procs, reader);
  // The reader is closed even when reading failed, and before the descriptor it was opened on is
  // disposed of.
  OSErr closeError = procs->closeReadDescriptorProc(reader);
  // A key we do not know is not hidden behind a clean close.
  OSErr err = readError != noErr ? readError : closeError;

  if (gFilterRecord->handleProcs != nullptr && gFilterRecord->handleProcs->disposeProc != nullptr)
    gFilterRecord->handleProcs->disposeProc(script->descriptor);
  // Cleared so that a later read or write does not use or dispose of the old handle again.
  script->descriptor = nullptr;
  *displayDialog = script->playInfo == plugInDialogDisplay;
  return err;
}

// Builds a new descriptor from gParameters, then puts it in place of the one in the record.
OSErr WriteScriptParameters() {
  PIDescriptorParameters* script = ScriptParameters();
  if (script == nullptr || script->writeDescriptorProcs == nullptr) return noErr;
  const WriteDescriptorProcs* procs = script->writeDescriptorProcs;
  if (procs->openWriteDescriptorProc == nullptr || procs->closeWriteDescriptorProc == nullptr ||
      procs->putUnitFloatProc == nullptr || procs->putBooleanProc == nullptr)
    return errPlugInHostInsufficient;

  PIWriteDescriptor writer = procs->openWriteDescriptorProc();
  if (writer == nullptr) return errMissingParameter;
  for (const SettingsFloatItem& item : kSettingsFloatItems) {
    // The proc takes a pointer to double, so the float field is first widened into a local.
    const double value = gParameters->*item.field;
    procs->putUnitFloatProc(writer, item.key, unitPercent, &value);
  }
  // A zero flag is left out, in line with the key being optional on reading.
  if (gParameters->ignS != 0) procs->putBooleanProc(writer, kSettingsFlagKey, gParameters->ignS);

  if (script->descriptor != nullptr && gFilterRecord->handleProcs != nullptr &&
      gFilterRecord->handleProcs->disposeProc != nullptr)
    gFilterRecord->handleProcs->disposeProc(script->descriptor);
  // Starts null, so if the close hands back no handle the record ends up with null and not with
  // the handle disposed of above.
  PIDescriptorHandle written = nullptr;
  procs->closeWriteDescriptorProc(writer, &written);
  script->descriptor = written;
  script->recordInfo = plugInDialogOptional;
  return noErr;
}
