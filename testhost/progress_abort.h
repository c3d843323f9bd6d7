// The host's progress report (printed on the terminal) and its abort test
// (answers as configured).
#pragma once

#include <cstdio>
#include <vector>

#include "filter_record.h"

struct ProgressCall {
  int32 done;
  int32 total;
};

enum class AbortPolicy {
  never,
  always,
  afterCalls,   // false for the first n calls, true from then on
};

ProgressProc HostProgressProc();
TestAbortProc HostAbortProc();

// Where progress lines go; NULL keeps them quiet. Default: stdout.
void SetProgressOutput(FILE* out);
const std::vector<ProgressCall>& ProgressLog();
void SetAbortPolicy(AbortPolicy policy, int calls = 0);
int AbortCalls();
// Clears the log and the abort count; the policy becomes never.
void ResetProgressAbort();
