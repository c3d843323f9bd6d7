// Placeholder until the settings dialog lands: the dialog fails to open.
#include "frame.h"

int32 RunMainDialog() { return -1; }
