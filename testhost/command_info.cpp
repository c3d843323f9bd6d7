// testhost info PLUGIN.8bf: the plug-in's property list, as read without
// running any of its code.
#include <cstdio>
#include <string>

#include "commands.h"
#include "plugin_module.h"

namespace {

// Writes at most limit bytes as two-digit hex and adds " ..." when some were left out: 01, AB, 03
// with a limit of 2 gives "01 AB ...". The four-character buffer just holds a space, two digits
// and the terminator.
std::string HexBytes(const std::vector<uint8_t>& data, size_t limit) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < data.size() && i < limit; ++i) {
    std::snprintf(b, sizeof b, i ? " %02X" : "%02X", data[i]);
    s += b;
  }
  if (data.size() > limit) s += " ...";
  return s;
}

// For a first byte of 0x11, bits 3 and 7 are set, which gives "RGB, Multichannel". Bits beyond the
// sixteen names are ignored, and data shorter than two bytes ends the loop early.
std::string ModeNames(const std::vector<uint8_t>& flags) {
  // Flag bits from the first byte's most significant bit down.
  static const char* const kNames[] = {"Bitmap",       "Grayscale", "Indexed", "RGB",
                                       "CMYK",         "HSL",       "HSB",     "Multichannel",
                                       "Duotone",      "Lab",       "Gray16",  "RGB48",
                                       "Lab48",        "CMYK64",    "DeepMultichannel",
                                       "Duotone16"};
  std::string s;
  for (size_t bit = 0; bit < 16 && bit / 8 < flags.size(); ++bit) {
    if (flags[bit / 8] & (0x80 >> (bit % 8))) s += (s.empty() ? "" : ", ") + std::string(kNames[bit]);
  }
  return s.empty() ? "none" : s;
}

void PrintPipl(const PluginModule& plugin) {
  const Pipl& p = plugin.pipl();
  std::printf("%s\n", plugin.path().c_str());
  std::printf("PiPL: %u bytes, format %d, list version %d, %u properties\n",
              unsigned(plugin.piplBytes().size()), int(p.formatVersion), int(p.listVersion),
              unsigned(p.properties.size()));
  // The byte count printed is the property's full length, while the hex dump stops after 16 bytes.
  for (const PiplProperty& q : p.properties) {
    std::printf("  @%-4u '%s' '%s' id %d, %3u bytes: %s\n", unsigned(q.offset),
                FourCCText(q.vendor).c_str(), FourCCText(q.key).c_str(), int(q.id),
                unsigned(q.data.size()), HexBytes(q.data, 16).c_str());
  }
  std::printf("kind          '%s'%s\n", FourCCText(p.kind).c_str(),
              p.kind == kPiplKindFilter ? " (filter)" : "");
  std::printf("name          \"%s\"\n", p.name.c_str());
  std::printf("category      \"%s\"\n", p.category.c_str());
  // The two halves of the version are packed into one number, the major part in the upper 16 bits:
  // 0x00010002 prints as 1.2.
  std::printf("version       %d.%d\n", int(p.version >> 16), int(p.version & 0xFFFF));
  std::printf("entry point   %s\n", p.entryPoint.c_str());
  std::printf("modes         %s (%s)\n", HexBytes(p.modes, 4).c_str(), ModeNames(p.modes).c_str());
  std::printf("enable        %s\n", p.enableInfo.c_str());
  if (p.hasMaxSize)
    std::printf("max size      %d x %d (height x width)\n", int(p.maxHeight), int(p.maxWidth));
  // The line is left open here so that each case follows on it; with no cases it ends after the
  // label.
  std::printf("filter cases ");
  for (const PiplFilterCase& c : p.filterCases)
    std::printf(" %d/%d/%02X/%02X", c.inputHandling, c.outputHandling, c.flags1, c.flags2);
  std::printf("\n");
}

}  // namespace

int CommandInfo(int argc, char** argv) {
  // The arguments start after the command's own name, so argv[0] is the plug-in path and exactly
  // one is expected.
  if (argc != 1) {
    std::fprintf(stderr, "usage: testhost info PLUGIN.8bf\n");
    return kExitUsage;
  }
  PluginModule plugin;
  if (!plugin.Load(argv[0], PluginModule::Mode::propertiesOnly)) {
    std::fprintf(stderr, "testhost: %s\n", plugin.errorMessage().c_str());
    return kExitFailure;
  }
  PrintPipl(plugin);
  return kExitOk;
}
