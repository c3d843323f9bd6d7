// One filter run on an image file's pixels, the way an image editor applies
// a filter: the plug-in loaded, the image put into the host at the depth
// asked for, parameters (the host holds none yet), prepare, start with the
// settings dialog answered, continue while the plug-in asks, finish. The
// host prints every selector's result and the plug-in's progress.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "image_file.h"
#include "pitypes.h"
#include "run_dialog.h"

struct RunOptions {
  std::string pluginPath;
  DialogAction action = DialogAction::accept;
  std::vector<SliderSetting> settings;   // applied in order with the sliders
  int32 depth = 0;                       // 0: the file's own depth
  bool hasRect = false;                  // filter area: rect, else the
  VRect rect{0, 0, 0, 0};                //   selection's bounds, else the image
  bool useSelection = false;             // the file's mask as the selection
  std::string settingsDir;               // empty: the host's default folder
  int abortAfter = -1;                   // abortProc says "go on" this often, then
                                         //   "stop"; -1: never stops
  bool bigCoords = true;                 // offer 32-bit coordinates
  FILE* log = stdout;                    // steps and progress; NULL: quiet
};

enum class RunFailure {
  none,
  options,   // the request does not fit the plug-in or the image (a usage error)
  host,      // the plug-in cannot be loaded, or the host cannot hold the image
  plugin,    // a selector answered with an error
};

struct RunOutcome {
  RunFailure failure = RunFailure::none;
  std::string message;          // for the user, when failure is not none
  int16 result = noErr;         // the plug-in's code
  int16 failedSelector = -1;
  DialogReport dialog;
};

// Runs the plug-in on *image. On success the image holds the result at the
// depth the plug-in ran at; on any failure it is left exactly as it was.
RunOutcome RunPluginOnImage(const RunOptions& options, LvimImage* image);
