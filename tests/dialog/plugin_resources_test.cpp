// The dialog templates and about strings as the built plug-ins carry them.
#include <windows.h>

#include "dialog_template_expectations.h"
#include "tovric_session.h"

namespace {

using namespace dialog_template;

constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Returns a copy of the resource's bytes, or an empty vector when the module has no such resource,
// so a missing one shows up in the caller's expectations.
std::vector<uint8_t> Resource(HMODULE module, LPCSTR type, LPCSTR name) {
  HRSRC found = FindResourceExA(module, type, name, kUsEnglish);
  if (found == nullptr) return {};
  const uint8_t* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  return std::vector<uint8_t>(data, data + SizeofResource(module, found));
}

void ExpectAboutResources(HMODULE module, const std::string& name) {
  ExpectAboutDialog(Resource(module, MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(16000)));
  // Type 6 is a string table, which Windows stores in blocks of 16. String 16000 lies in block
  // 16000 / 16 + 1 = 1001 at index 0, hence the 16 entries expected below.
  const std::vector<uint8_t> block = Resource(module, MAKEINTRESOURCEA(6), MAKEINTRESOURCEA(1001));
  const std::vector<std::string> strings = ParseStringBlock(block.data(), block.size());
  ASSERT_EQ(strings.size(), 16u);
  EXPECT_EQ(strings[0], AboutText(name));
  EXPECT_FALSE(strings[2].empty());   // 16002
  char loaded[256] = {0};
  // Loads the same string through the system as well, so the hand-parsed block and the normal
  // lookup must agree.
  EXPECT_GT(LoadStringA(module, 16000, loaded, 255), 0);
  EXPECT_EQ(std::string(loaded), AboutText(name));
}

TEST(PluginResources, Tovric) {
  HMODULE module = static_cast<HMODULE>(Tovric().module());
  ASSERT_NE(module, nullptr);
  ExpectTovricDialog(Resource(module, MAKEINTRESOURCEA(5), "TOVRICDIALOG"));
  ExpectAboutResources(module, "Tovric");
}

#ifdef PELLIMAR_PLUGIN
TEST(PluginResources, Pellimar) {
  PluginModule pellimar;
  // Without a loaded module there is nothing to look up, so the test stops here with the loader's
  // message.
  ASSERT_TRUE(pellimar.Load(PELLIMAR_PLUGIN, PluginModule::Mode::propertiesOnly))
      << pellimar.errorMessage();
  HMODULE module = static_cast<HMODULE>(pellimar.module());
  ExpectPellimarDialog(Resource(module, MAKEINTRESOURCEA(5), "PELLIMARDIALOG"));
  ExpectAboutResources(module, "Pellimar");
}
#endif

}  // namespace
