// Places a dialog over its owner window (the desktop when it has none).
#pragma once

#include <windows.h>

void CenterDialog(HWND dialog);
