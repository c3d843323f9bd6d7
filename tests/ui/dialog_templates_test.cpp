// The generated template and string bytes, as the plug-ins embed them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_template_expectations.h"

namespace {

using namespace dialog_template;

// A file that cannot be opened is reported here without ending the test; the result is then empty,
// and the callers' fatal size checks stop them.
std::vector<uint8_t> Bytes(const std::string& plugin, const std::string& file) {
  std::ifstream in(std::string(LUMAVEL_DIALOG_RESOURCE_DIR) + "/" + plugin + "/" + file,
                   std::ios::binary);
  EXPECT_TRUE(in.good()) << plugin << "/" << file;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(DialogTemplates, TovricDialog) { ExpectTovricDialog(Bytes("tovric", "tovric_dialog.bin")); }

TEST(DialogTemplates, PellimarDialog) {
  ExpectPellimarDialog(Bytes("pellimar", "pellimar_dialog.bin"));
}

TEST(DialogTemplates, AboutDialogIsTheSameInBoth) {
  const std::vector<uint8_t> tovric = Bytes("tovric", "about_dialog.bin");
  ExpectAboutDialog(tovric);
  // Byte equality, so the second file needs no parse of its own.
  EXPECT_EQ(tovric, Bytes("pellimar", "about_dialog.bin"));
}

TEST(DialogTemplates, AboutStrings) {
  for (const std::string name : {"Tovric", "Pellimar"}) {
    // Folder and file prefix are the name with a small first letter: tovric/tovric_strings.bin.
    std::string lower = name;
    lower[0] = char(std::tolower(lower[0]));
    const std::vector<uint8_t> block = Bytes(lower, lower + "_strings.bin");
    const std::vector<std::string> strings = ParseStringBlock(block.data(), block.size());
    // Fatal, since the indexes below reach up to 15.
    ASSERT_EQ(strings.size(), 16u) << name;
    // String tables are stored in blocks of sixteen consecutive ids. 16000 is a multiple of 16, so
    // it opens a block and the index is the id minus 16000.
    EXPECT_EQ(strings[0], AboutText(name));   // id 16000
    EXPECT_LT(strings[0].size(), 254u);
    EXPECT_FALSE(strings[2].empty());         // id 16002, kept but not loaded
    for (int i : {1, 3, 4, 15}) EXPECT_TRUE(strings[i].empty()) << i;
  }
}

}  // namespace
