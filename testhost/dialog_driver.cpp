/*
 * Finds a dialog of this process and works it through window messages from another thread, then
 * copies its pixels and can write them as a PNG. Sent messages return after the dialog's thread
 * has handled them, so state can be read straight afterwards; posted ones go through its message
 * loop and may still be pending when the method returns. Waiting is done by polling with short
 * sleeps.
 */
#include "dialog_driver.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// Sleep between polls. The timeouts add up these nominal steps rather than reading a clock, so
// real waits can run longer.
constexpr DWORD kPollMs = 10;

}  // namespace

namespace {

struct DialogSearch {
  const char* caption;
  HWND found;
};

// Only this process's dialogs: other programs on the same Wine server may
// show a dialog with the same caption.
BOOL CALLBACK MatchDialog(HWND window, LPARAM data) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char name[16] = {0}, caption[256] = {0};
  GetClassNameA(window, name, sizeof name);
  GetWindowTextA(window, caption, sizeof caption);
  if (process == GetCurrentProcessId() && std::strcmp(name, "#32770") == 0 &&
      (search->caption == nullptr || std::strcmp(caption, search->caption) == 0) &&
      IsWindowVisible(window)) {
    search->found = window;
    // FALSE ends the enumeration at the first match; going on would let a later window overwrite
    // it.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// Searches before looking at the timeout, so a timeout of 0 still makes one attempt. With 25 it
// searches at 0, 10, 20 and 30 counted milliseconds and then gives up with null.
HWND DialogDriver::FindDialog(const char* caption, DWORD timeoutMs) {
  for (DWORD waited = 0;; waited += kPollMs) {
    DialogSearch search = {caption, nullptr};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (waited >= timeoutMs) return nullptr;
    Sleep(kPollMs);
  }
}

std::string DialogDriver::Text(int id) const {
  // Text beyond 511 characters is cut off.
  char text[512] = {0};
  GetDlgItemTextA(dialog_, id, text, sizeof text);
  return text;
}

int DialogDriver::SliderPosition(int id) const {
  return int(SendDlgItemMessageA(dialog_, id, TBM_GETPOS, 0, 0));
}
int DialogDriver::SliderMinimum(int id) const {
  return int(SendDlgItemMessageA(dialog_, id, TBM_GETRANGEMIN, 0, 0));
}
int DialogDriver::SliderMaximum(int id) const {
  return int(SendDlgItemMessageA(dialog_, id, TBM_GETRANGEMAX, 0, 0));
}

// TBM_SETPOS moves the thumb without notifying the parent, so the scroll message a real drag would
// cause is sent by hand. The position travels in the high 16 bits of wParam.
void DialogDriver::MoveSlider(int id, int position, int code) const {
  SendDlgItemMessageA(dialog_, id, TBM_SETPOS, TRUE, position);
  SendMessageA(dialog_, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(Item(id)));
}

void DialogDriver::ReleaseSlider(int id) const {
  SendMessageA(dialog_, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(Item(id)));
}

// Visits each integer position in either direction: from 3 to 1 it reports 2, then 1, then
// releases. When the slider already stands at the target, just the release is sent.
void DialogDriver::DragSlider(int id, int to, const std::function<void(int)>& afterStep) const {
  const int from = SliderPosition(id);
  const int step = to >= from ? 1 : -1;
  for (int p = from; p != to;) {
    p += step;
    MoveSlider(id, p);
    if (afterStep) afterStep(p);
  }
  ReleaseSlider(id);
}

void DialogDriver::Click(int id) const { SendMessageA(Item(id), BM_CLICK, 0, 0); }

// CB_SETCURSEL sends no notification of its own, so the dialog would not react to the new choice
// without these two WM_COMMAND messages.
void DialogDriver::ChooseComboEntry(int id, int index) const {
  SendDlgItemMessageA(dialog_, id, CB_SETCURSEL, index, 0);
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(Item(id)));
}

void DialogDriver::TypeIntoCombo(int id, const std::string& text) const {
  // A combo box without an edit child, such as a plain drop-down list, makes the call do nothing.
  HWND edit = FindWindowExA(Item(id), nullptr, "Edit", nullptr);
  if (edit == nullptr) return;
  for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// The focus belongs to the dialog's thread, so it is asked for through GetGUIThreadInfo; without a
// focus window the dialog itself gets the key. The messages are posted so that they pass through
// the message loop, where dialog keys such as Tab and Escape are handled.
void DialogDriver::PressKey(UINT virtualKey) const {
  GUITHREADINFO info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  HWND target = dialog_;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog_, nullptr), &info) && info.hwndFocus)
    target = info.hwndFocus;
  const UINT scan = MapVirtualKeyA(virtualKey, 0);
  PostMessageA(target, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
  // The two top bits mark the key as previously down and now being released.
  PostMessageA(target, WM_KEYUP, virtualKey, 1 | (scan << 16) | (3u << 30));
}

