/*
 * Rewrites build-machine paths for Windows and joins file names to the temporary folder, adding a
 * backslash where the folder lacks one.
 */
#include "host_test_paths.h"

#include <windows.h>

std::string WindowsPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string s = "Z:" + path;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string TempFilePath(const std::string& name) {
  char dir[MAX_PATH + 1] = {0};
  DWORD n = GetTempPathA(sizeof dir, dir);
  std::string s(dir, n);
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s + name;
}
