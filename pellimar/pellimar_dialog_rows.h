// Pellimar's settings dialog: its seven rows, in the order in which the
// dialog sets them up (ascending slider ids).
#pragma once

#include "setting_control.h"

constexpr int32 kPellimarSettingControlCount = 7;
extern const SettingControl PellimarSettingControls[kPellimarSettingControlCount];
