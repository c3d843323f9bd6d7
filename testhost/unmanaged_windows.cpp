/*
 * Writes a per-program Wine setting to the current user's registry, under a key built from the
 * running executable's file name, and returns whether the value was stored.
 */
#include "unmanaged_windows.h"

#include <windows.h>

#include <cstring>
#include <string>

bool LeaveWindowsUnmanaged() {
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const char* slash = std::strrchr(path, '\\');
  const std::string key =
      std::string("Software\\Wine\\AppDefaults\\") + (slash ? slash + 1 : path) + "\\X11 Driver";
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // The size of 2 counts the terminating null, which REG_SZ data must include.
  const bool set =
      RegSetValueExA(k, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2) == ERROR_SUCCESS;
  RegCloseKey(k);
  return set;
}
