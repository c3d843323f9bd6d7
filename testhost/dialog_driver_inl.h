// WithDialog's template body (included by dialog_driver.h).
#pragma once

#include <thread>

template <class HostCall>
auto WithDialog(const char* caption, HostCall host,
                const std::function<void(DialogDriver&)>& script) -> decltype(host()) {
  std::thread driver([caption, &script]() {
    HWND dialog = DialogDriver::FindDialog(caption);
    if (dialog == nullptr) return;
    DialogDriver d(dialog);
    script(d);
    // A script that stopped early (a failed check) must not leave the
    // host's thread in the dialog for ever.
    d.EndIfOpen();
  });
  auto result = host();
  driver.join();
  return result;
}
