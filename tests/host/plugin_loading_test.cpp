// What the host's loader refuses, and how it says so.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "built_paths.h"
#include "host_test_paths.h"
#include "plugin_module.h"

namespace {

// The running test executable serves as a real module that has no property list. The buffer is
// zeroed and one byte longer than the size passed, so the path stays terminated even if it is cut.
std::string ThisProgram() {
  char path[MAX_PATH + 1] = {0};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// The file exists but is not a module, which separates notADll from fileMissing.
std::string TextFile() {
  std::string path = TempFilePath("lumavel_not_a_dll.8bf");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fputs("not a module\n", f);
    std::fclose(f);
  }
  return path;
}

TEST(PluginLoading, RefusesWhatIsNotAFilterWithAClearReason) {
  // The mode matters to the last case: a missing entry point is an error only when the module is
  // loaded as executable.
  struct Case {
    std::string path;
    PluginModule::Mode mode;
    PluginLoadError error;
    const char* says;
  } cases[] = {
      {TempFilePath("lumavel_no_such_plugin.8bf"), PluginModule::Mode::executable,
       PluginLoadError::fileMissing, "no such file"},
      {TextFile(), PluginModule::Mode::propertiesOnly, PluginLoadError::notADll, "not a loadable DLL"},
      {ThisProgram(), PluginModule::Mode::propertiesOnly, PluginLoadError::noPipl, "no PiPL"},
      {WindowsPath(HOST_FIXTURE_NOT_A_FILTER), PluginModule::Mode::propertiesOnly,
       PluginLoadError::notAFilter, "kind '8BAM'"},
      {WindowsPath(HOST_FIXTURE_MISSING_ENTRY), PluginModule::Mode::executable,
       PluginLoadError::noEntryPoint, "'NoSuchMain'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PluginModule m;
    EXPECT_FALSE(m.Load(c.path, c.mode));
    EXPECT_EQ(m.error(), c.error);
    EXPECT_NE(m.errorMessage().find(c.says), std::string::npos) << m.errorMessage();
    // A refused load must leave neither a module nor an entry that a caller could use by mistake.
    EXPECT_EQ(m.module(), nullptr);
    EXPECT_EQ(m.entry(), nullptr);
  }
}

// The fixture refused above in executable mode loads here, because this mode only reports the
// entry point's name from the property list.
TEST(PluginLoading, ReadsPropertiesWithoutResolvingTheEntryPoint) {
  PluginModule m;
  ASSERT_TRUE(m.Load(WindowsPath(HOST_FIXTURE_MISSING_ENTRY), PluginModule::Mode::propertiesOnly))
      << m.errorMessage();
  EXPECT_EQ(m.pipl().entryPoint, "NoSuchMain");
  EXPECT_EQ(m.entry(), nullptr);
}

}  // namespace
