#pragma once

#include "common/status.h"

namespace nRELVO100 {

// The failures of tDriverClient name one file, though its code lies in several.
inline constexpr tReportingUnit kDriverClientUnit{R"(source\relvo\switchDriver\tDriverClient)"};

}  // namespace nRELVO100
