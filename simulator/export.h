#pragma once

#include "platform/base/export.h"

#ifdef RELVOU_BUILDING_SIMULATOR
#define SIMULATOR_API RELVOU_EXPORT
#else
#define SIMULATOR_API RELVOU_IMPORT
#endif
