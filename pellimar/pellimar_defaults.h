// Pellimar's default settings.
#pragma once

#include "parameter_record.h"

// Writes Pellimar's defaults into a record, and into *gParameters.
// strength and radius are not Pellimar settings and keep what the record
// holds.
void WritePellimarDefaults(ParameterRecord& p);
void PellimarSetDefaultParameters();
