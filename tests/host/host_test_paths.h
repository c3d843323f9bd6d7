// Paths of the build, as the Windows side sees them.
#pragma once

#include <string>

// A path of the build machine ("/a/b") as a Windows path on Wine's drive
// for the root ("Z:\a\b"); Windows paths pass unchanged.
std::string WindowsPath(const std::string& path);
// A file name in the process's temporary folder.
std::string TempFilePath(const std::string& name);
