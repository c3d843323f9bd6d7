// The export and import tables of a PE32 file, read from its bytes (no
// loading), for checking what a plug-in DLL offers and needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PeExport {
  uint32_t ordinal;
  std::string name;
};

struct PeTables {
  std::vector<PeExport> exports;        // named exports, with their ordinals
  std::vector<std::string> imports;     // the DLLs named by the import table
};

// False with a reason when the file is missing or not a well-formed PE32.
bool ReadPeTables(const std::string& path, PeTables* out, std::string* error);
