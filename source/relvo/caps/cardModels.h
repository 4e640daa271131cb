#pragma once

#include "relvo/caps/tBrannetCapabilities.h"

namespace nRELVO100 {

// A new record from the table of card models; incomplete after a failure. May throw std::bad_alloc.
tBrannetCapabilities buildCardCapabilities(u32 productId, tStatus2& status);

}  // namespace nRELVO100
