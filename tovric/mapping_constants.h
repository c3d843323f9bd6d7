// The per-call values of Tovric's mapping pass, from the settings and the
// image's statistics, in the precision the formula uses them, and the
// statistics themselves.
#pragma once

// The extremes of the pixels' luminance Y, and the sum of Y in buffer
// order, unrounded.
struct LuminanceStatistics {
  double maximum = 0.0;
  double minimum = 1e20;
  double sum = 0.0;
};

// The gain table's candidates per channel sum: the doubles from two places
// below to two places above the sum's own value.
constexpr int kGainCandidates = 5;
constexpr int kGainCentre = 2;

struct MappingConstants {
  double invMax, negInvMax;         // 1 / Ymax and -1 / Ymax
  double K;                         // ((Ymax + Ymin) x 0.5) / Ymean
  double L, d;                      // from the luminosity
  double strength, oneMinusStrength, strengthPlus2;
  double saturation, oneMinusSaturation;
  double adaptation, edgeWeight;    // edgeWeight: 0.2 in this depth's precision
  double highlightGain, shadowGain;
  double midtones, contrast, F;     // F = 1 / ((strength + 2) x 4)
  double mean, oneMinusMean;        // Ymean and 1 - Ymean
  float meanSingle;                 // Ymean in single precision
  // Integer samples: C for the channel sums below gainTableSums, or NULL
  // (tone_mapping_kernels.h).
  const double* gainTable = nullptr;
  int gainTableSums = 0;
};
