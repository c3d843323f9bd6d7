// What the processor offers the vector kernels, asked once.
#pragma once

// AVX2, by the processor's own report, which also tells whether the system
// saves the wide registers (without that, AVX2 counts as absent).
bool Avx2Usable();
