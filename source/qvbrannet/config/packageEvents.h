#pragma once

#include "platform/base/types.h"

namespace nQVBRANNET100 {

// The configuration code's share of a package event. Returns a status code.
i32 handlePackageEvent(u32 event);

}  // namespace nQVBRANNET100
