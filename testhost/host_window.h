// The host's windows side: the common controls the plug-ins' dialogs rely on
// (trackbar, progress bar), and a hidden top-level window that owns them.
#pragma once

#include <cstdint>

// Registers the trackbar and progress classes once per process.
void RegisterCommonControls();
// The hidden owner window, made on first use; 0 when it cannot be made.
intptr_t HostOwnerWindow();
