#include "pellimar_numeric.h"

double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  // The series always ends: terms shrink once k passes x / 2, and an
  // infinite or NaN term fails the comparison and stops the loop too.
  for (double k = 1.0;; k += 1.0) {
    const double q = x / (2.0 * k);
    term *= q * q;
    sum += term;
    if (!(term > 1e-9 * sum)) break;
  }
  return sum;
}

double RadialWeight(double x, double y, double r) {
  const double w = 1.0 - (x * x + y * y) / (r * r);
  return w > 0.0 ? w : 0.0;   // NaN (r = 0 at the centre) falls to 0 as well
}
