// Answering a plug-in's modal dialog for a host run without a user: while a
// selector call runs, a helper thread waits for a dialog window of the
// host's thread and presses its OK or Cancel button.
#pragma once

#include <atomic>
#include <thread>

enum class DialogAnswer {
  none,     // leave dialogs to the user (or to a test's own driver)
  ok,
  cancel,
};

class DialogAnswerer {
 public:
  // Starts watching the calling thread's windows (nothing for none).
  explicit DialogAnswerer(DialogAnswer answer);
  // Stops watching; call after the selector call has returned.
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  bool answered() const { return answered_; }

 private:
  void Watch(unsigned long hostThread, int button);

  std::atomic<bool> stop_{false};
  std::atomic<bool> answered_{false};
  std::thread watcher_;
};
