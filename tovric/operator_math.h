// The sine and exponential of Tovric's mapping pass: double precision,
// within the last place of the C library's (and almost always equal to
// them), and the same on both builds, whose C libraries differ. The i686
// build's own sin and exp are slow x87 code; these are SSE2 throughout.
// The mapping pass runs the vector forms (operator_math_kernels.h); these
// scalar forms give the same bits, one value at a time.
#pragma once

double OperatorSin(double x);
double OperatorExp(double x);
