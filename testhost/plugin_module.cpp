/*
 * Loads a plug-in in stages: map the file, read and parse its property list, check that it is a
 * filter with a named entry point, and look that name up if it is to be called. Any stage that
 * fails goes through Fail, which records the reason and unloads, so a failed load leaves no
 * module, entry or properties behind. The error and message outlast the unloading, for the caller
 * to read.
 */
#include "plugin_module.h"

#include <windows.h>

namespace {

constexpr WORD kPiplId = 16000;

std::string SystemMessage(DWORD code) {
  char text[256] = {0};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  // System messages usually end in a line break, which would split the host's own message.
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
    text[--n] = 0;
  std::string s = "error " + std::to_string(code);
  if (n > 0) s += ": " + std::string(text);
  return s;
}

// The first "PIPL" resource of the module: id 16000 where present, else
// whichever the module carries.
BOOL CALLBACK TakeFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  *reinterpret_cast<LPCSTR*>(found) = IS_INTRESOURCE(name) ? name : nullptr;
  // Stops the enumeration after the first name. An integer id is a plain value and can still be
  // used once the callback has returned.
  return FALSE;
}

}  // namespace

PluginModule::~PluginModule() { Unload(); }

// Harmless when nothing is loaded. The entry pointer is cleared with the module because it points
// into the code being released.
void PluginModule::Unload() {
  if (module_) FreeLibrary(static_cast<HMODULE>(module_));
  module_ = nullptr;
  entry_ = nullptr;
  piplBytes_.clear();
  pipl_ = Pipl();
}

bool PluginModule::Fail(PluginLoadError error, const std::string& message) {
  error_ = error;
  message_ = path_ + ": " + message;
  Unload();
  return false;
}

bool PluginModule::Load(const std::string& path, Mode mode) {
  Unload();
  path_ = path;
  error_ = PluginLoadError::none;
  message_.clear();

  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Fail(PluginLoadError::fileMissing, "no such file");

  // No message boxes from the loader for files that are not modules.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  DWORD flags = mode == Mode::propertiesOnly ? LOAD_LIBRARY_AS_DATAFILE : 0;
  HMODULE m = LoadLibraryExA(path.c_str(), nullptr, flags);
  // Fetched before the error mode is restored, since a further system call may overwrite it.
  DWORD loadError = GetLastError();
  SetErrorMode(oldMode);
  if (!m) return Fail(PluginLoadError::notADll, "not a loadable DLL (" + SystemMessage(loadError) + ")");
  // Stored before the checks: ReadPipl works on the member, and Fail can release only what is
  // stored there.
  module_ = m;

  // ReadPipl has already recorded the error and unloaded.
  if (!ReadPipl()) return false;
  if (!pipl_.hasKind || pipl_.kind != kPiplKindFilter)
    return Fail(PluginLoadError::notAFilter,
                "not a filter plug-in (kind '" +
                    (pipl_.hasKind ? FourCCText(pipl_.kind) : std::string("none")) + "')");
  if (pipl_.entryPoint.empty())
    return Fail(PluginLoadError::noEntryPoint, "the property list names no entry point");
  // A module mapped as data cannot be searched for exports, so in that mode the entry stays null
  // even though the load succeeds.
  if (mode == Mode::executable) {
    FARPROC p = GetProcAddress(m, pipl_.entryPoint.c_str());
    if (!p) return Fail(PluginLoadError::noEntryPoint, "does not export '" + pipl_.entryPoint + "'");
    entry_ = reinterpret_cast<PluginMainProc>(reinterpret_cast<void*>(p));
  }
  return true;
}

bool PluginModule::ReadPipl() {
  HMODULE m = static_cast<HMODULE>(module_);
  HRSRC found = FindResourceA(m, MAKEINTRESOURCEA(kPiplId), "PIPL");
  if (!found) {
    LPCSTR name = nullptr;
    EnumResourceNamesA(m, "PIPL", TakeFirstName, reinterpret_cast<LONG_PTR>(&name));
    if (name) found = FindResourceA(m, name, "PIPL");
  }
  if (!found) return Fail(PluginLoadError::noPipl, "no PiPL resource");
  DWORD size = SizeofResource(m, found);
  HGLOBAL loaded = LoadResource(m, found);
  const uint8_t* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return Fail(PluginLoadError::noPipl, "the PiPL resource cannot be read");
  // A copy of our own, so parsing does not depend on the mapped resource.
  piplBytes_.assign(bytes, bytes + size);

  std::string why;
  if (!ParsePipl(piplBytes_.data(), piplBytes_.size(), &pipl_, &why))
    return Fail(PluginLoadError::badPipl, "malformed PiPL: " + why);
  return true;
}
