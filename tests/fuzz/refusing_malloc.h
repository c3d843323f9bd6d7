// Refusing the C heap on request. The fuzz targets link with
// --wrap=malloc, so every malloc of the code under test comes here first.
#pragma once

namespace fuzz {

// From now on, malloc call number n (from 1) returns NULL; 0 refuses none.
void RefuseMallocCall(int n);
// Whether the refusal has happened since RefuseMallocCall.
bool MallocWasRefused();

}  // namespace fuzz
