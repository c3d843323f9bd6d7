// Pellimar's handlers of the parameters, prepare and start selectors; the
// other selectors use the frame's own. They work on the current call's
// globals and report through the result word.
#pragma once

void PellimarDoParameters();
void PellimarDoPrepare();
void PellimarDoStart();
