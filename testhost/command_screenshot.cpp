// testhost screenshot PLUGIN.8bf OUT.png [--image FILE.lvim | --size WxH]
//                    [--depth 8|16|32]:
// opens the plug-in's settings dialog on an image, waits until it has
// painted its preview, writes a PNG of the dialog window and cancels it.
// The image is an interchange file (for the sample photo: "imageconv.py
// to-host samples/courtyard.exr courtyard.lvim --depth 32"), or else the
// host's synthetic picture. The PNG is stored uncompressed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "commands.h"
#include "dialog_driver.h"
#include "filter_host.h"
#include "unmanaged_windows.h"

namespace {

// The host's interchange file (scripts/imageconv.py to-host): a header of
// "LVIM", version 1, width, height, depth and flags (little-endian uint32),
// then the rows of interleaved RGB samples as the host holds them and, when
// flag bit 0 is set, a selection mask of one byte per pixel.
bool LoadInterchange(const std::string& path, HostImage* image, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {0};
  uint32_t header[5] = {0};
  in.read(magic, 4);
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const uint32_t version = header[0], width = header[1], height = header[2], depth = header[3];
  if (!in || std::memcmp(magic, "LVIM", 4) != 0 || version != 1 ||
      !image->Create(int32(width), int32(height), int32(depth), false)) {
    *error = path + ": not an interchange image the host can hold";
    return false;
  }
  std::vector<uint8_t>& pixels = image->pixels();
  if (!in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()))) {
    *error = path + ": too short";
    return false;
  }
  if (header[4] & 1) {
    std::vector<uint8> mask(size_t(width) * height);
    if (!in.read(reinterpret_cast<char*>(mask.data()), std::streamsize(mask.size())) ||
        !image->SetSelection(mask, false)) {
      *error = path + ": the selection mask is too short";
      return false;
    }
  }
  return true;
}

}  // namespace

int CommandScreenshot(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: testhost screenshot PLUGIN.8bf OUT.png [--image FILE.lvim | --size WxH] "
                         "[--depth 8|16|32]\n");
    return kExitUsage;
  }
  const char* plugin = argv[0];
  const std::string out = argv[1];
  std::string file;
  long width = 480, height = 320, depth = 8;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--image") == 0) {
      file = argv[i + 1];
    } else if (std::strcmp(argv[i], "--size") == 0) {
      if (std::sscanf(argv[i + 1], "%ldx%ld", &width, &height) != 2) return kExitUsage;
    } else if (std::strcmp(argv[i], "--depth") == 0) {
      depth = std::strtol(argv[i + 1], nullptr, 10);
    } else {
      std::fprintf(stderr, "testhost screenshot: unknown option '%s'\n", argv[i]);
      return kExitUsage;
    }
  }

  LeaveWindowsUnmanaged();   // a title bar drawn by Wine from the next run on
  PluginModule module;
  if (!module.Load(plugin, PluginModule::Mode::executable)) {
    std::fprintf(stderr, "testhost: %s\n", module.errorMessage().c_str());
    return kExitFailure;
  }
  FilterHost host;
  std::string error;
  if (!file.empty() ? !LoadInterchange(file, &host.image(), &error)
                   : !host.image().Create(int32(width), int32(height), int32(depth), false)) {
    std::fprintf(stderr, "testhost: %s\n", error.empty() ? "cannot make the image" : error.c_str());
    return kExitFailure;
  }
  if (file.empty()) host.image().FillSynthetic();
  if (!host.BeginRun(&error)) {
    std::fprintf(stderr, "testhost: %s\n", error.c_str());
    return kExitFailure;
  }
  host.CallSelector(module.entry(), filterSelectorParameters);
  host.CallSelector(module.entry(), filterSelectorPrepare);
  bool written = false;
  WithDialog(nullptr, [&]() { return host.CallSelector(module.entry(), filterSelectorStart); },
             [&](DialogDriver& d) {
               d.Settle();
               written = WritePng(out, d.CaptureWindow());
               d.Click(IDCANCEL);
             });
  if (!written) {
    std::fprintf(stderr, "testhost: no dialog captured\n");
    return kExitFailure;
  }
  std::printf("%s\n", out.c_str());
  return kExitOk;
}
