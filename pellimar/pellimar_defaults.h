// Pellimar's default settings.
#pragma once

// Writes Pellimar's defaults into *gParameters. strength and radius are
// not Pellimar settings and keep what the record holds.
void PellimarSetDefaultParameters();
