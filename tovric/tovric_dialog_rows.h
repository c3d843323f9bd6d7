// Tovric's settings dialog: its ten rows, in the order of the
// ParameterRecord fields.
#pragma once

#include "setting_control.h"

constexpr int32 kSettingControlCount = 10;
extern const SettingControl SettingControls[kSettingControlCount];
