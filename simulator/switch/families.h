#pragma once

#include <string_view>

#include "simulator/switch/tHardware.h"

namespace nSimulator {

// The hardware that goes with an encoder class, with every relay open. Null on a failure. May throw std::bad_alloc.
std::unique_ptr<tHardware> createHardware(std::string_view encoderClass, u32 productID, tStatus2& status);

}  // namespace nSimulator
