// Names for what the host prints: result codes and selectors.
#pragma once

#include <string>

#include "pitypes.h"

// "userCanceledErr (-128)"; an unknown code as "error -1234".
std::string ResultCodeName(int16 code);
// "start"; an unknown selector as "selector 9".
std::string SelectorName(int16 selector);
