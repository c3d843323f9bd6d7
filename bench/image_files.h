// The synthetic photographs as the test host's image files, for timing the
// real plug-ins under Wine (wine_timing.sh).
#pragma once

#include <string>

// Writes photo_<depth>_<W>x<H>.lvim for the full-size limit and the camera
// frame at 8, 16 and 32 bits into dir; false with a message on failure.
bool WriteHostImages(const std::string& dir, std::string* error);
