#include "run_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include "dialog_driver.h"

namespace {

constexpr DWORD kPollMs = 10;

}  // namespace

DialogHand::DialogHand(const PluginDialog* dialog, DialogAction action,
                       std::vector<SliderSetting> settings, FILE* log)
    : dialog_(dialog), action_(action), settings_(std::move(settings)), log_(log) {}

DialogHand::~DialogHand() { Finish(); }

void DialogHand::Start() {
  if (watcher_.joinable()) return;
  stop_ = false;
  done_ = false;
  watcher_ = std::thread(&DialogHand::Watch, this);
}

DialogReport DialogHand::Finish() {
  stop_ = true;
  if (!watcher_.joinable()) return report_;
  // Looking for the dialog asks this thread's windows for their captions,
  // so this thread answers its messages until the watcher is done; a plain
  // join would leave the watcher waiting for this thread, and this thread
  // for the watcher.
  while (!done_) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
  }
  watcher_.join();
  return report_;
}

void DialogHand::Log(const std::string& line) const {
  if (!log_) return;
  std::fprintf(log_, "dialog     %s\n", line.c_str());
  std::fflush(log_);
}

// Polls until the dialog shows or the selectors are over: a plug-in whose
// dialog never shows must not keep the host waiting.
void DialogHand::Watch() {
  while (!stop_) {
    HWND window = DialogDriver::FindDialog(dialog_ ? dialog_->caption : nullptr, 0);
    if (window != nullptr) {
      Work(window);
      break;
    }
    Sleep(kPollMs);
  }
  done_ = true;
}

std::vector<SliderSetting> DialogHand::ReadSliders(void* window) const {
  std::vector<SliderSetting> positions;
  if (!dialog_) return positions;
  DialogDriver d(static_cast<HWND>(window));
  for (const DialogSlider& s : dialog_->sliders) positions.push_back({s.name, d.SliderPosition(s.id)});
  return positions;
}

void DialogHand::Work(void* window) {
  DialogDriver d(static_cast<HWND>(window));
  report_.seen = true;
  report_.opened = ReadSliders(window);
  Log(dialog_ ? "opened with " + FormatSliderSettings(report_.opened) : std::string("opened"));

  for (const SliderSetting& s : settings_) {
    // The names were checked against the table before the run.
    const int id = dialog_->Find(s.name)->id;
    const int lo = d.SliderMinimum(id), hi = d.SliderMaximum(id);
    std::string refused;
    if (s.position < lo || s.position > hi) {
      refused = s.name + "=" + std::to_string(s.position) + " is outside the slider's range " +
                std::to_string(lo) + ".." + std::to_string(hi);
    } else {
      d.MoveSlider(id, s.position, TB_THUMBPOSITION);
      d.ReleaseSlider(id);
      if (d.SliderPosition(id) != s.position)
        refused = "the " + s.name + " slider did not stay at " + std::to_string(s.position);
    }
    if (!refused.empty()) {
      report_.refused = refused;
      Log(refused + "; pressing Cancel");
      d.Click(IDCANCEL);
      return;
    }
    Log("set " + s.name + "=" + std::to_string(s.position));
  }

  switch (action_) {
    case DialogAction::interactive:
      Log("left to the user: press OK or Cancel");
      return;
    case DialogAction::cancel:
      Log("pressing Cancel");
      d.Click(IDCANCEL);
      return;
    case DialogAction::accept:
      report_.accepted = ReadSliders(window);
      Log(dialog_ ? "pressing OK with " + FormatSliderSettings(report_.accepted)
                  : std::string("pressing OK"));
      d.Click(IDOK);
      return;
  }
}