void DialogDriver::ClickAt(int x, int y) const {
  PostMessageA(dialog_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(dialog_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void DialogDriver::PlaceItem(int id, const RECT& r) const {
  SetWindowPos(Item(id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT DialogDriver::ItemRect(int id) const {
  RECT r = {0, 0, 0, 0};
  GetWindowRect(Item(id), &r);
  // The two corners of the rectangle are mapped as two points, from screen to client coordinates.
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT DialogDriver::WindowRect() const {
  RECT r = {0, 0, 0, 0};
  GetWindowRect(dialog_, &r);
  return r;
}

// Forces pending painting, then sends WM_NULL, which returns once the dialog's thread is answering
// messages. It ends when no update region is left, or silently after 200 rounds, about two seconds
// of sleeping.
void DialogDriver::Settle() const {
  for (int i = 0; i < 200; ++i) {
    RedrawWindow(dialog_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SendMessageA(dialog_, WM_NULL, 0, 0);
    if (!GetUpdateRect(dialog_, nullptr, FALSE)) return;
    Sleep(kPollMs);
  }
}

void DialogDriver::Repaint() const {
  InvalidateRect(dialog_, nullptr, FALSE);
  Settle();
}

namespace {

// width x height pixels of a device context, from its origin.
WindowPixels CopyPixels(HDC source, int width, int height) {
  WindowPixels out;
  out.width = width;
  out.height = height;
  if (width <= 0 || height <= 0) return out;
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // The negative height makes the bitmap top-down, so row 0 of the result is the top row. Rows of
  // 32-bit pixels need no padding, which lets the loop below read them as one run.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC memory = CreateCompatibleDC(source);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // GDI may batch the blit; the bits must not be read directly before the flush.
  GdiFlush();
  out.pixels.resize(size_t(width) * height);
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = p[i] & 0x00FFFFFF;
  // A bitmap must be out of the device context before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return out;
}

}  // namespace

WindowPixels DialogDriver::Capture() const {
  RECT client;
  GetClientRect(dialog_, &client);
  HDC dc = GetDC(dialog_);
  WindowPixels out = CopyPixels(dc, client.right, client.bottom);
  ReleaseDC(dialog_, dc);
  return out;
}

WindowPixels DialogDriver::CaptureWindow() const {
  const RECT r = WindowRect();
  HDC dc = GetWindowDC(dialog_);
  WindowPixels out = CopyPixels(dc, r.right - r.left, r.bottom - r.top);
  ReleaseDC(dialog_, dc);
  return out;
}

bool DialogDriver::WaitClosed(DWORD timeoutMs) const {
  for (DWORD waited = 0; IsWindow(dialog_); waited += kPollMs) {
    if (waited >= timeoutMs) return false;
    Sleep(kPollMs);
  }
  return true;
}

// Gives a dialog that is already closing half a second before cancelling it. The cancel is posted,
// so this thread does not block inside the dialog's handler, and the wait after it is bounded by
// the default timeout.
void DialogDriver::EndIfOpen() const {
  if (WaitClosed(500)) return;
  PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  WaitClosed();
}

namespace {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // The subtraction turns the low bit into a mask of all ones or all zeros, so the polynomial is
    // applied just when that bit is set.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, as PNG
// requires.
void Chunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& data) {
  PutU32(png, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png->insert(png->end(), body.begin(), body.end());
  PutU32(png, Crc32(body.data(), body.size()));
}

}  // namespace

// Each row becomes a filter byte and three bytes per pixel, so a 2x2 image gives 2 * (1 + 6) = 14
// raw bytes. These are wrapped uncompressed, which needs no compression library.
bool WritePng(const std::string& path, const WindowPixels& image) {
  std::vector<uint8_t> raw;
  raw.reserve(size_t(image.height) * (1 + 3 * size_t(image.width)));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);   // no filter
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = image.At(x, y);
      raw.push_back(uint8_t(p >> 16));
      raw.push_back(uint8_t(p >> 8));
      raw.push_back(uint8_t(p));
    }
  }
  // zlib stream of stored blocks.
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes: 70000 raw bytes become blocks of 65535 and 4465, the
  // second flagged as last. The at == 0 test lets empty input still produce one final block. Each
  // length is followed by its complement, low byte first.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
    if (last) break;
  }
  // The Adler-32 of the raw bytes closes the zlib stream, high byte first, unlike the block
  // lengths.
  PutU32(&z, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(&header, uint32_t(image.width));
  PutU32(&header, uint32_t(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});   // 8-bit RGB
  Chunk(&png, "IHDR", header);
  Chunk(&png, "IDAT", z);
  Chunk(&png, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}
