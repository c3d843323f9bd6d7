// testhost: a filter host for trying the plug-ins from the command line.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

// The caller picks the stream: stdout when help was asked for, stderr when the command line was
// wrong, so that usage text does not mix with a command's normal output.
void PrintUsage(FILE* out) {
  std::fprintf(out,
               "usage: testhost info PLUGIN.8bf\n"
               "       testhost selectors PLUGIN.8bf [--16bit-coords] [--size WxH] "
               "[--depth 8|16|32]\n"
               "                 [--dialog cancel|ok]\n"
               "       testhost screenshot PLUGIN.8bf OUT.png [--image FILE.lvim | --size WxH] "
               "[--depth 8|16|32]\n"
               "       testhost run PLUGIN.8bf IN.lvim OUT.lvim [--set NAME=POS]... [options]\n"
               "  info       prints the plug-in's property list\n"
               "  selectors  calls parameters, prepare, start, continue and finish on a\n"
               "             synthetic RGB image and prints each result code; the host\n"
               "             answers the settings dialog (Cancel by default)\n"
               "  screenshot writes a PNG of the settings dialog on an image\n"
               "  run        applies the plug-in to a host image file, its dialog worked by\n"
               "             the host (testhost run --help)\n");
}

}  // namespace

// Picks a command by exact, case-sensitive match and hands its result back as the process's exit
// code.
int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const char* command = argv[1];
  // Commands get only what follows their name: for "testhost info a.8bf", argc is 3, so
  // CommandInfo receives a count of 1 and an array that starts at "a.8bf".
  if (std::strcmp(command, "info") == 0) return CommandInfo(argc - 2, argv + 2);
  if (std::strcmp(command, "selectors") == 0) return CommandSelectors(argc - 2, argv + 2);
  if (std::strcmp(command, "screenshot") == 0) return CommandScreenshot(argc - 2, argv + 2);
  if (std::strcmp(command, "run") == 0) return CommandRun(argc - 2, argv + 2);
  // Asking for help counts as success, unlike a missing or unknown command, which prints the same
  // text but returns kExitUsage.
  if (std::strcmp(command, "help") == 0 || std::strcmp(command, "--help") == 0) {
    PrintUsage(stdout);
    return kExitOk;
  }
  std::fprintf(stderr, "testhost: unknown command '%s'\n", command);
  PrintUsage(stderr);
  return kExitUsage;
}
