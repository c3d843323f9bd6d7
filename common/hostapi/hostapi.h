// Everything of the host interface in one include.
#pragma once

#include "access_suite.h"
#include "descriptors.h"
#include "filter_record.h"
#include "pitypes.h"
#include "pixel_map.h"
#include "sp_basic_suite.h"
