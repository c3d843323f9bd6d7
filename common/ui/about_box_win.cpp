// Placeholder until the about box lands.
#include "frame.h"

void DoAbout(AboutRecord*) {}
