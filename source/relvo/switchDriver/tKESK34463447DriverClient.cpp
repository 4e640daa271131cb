/*
 * Overrides the operations on single relays so that they fail, and leaves everything else to
 * tDriverClient. They all go through refuse, which reports the device's GUID with the failure.
 */
#include "relvo/switchDriver/tKESK34463447DriverClient.h"

#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::tKESK34463447DriverClient)

namespace nRELVO100 {
namespace {

using tClient = tKESK34463447DriverClient;

constexpr tReportingUnit kUnit{R"(source\relvo\switchDriver\tKESK34463447DriverClient)"};

}  // namespace

// The 0 only lets getNumberOfRelays return this call directly; it is no count of relays.
u32 tClient::refuse(u32 line, tStatus2& status) const {
  reportNotSupportedByDevice(getDeviceGUID(), kUnit.component, kUnit.file, line, status);
  return 0;
}

void tClient::immediateRelayOperations(tRelayActions&, tStatus2& status) { refuse(73, status); }
void tClient::getRelayStates(tRelayStateActions&, tStatus2& status) { refuse(87, status); }
void tClient::getRelayCounts(tRelayStateActions&, tStatus2& status) { refuse(101, status); }
void tClient::getRelayNames(tName&, tStatus2& status) { refuse(115, status); }
u32 tClient::getNumberOfRelays(tStatus2& status) { return refuse(128, status); }

}  // namespace nRELVO100
