// Placeholder until the descriptor-registry recording lands.
#include "frame.h"

int32 ReadRegistryParameters() { return errPlugInHostInsufficient; }
int32 WriteRegistryParameters() { return errPlugInHostInsufficient; }
