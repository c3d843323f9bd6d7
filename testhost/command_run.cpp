// testhost run PLUGIN.8bf IN.lvim OUT.lvim [options]: applies a plug-in to
// a host image file the way an image editor does, with its settings dialog
// worked by the host (or left to the user), and writes the result. OUT is
// written only after a successful run, and then whole (temporary file and
// rename).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "commands.h"
#include "image_file.h"
#include "run_job.h"

namespace {

const char kRunUsage[] =
    "usage: testhost run PLUGIN.8bf IN.lvim OUT.lvim [options]\n"
    "Applies the plug-in to the image in IN.lvim as an image editor does (parameters,\n"
    "prepare, start with the settings dialog, continue while asked, finish) and writes\n"
    "the result to OUT.lvim, which is written only when the run succeeds.\n"
    "Host image files: scripts/imageconv.py to-host / from-host.\n"
    "\n"
    "The settings dialog:\n"
    "  --set NAME=POS     moves the slider NAME to position POS before the dialog is\n"
    "                     answered; positions are the whole numbers the dialog's\n"
    "                     fields show (Tovric: luminosity=30 is 0.30, gamma=150 is\n"
    "                     1.50). Repeatable, applied in order. Names: gamma,\n"
    "                     luminosity, saturation, strength, radius, adaptation,\n"
    "                     contrast, highlights, shadows, midtones (Pellimar has no\n"
    "                     strength, radius, adaptation)\n"
    "  --accept           presses OK (the default)\n"
    "  --cancel           presses Cancel\n"
    "  --interactive      leaves the dialog on screen to the user\n"
    "The image:\n"
    "  --depth 8|16|32    runs at this depth; the file's samples are converted when\n"
    "                     it has another (8 <-> 16 bits scaled 255 <-> 32768, floats\n"
    "                     clamped to 0..1), and OUT has this depth\n"
    "  --rect T,L,B,R     filters only this rectangle (top, left, bottom, right)\n"
    "  --selection        uses the file's selection mask: the filter area is its\n"
    "                     bounding box, and only selected pixels change\n"
    "The host:\n"
    "  --settings-dir DIR keeps the plug-ins' recorded settings in DIR (default: the\n"
    "                     variable TESTHOST_SETTINGS_DIR, else %APPDATA%\\LumavelTestHost)\n"
    "  --abort-after N    the host's abort test answers \"go on\" N times, then \"stop\"\n"
    "  --big-coords on|off  offers 32-bit coordinates or not (default on)\n"
    "Exit status: 0 done, 1 the plug-in or the host failed, 2 bad command line.\n";

// Accepts the text only when all of it is a decimal number within lo..hi, and leaves *value alone
// otherwise. "16x" fails because parsing stops at the x, and an empty text fails because no digit
// was read. errno is cleared first because strtol sets it on overflow but does not reset it on
// success.
bool ParseInt(const char* text, long lo, long hi, long* value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno == ERANGE || v < lo || v > hi) return false;
  *value = v;
  return true;
}

// Reads four numbers in the order top, left, bottom, right, so "10,20,110,220" gives a rectangle
// 100 high and 200 wide. *rect is written only once all four have parsed.
bool ParseRect(const char* text, VRect* rect) {
  long v[4];
  const char* at = text;
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    errno = 0;
    v[i] = std::strtol(at, &end, 10);
    // Where long has 64 bits a number can parse well and still not fit a coordinate, so the range
    // is tested before the narrowing to int32.
    if (end == at || errno == ERANGE || v[i] < INT32_MIN || v[i] > INT32_MAX) return false;
    // A comma must follow each of the first three numbers and the end of the text the fourth, so
    // "1,2,3" and "1,2,3,4,5" both fail.
    if (*end != (i < 3 ? ',' : 0)) return false;
    at = end + 1;
  }
  *rect = VRect{int32(v[0]), int32(v[1]), int32(v[2]), int32(v[3])};
  return true;
}

// The file entries point into argv and are not copies, so argv must outlive this struct. They keep
// the order given: plug-in, input, output.
struct RunArgs {
  std::vector<const char*> files;
  RunOptions options;
  bool help = false;
};

