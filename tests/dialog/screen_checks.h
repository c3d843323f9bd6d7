// Checks of what the dialog window shows, on a capture of its client area.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dialog_driver.h"
#include "expected_preview.h"

// Where the preview's pixels start: 2 pixels inside the frame's corner.
inline POINT PreviewOrigin(const DialogDriver& d, int frameId) {
  const RECT frame = d.ItemRect(frameId);
  return POINT{frame.left + 2, frame.top + 2};
}

// Every preview pixel on screen equals the expected one.
inline ::testing::AssertionResult PreviewShown(const WindowPixels& screen, POINT origin,
                                               const ExpectedPreview& e) {
  int wrong = 0;
  std::string first;
  for (int32 y = 0; y < e.height; ++y)
    for (int32 x = 0; x < e.width; ++x) {
      const int sx = origin.x + x, sy = origin.y + y;
      const uint32_t shown = screen.Contains(sx, sy) ? screen.At(sx, sy) : 0xFFFFFFFFu;
      if (shown != e.Pixel(x, y) && wrong++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): shown " +
                std::to_string(shown) + ", expected " + std::to_string(e.Pixel(x, y));
    }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ, first at " << first;
}

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
