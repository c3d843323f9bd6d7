// testhost selectors PLUGIN.8bf [--16bit-coords] [--size WxH] [--depth N]
//                    [--dialog cancel|ok]:
// each selector of one filter run, called in order on a synthetic image,
// with its result code. The settings dialog of the start selector is
// answered by the host (Cancel unless told otherwise).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "buffer_suite.h"
#include "commands.h"
#include "filter_host.h"
#include "handle_suite.h"

namespace {

// Options left out keep these defaults. The plug-in path has none, and ParseArgs uses its null
// both to spot a missing path and to refuse a second one.
struct SelectorArgs {
  const char* plugin = nullptr;
  bool bigDocument = true;
  long width = 64, height = 48;
  long depth = 8;
  DialogAnswer dialog = DialogAnswer::cancel;
};

// Splits the text at the x: for "64x48" the first strtol stops at the x and gives 64, and the
// second must use up the rest and gives 48, so "64x48px" is refused. The outputs are written after
// all checks, so a refused text leaves them untouched.
bool ParseSize(const char* text, long* width, long* height) {
  char* end = nullptr;
  long w = std::strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  long h = std::strtol(rest, &end, 10);
  if (end == rest || *end != 0) return false;
  // The upper limit fits in 32 bits, so the later casts to int32 lose nothing. A number too large
  // for strtol comes back as LONG_MAX and is refused here as well.
  if (w < 1 || h < 1 || w > 2000000 || h > 2000000) return false;
  *width = w;
  *height = h;
  return true;
}

// Reading starts at index 0, so argv must hold just the command's own arguments, without a program
// name. A repeated option replaces the earlier value.
bool ParseArgs(int argc, char** argv, SelectorArgs* a, std::string* error) {
  for (int i = 0; i < argc; ++i) {
    const char* s = argv[i];
    if (std::strcmp(s, "--16bit-coords") == 0) {
      a->bigDocument = false;
    } else if (std::strcmp(s, "--dialog") == 0) {
      // A missing value becomes an empty string, which matches neither answer and so ends in the
      // error below.
      const char* v = i + 1 < argc ? argv[++i] : "";
      if (std::strcmp(v, "ok") == 0) {
        a->dialog = DialogAnswer::ok;
      } else if (std::strcmp(v, "cancel") == 0) {
        a->dialog = DialogAnswer::cancel;
      } else {
        *error = "--dialog wants ok or cancel, not '" + std::string(v) + "'";
        return false;
      }
    } else if (std::strcmp(s, "--size") == 0 || std::strcmp(s, "--depth") == 0) {
      if (i + 1 == argc) {
        *error = std::string(s) + " needs a value";
        return false;
      }
      const char* v = argv[++i];
      // The third character tells the two options of this branch apart: 's' for --size, 'd' for
      // --depth.
      if (s[2] == 's') {
        if (!ParseSize(v, &a->width, &a->height)) {
          *error = "--size wants WxH, each 1 to 2000000, not '" + std::string(v) + "'";
          return false;
        }
      } else {
        a->depth = std::strtol(v, nullptr, 10);
        if (a->depth != 8 && a->depth != 16 && a->depth != 32) {
          *error = "--depth wants 8, 16 or 32, not '" + std::string(v) + "'";
          return false;
        }
      }
    } else if (s[0] == '-') {
      *error = "unknown option '" + std::string(s) + "'";
      return false;
    } else if (!a->plugin) {
      a->plugin = s;
    } else {
      *error = "more than one plug-in given";
      return false;
    }
  }
  if (!a->plugin) {
    *error = "no plug-in given";
    return false;
  }
  return true;
}

}  // namespace

int CommandSelectors(int argc, char** argv) {
  SelectorArgs args;
  std::string error;
  if (!ParseArgs(argc, argv, &args, &error)) {
    std::fprintf(stderr, "testhost selectors: %s\n", error.c_str());
    std::fprintf(stderr,
                 "usage: testhost selectors PLUGIN.8bf [--16bit-coords] [--size WxH] "
                 "[--depth 8|16|32] [--dialog cancel|ok]\n");
    return kExitUsage;
  }

  // Declared outside the host's block, so the module object outlives the host that calls into it.
  PluginModule plugin;
  if (!plugin.Load(args.plugin, PluginModule::Mode::executable)) {
    std::fprintf(stderr, "testhost: %s\n", plugin.errorMessage().c_str());
    return kExitFailure;
  }

  FilterHostOptions options;
  options.bigDocument = args.bigDocument;
  options.dialogAnswer = args.dialog;
  int exitCode = kExitOk;
  {
    FilterHost host(options);
    if (!host.image().Create(int32(args.width), int32(args.height), int32(args.depth), false)) {
      std::fprintf(stderr, "testhost: cannot make a %ldx%ld %ld-bit image\n", args.width,
                   args.height, args.depth);
      return kExitFailure;
    }
    host.image().FillSynthetic();
    // Sizes that passed the parser can still be refused here: 40000x10 with --16bit-coords fails
    // because a side exceeds 32767.
    if (!host.BeginRun(&error)) {
      std::fprintf(stderr, "testhost: %s\n", error.c_str());
      return kExitFailure;
    }
    std::printf("%s: \"%s\", %ldx%ld RGB %ld-bit, %s coordinates\n", plugin.path().c_str(),
                plugin.pipl().name.c_str(), args.width, args.height, args.depth,
                args.bigDocument ? "32-bit" : "16-bit");
    static const struct {
      int16 selector;
      const char* name;
    } kRun[] = {{filterSelectorParameters, "parameters"},
                {filterSelectorPrepare, "prepare"},
                {filterSelectorStart, "start"},
                {filterSelectorContinue, "continue"},
                {filterSelectorFinish, "finish"}};
    for (const auto& step : kRun) {
      // A failing selector does not stop the sequence; its code is printed and has no effect on
      // the exit code.
      int16 result = host.CallSelector(plugin.entry(), step.selector);
      std::printf("%-10s %d\n", step.name, int(result));
      // Flushed at each step so that the lines so far survive if the plug-in brings the process
      // down in the next selector.
      std::fflush(stdout);
    }
    // Counted while the host still exists. Its destructor disposes of the parameter and data
    // handles, so outstanding handles are printed here but not treated as a failure, unlike locked
    // handles and held buffers.
    HandleCounts h = HostHandleCounts();
    BufferCounts b = HostBufferCounts();
    std::printf("handles: %d made, %d outstanding, %d locked; buffers: %d made, %d outstanding\n",
                h.allocated, h.outstanding, h.locked, b.allocated, b.outstanding);
    if (h.locked != 0 || b.outstanding != 0) {
      std::fprintf(stderr, "testhost: the plug-in left %d handles locked and %d buffers held\n",
                   h.locked, b.outstanding);
      exitCode = kExitFailure;
    }
  }
  return exitCode;
}
