/*
 * Provides the two callbacks a plug-in calls while it works, one reporting progress and one asking
 * whether to stop. Both work on file-level state that the setters change and ResetProgressAbort
 * clears, except for the output stream, which a reset keeps.
 */
#include "progress_abort.h"

namespace {

FILE* gOutput = stdout;
std::vector<ProgressCall> gLog;
AbortPolicy gPolicy = AbortPolicy::never;
int gAbortAfter = 0;
int gAbortCalls = 0;

void PI_CDECL Progress(int32 done, int32 total) {
  gLog.push_back(ProgressCall{done, total});
  if (!gOutput) return;
  if (total > 0) {
    // Widened first, since done × 100 overflows 32 bits above 21474836.
    int percent = int(int64(done) * 100 / total);
    std::fprintf(gOutput, "progress %d/%d (%d%%)\n", int(done), int(total), percent);
  } else {
    std::fprintf(gOutput, "progress %d/%d\n", int(done), int(total));
  }
  std::fflush(gOutput);
}

Boolean PI_CDECL Abort() {
  // Holds the calls before this one: with a limit of 2, calls 0 and 1 continue and call 2 aborts.
  int n = gAbortCalls++;
  switch (gPolicy) {
    case AbortPolicy::always: return 1;
    case AbortPolicy::afterCalls: return n >= gAbortAfter ? 1 : 0;
    case AbortPolicy::never: break;
  }
  return 0;
}

}  // namespace

ProgressProc HostProgressProc() { return Progress; }
TestAbortProc HostAbortProc() { return Abort; }

void SetProgressOutput(FILE* out) { gOutput = out; }
const std::vector<ProgressCall>& ProgressLog() { return gLog; }

void SetAbortPolicy(AbortPolicy policy, int calls) {
  gPolicy = policy;
  gAbortAfter = calls;
}

int AbortCalls() { return gAbortCalls; }

void ResetProgressAbort() {
  gLog.clear();
  gPolicy = AbortPolicy::never;
  gAbortAfter = 0;
  gAbortCalls = 0;
}
