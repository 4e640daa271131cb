/*
 * Answers a request for a register value by recording a failure, and registers the class by name.
 */
#include "relvo/hwPrimitives/tBrannetRelayState.h"

#include "common/status.h"
#include "platform/objects/registration.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\hwPrimitives\tBrannetRelayState)"};
constexpr tFailure kNoRegisterImage{kStatusCannotHandle, kUnit, 86};

}  // namespace

// Touches only the status, so the caller's value stays as it was.
void tBrannetRelayState::getRegisterValue(u32, u32, u32&, tStatus2& status) const { kNoRegisterImage.record(status); }

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tBrannetRelayState)
