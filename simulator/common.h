// The names that the whole simulator uses, and how it records failures.
#pragma once

#include "common/status.h"
#include "platform/blocks/controlParameterBlocks.h"

namespace nSimulator {

using namespace nRELVO100;
using nQVBROD100::iControlParameterBlock;

// For the tFailure sites of a source file.
constexpr tReportingUnit simulatorUnit(const char* file) { return {file, "simulator"}; }

}  // namespace nSimulator
