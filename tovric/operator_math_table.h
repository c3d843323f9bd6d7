// The table of the mapping pass's exponential: 2^(j/128) for j = 0..127,
// each as the double nearest to it (high) and the double nearest to the
// remainder (low), so that the pair carries about 106 bits.
#pragma once

struct Exp2Entry {
  double high;
  double low;
};

extern const Exp2Entry kExp2Table[128];
