// Loading a filter plug-in: the DLL, its property list and the entry point
// that the list names.
#pragma once

#include <string>
#include <vector>

#include "filter_record.h"
#include "pipl.h"

enum class PluginLoadError {
  none,
  fileMissing,   // no such file
  notADll,       // Windows cannot load it
  noPipl,        // no "PIPL" resource
  badPipl,       // the resource does not parse
  notAFilter,    // kind is not '8BFM'
  noEntryPoint,  // no 'wx86' name, or the DLL does not export it
};

class PluginModule {
 public:
  enum class Mode {
    propertiesOnly,   // mapped as data: no plug-in code runs
    executable,       // loaded to be called
  };

  PluginModule() = default;
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // Loads the file; on failure returns false and keeps error() and
  // errorMessage() (which names the file). Loading again unloads first.
  bool Load(const std::string& path, Mode mode);
  void Unload();

  PluginLoadError error() const { return error_; }
  const std::string& errorMessage() const { return message_; }
  const std::string& path() const { return path_; }
  const Pipl& pipl() const { return pipl_; }
  const std::vector<uint8_t>& piplBytes() const { return piplBytes_; }
  void* module() const { return module_; }   // the HMODULE
  PluginMainProc entry() const { return entry_; }

 private:
  bool Fail(PluginLoadError error, const std::string& message);
  bool ReadPipl();

  std::string path_;
  void* module_ = nullptr;
  PluginMainProc entry_ = nullptr;
  std::vector<uint8_t> piplBytes_;
  Pipl pipl_;
  PluginLoadError error_ = PluginLoadError::none;
  std::string message_;
};
