// Numeric helpers kept with Pellimar's operator for radial weighting.
#pragma once

// Modified Bessel function of the first kind, order zero, by its power
// series; stops after the first term no greater than 1e-9 of the sum.
double BesselI0(double x);

// 1 - (x^2 + y^2) / r^2 where that is positive, else 0.
double RadialWeight(double x, double y, double r);
