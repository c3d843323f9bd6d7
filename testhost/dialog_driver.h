// Driving a plug-in's modal dialog the way a user would, from a second
// thread while the host's thread sits in the dialog's message loop: find
// the dialog by its caption, move sliders, read fields, click buttons,
// choose combo entries, and read back what the window shows.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The dialog's pixels, top-down, 0x00RRGGBB each.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

class DialogDriver {
 public:
  // Waits up to timeoutMs for a visible dialog window of this process with
  // this caption (any caption for NULL).
  static HWND FindDialog(const char* caption, DWORD timeoutMs = 10000);

  explicit DialogDriver(HWND dialog) : dialog_(dialog) {}
  HWND dialog() const { return dialog_; }
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }

  std::string Text(int id) const;
  int SliderPosition(int id) const;
  int SliderMinimum(int id) const;
  int SliderMaximum(int id) const;

  // One step of a drag or key press: the slider moves to `position` and the
  // dialog hears the scroll code (TB_THUMBTRACK by default).
  void MoveSlider(int id, int position, int code = TB_THUMBTRACK) const;
  // The end of the interaction (TB_ENDTRACK).
  void ReleaseSlider(int id) const;
  // Every position from the slider's current one to `to`, then the release.
  void DragSlider(int id, int to, const std::function<void(int position)>& afterStep = {}) const;

  void Click(int id) const;
  // Selects list entry `index` and tells the dialog as a list choice does.
  void ChooseComboEntry(int id, int index) const;
  // Types into the combo box's edit field, as a user typing there.
  void TypeIntoCombo(int id, const std::string& text) const;
  // A key press sent to the window with the focus in the dialog.
  void PressKey(UINT virtualKey) const;
  // A left click at a point of the dialog's client area.
  void ClickAt(int x, int y) const;

  // Moves and sizes a control (client coordinates, pixels).
  void PlaceItem(int id, const RECT& rect) const;
  // A control's window rectangle in the dialog's client coordinates.
  RECT ItemRect(int id) const;
  RECT WindowRect() const;

  // Repaints what is invalid now and waits until the dialog has painted.
  void Settle() const;
  // Invalidates the whole client area, then settles.
  void Repaint() const;
  // The client area as it stands on screen.
  WindowPixels Capture() const;
  // The whole window, frame and caption included.
  WindowPixels CaptureWindow() const;

  // Waits until the dialog window is gone.
  bool WaitClosed(DWORD timeoutMs = 10000) const;
  // Cancels the dialog when it is still open after a short wait.
  void EndIfOpen() const;

 private:
  HWND dialog_;
};

// Runs `script` on a second thread with a driver for the dialog titled
// `caption` (any dialog of this process for NULL) while `host` (the call that opens the modal dialog) runs on
// this one. The script should end the dialog; if it cannot find the dialog
// it returns at once. Returns what `host` returned.
template <class HostCall>
auto WithDialog(const char* caption, HostCall host,
                const std::function<void(DialogDriver&)>& script) -> decltype(host());

// Writes 0x00RRGGBB pixels as an 8-bit RGB PNG (stored, uncompressed).
bool WritePng(const std::string& path, const WindowPixels& image);

#include "dialog_driver_inl.h"
