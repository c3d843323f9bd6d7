// Refusing one heap allocation on request, to walk every out-of-memory path
// of a call. The test program is linked with malloc wrapped; the wrapper
// passes every request through unless a refusal is armed.
#pragma once

// The allocation `skip` requests from now is refused (0: the next one).
void RefuseAllocationAfter(int skip);
// Disarms; true when the armed refusal happened.
bool StopRefusing();