// Options and file names may be mixed in any order. A repeated option replaces its earlier value,
// except that --set adds up and the dialog choices must agree. On false, *error holds the message
// and *a may be partly filled.
bool ParseArgs(int argc, char** argv, RunArgs* a, std::string* error) {
  bool actionGiven = false;
  for (int i = 0; i < argc; ++i) {
    const std::string s = argv[i];
    // Fetches the value of the current option and moves i past it, so the loop does not see it
    // again. The next argument is taken whatever it looks like, which lets --rect accept a
    // negative top such as -5,0,10,10.
    auto value = [&](const char** v) {
      if (i + 1 == argc) {
        *error = s + " needs a value";
        return false;
      }
      *v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    // Help does not end the loop, so an unknown option later on the line is still reported as an
    // error.
    if (s == "--help" || s == "-h") {
      a->help = true;
    } else if (s == "--accept" || s == "--cancel" || s == "--interactive") {
      const DialogAction action = s == "--accept"   ? DialogAction::accept
                                  : s == "--cancel" ? DialogAction::cancel
                                                    : DialogAction::interactive;
      // Giving the same choice twice is accepted; only a different second choice fails. The flag
      // is needed because the action has a default that does not show whether the user chose it.
      if (actionGiven && action != a->options.action) {
        *error = "--accept, --cancel and --interactive exclude each other";
        return false;
      }
      actionGiven = true;
      a->options.action = action;
    } else if (s == "--set") {
      if (!value(&v)) return false;
      SliderSetting setting;
      if (!ParseSliderSetting(v, &setting)) {
        *error = "--set wants NAME=POSITION with a whole number, not '" + std::string(v) + "'";
        return false;
      }
      // Appending keeps the command line's order, so a slider may be set more than once.
      a->options.settings.push_back(setting);
    } else if (s == "--depth") {
      long depth = 0;
      if (!value(&v)) return false;
      // The range check alone would let 24 through, so the three depths are also compared one by
      // one.
      if (!ParseInt(v, 8, 32, &depth) || (depth != 8 && depth != 16 && depth != 32)) {
        *error = "--depth wants 8, 16 or 32, not '" + std::string(v) + "'";
        return false;
      }
      a->options.depth = int32(depth);
    } else if (s == "--rect") {
      if (!value(&v)) return false;
      if (!ParseRect(v, &a->options.rect)) {
        *error = "--rect wants TOP,LEFT,BOTTOM,RIGHT, not '" + std::string(v) + "'";
        return false;
      }
      a->options.hasRect = true;
    } else if (s == "--selection") {
      a->options.useSelection = true;
    } else if (s == "--settings-dir") {
      if (!value(&v)) return false;
      if (!*v) {
        *error = "--settings-dir wants a folder";
        return false;
      }
      a->options.settingsDir = v;
    } else if (s == "--abort-after") {
      long n = 0;
      if (!value(&v)) return false;
      // The upper bound of INT_MAX keeps the cast to int below exact. Zero is valid and makes the
      // first abort test answer "stop".
      if (!ParseInt(v, 0, INT_MAX, &n)) {
        *error = "--abort-after wants a count of 0 or more, not '" + std::string(v) + "'";
        return false;
      }
      a->options.abortAfter = int(n);
    } else if (s == "--big-coords") {
      if (!value(&v)) return false;
      if (std::strcmp(v, "on") != 0 && std::strcmp(v, "off") != 0) {
        *error = "--big-coords wants on or off, not '" + std::string(v) + "'";
        return false;
      }
      a->options.bigCoords = std::strcmp(v, "on") == 0;
    } else if (s.size() > 1 && s[0] == '-') {
      *error = "unknown option '" + s + "'";
      return false;
    } else {
      // Whatever does not look like an option is a file name, including a lone "-", which is too
      // short for the option test.
      a->files.push_back(argv[i]);
    }
  }
  // Must come before the file count check, so that --help works without any files.
  if (a->help) return true;
  if (a->files.size() != 3) {
    *error = a->files.size() < 3 ? "PLUGIN.8bf, IN.lvim and OUT.lvim are needed" : "too many files given";
    return false;
  }
  // Checked after the loop because the two options may come in either order.
  if (a->options.hasRect && a->options.useSelection) {
    *error = "--rect and --selection exclude each other (a selection sets the filter area)";
    return false;
  }
  // Only the plug-in path goes into the options; CommandRun takes the input and output names from
  // files itself.
  a->options.pluginPath = a->files[0];
  return true;
}

}  // namespace

int CommandRun(int argc, char** argv) {
  RunArgs args;
  std::string error;
  // A bad command line is reported on stderr with the usage status, while a request for help
  // prints to stdout and counts as success.
  if (!ParseArgs(argc, argv, &args, &error)) {
    std::fprintf(stderr, "testhost run: %s\n(testhost run --help lists the options)\n", error.c_str());
    return kExitUsage;
  }
  if (args.help) {
    std::fputs(kRunUsage, stdout);
    return kExitOk;
  }
  const std::string in = args.files[1], out = args.files[2];

  LvimImage image;
  // The input is read in full before the plug-in is run, so an unreadable image ends the command
  // early.
  if (!ReadLvimFile(in, &image, &error)) {
    std::fprintf(stderr, "testhost run: %s\n", error.c_str());
    return kExitFailure;
  }
  RunOutcome outcome;
  // Running out of memory during the run becomes an ordinary failure message here. The write comes
  // after this block, so no output has been started at that point.
  try {
    outcome = RunPluginOnImage(args.options, &image);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "testhost run: the host ran out of memory; %s not written\n", out.c_str());
    return kExitFailure;
  }
  if (outcome.failure != RunFailure::none) {
    std::fprintf(stderr, "testhost run: %s; %s not written\n", outcome.message.c_str(), out.c_str());
    // A failure blamed on the options gives the same exit status as a command line that did not
    // parse, 2 by the usage text; the other failures give 1.
    return outcome.failure == RunFailure::options ? kExitUsage : kExitFailure;
  }
  // The run works on image in place, so the object that was read is now the result. Its size and
  // depth are printed from there too, which shows the depth after any conversion by --depth.
  if (!WriteLvimFile(out, image, &error)) {
    std::fprintf(stderr, "testhost run: %s\n", error.c_str());
    return kExitFailure;
  }
  std::printf("wrote      %s (%d x %d RGB %d-bit)\n", out.c_str(), int(image.width), int(image.height),
              int(image.depth));
  return kExitOk;
}
