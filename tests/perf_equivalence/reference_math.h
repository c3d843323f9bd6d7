// The sine and exponential of the reference operator. The one freedom the
// fast operator has is its own sine and exponential, which may differ from
// the C library's in the last place; the reference uses the same two, so
// that everything else can be compared bit for bit. How close they are to
// the C library's is checked on its own (operator_math_test.cpp).
#pragma once

#include "operator_math.h"

namespace reference {

inline double ReferenceSin(double x) { return OperatorSin(x); }
inline double ReferenceExp(double x) { return OperatorExp(x); }

}  // namespace reference
