// The testhost commands; each returns the process exit code.
#pragma once

// Exit codes: 0 done, 1 the plug-in or the host failed, 2 bad command line.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int CommandInfo(int argc, char** argv);
int CommandSelectors(int argc, char** argv);
int CommandScreenshot(int argc, char** argv);
int CommandRun(int argc, char** argv);
