// Reference copy for the equivalence tests: the preview processing as first
// written, in its straightforward form, kept unchanged (in namespace
// reference) so that the fast code can be compared with it bit for bit.
#pragma once

#include "preview_process.h"

namespace reference {

// As ProcessPreviewWith, with the same operators.
void ProcessPreviewWith(const PreviewOperators& operators);

}  // namespace reference
