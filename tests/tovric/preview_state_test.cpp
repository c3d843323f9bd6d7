// The preview switch, the histogram's shape and the progress report.
#include <gtest/gtest.h>

#include "dialog_progress.h"
#include "preview_switch.h"

#if defined(_WIN32)
#include <windows.h>
#include <commctrl.h>
#endif

static_assert(sizeof(gHistogram) == 255 * sizeof(uint32), "255 counters, none for index 255");

TEST(PreviewSwitch, KeepsWhatWasSet) {
  const int32 saved = GetShowProcessed();
  for (int32 v : {0, 1, 7, -1}) {
    SetShowProcessed(v);
    EXPECT_EQ(GetShowProcessed(), v);
    EXPECT_EQ(gShowProcessed, v);
  }
  SetShowProcessed(saved);
}

#if defined(_WIN32)
namespace {
// Windows need a display under Wine; without one these tests cannot run.
HWND MakeWindow(DWORD style, int width, int height) {
  return CreateWindowExA(0, "STATIC", "", style, 0, 0, width, height, nullptr, nullptr, nullptr,
                         nullptr);
}
}  // namespace

// No window yet, or one that is gone: nothing happens, nothing breaks.
TEST(DialogProgress, WithoutAWindowNothingHappens) {
  gProgressDialog = nullptr;
  SetDialogProgress(40);
  HWND gone = MakeWindow(0, 10, 10);
  if (!gone) GTEST_SKIP() << "no windows without a display";
  DestroyWindow(gone);
  gProgressDialog = gone;
  SetDialogProgress(50);
  gProgressDialog = nullptr;
}

// The report moves the progress bar (item 201) of the dialog.
TEST(DialogProgress, MovesTheDialogsProgressBar) {
  InitCommonControls();
  HWND dialog = MakeWindow(WS_POPUP, 200, 50);
  if (!dialog) GTEST_SKIP() << "no windows without a display";
  HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD, 0, 0, 150, 20, dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(201)), nullptr, nullptr);
  if (!bar) {
    DestroyWindow(dialog);
    GTEST_SKIP() << "no progress bar class in this process";
  }
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  gProgressDialog = dialog;
  for (int16 pct : {40, 50, 100, 40}) {
    SetDialogProgress(pct);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), pct);
  }
  gProgressDialog = nullptr;
  DestroyWindow(dialog);
}
#endif
