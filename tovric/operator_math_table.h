// The table of the mapping pass's exponential: 2^(j/128) for j = 0..127,
// each as the double nearest to it (high) and the double nearest to the
// remainder (low), so that the pair carries about 106 bits.
#pragma once

struct Exp2Entry {
  double high;
  double low;
};

extern const Exp2Entry kExp2Table[128];

// The reduction of x to k/128 and r shared by the vector exponentials:
// k = round(x 128/ln 2) by adding and taking away the shifter, and
// r = x - k ln2/128 with ln2/128 as a pair whose high part is short enough
// that k times it is exact.
constexpr double kExpInvLn2N = 0x1.71547652b82fep+7;   // 128 / ln 2
constexpr double kExpLn2NHigh = 0x1.62e42fefa0000p-8;  // ln 2 / 128, 36 bits
constexpr double kExpLn2NLow = 0x1.cf79abc9e3b3ap-47;  // the rest of it
constexpr double kExpShifter = 0x1.8p52;               // rounds to an integer when added
constexpr double kExp3 = 1.0 / 6.0;
constexpr double kExp4 = 1.0 / 24.0;
constexpr double kExp5 = 1.0 / 120.0;
// k + 1023 x 128 stays positive down to x = -708.
constexpr long long kExpBias = 1023 * 128;
