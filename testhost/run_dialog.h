// The host's hand on the plug-in's settings dialog during a run: a second
// thread waits for the dialog while the host's thread sits in the start
// selector, reports the positions it opened with, sets the requested ones
// with the sliders as a user would, and presses OK or Cancel - or leaves
// the dialog to the user on screen.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "run_sliders.h"

enum class DialogAction {
  accept,        // set the sliders, press OK
  cancel,        // set the sliders, press Cancel
  interactive,   // set the sliders, then leave the dialog to the user
};

struct DialogReport {
  bool seen = false;             // the dialog showed on screen
  std::vector<SliderSetting> opened;     // every slider as the dialog opened
  std::vector<SliderSetting> accepted;   // every slider when OK was pressed
  std::string refused;           // a setting the dialog could not take; Cancel was pressed
};

class DialogHand {
 public:
  // dialog may be NULL (a plug-in the host has no table for): the hand then
  // answers any dialog of this process and reads no sliders. log receives a
  // line per step (NULL: quiet).
  DialogHand(const PluginDialog* dialog, DialogAction action, std::vector<SliderSetting> settings,
             FILE* log);
  ~DialogHand();
  DialogHand(const DialogHand&) = delete;
  DialogHand& operator=(const DialogHand&) = delete;

  // Starts watching; call before the selectors run.
  void Start();
  // Stops watching (after the selectors have returned) and reports.
  DialogReport Finish();

 private:
  void Watch();
  void Work(void* window);
  std::vector<SliderSetting> ReadSliders(void* window) const;
  void Log(const std::string& line) const;

  const PluginDialog* dialog_;
  DialogAction action_;
  std::vector<SliderSetting> settings_;
  FILE* log_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::thread watcher_;
  DialogReport report_;
};
