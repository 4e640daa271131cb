/*
 * Forwards reset, disable and enable as control codes without parameters, through the one proxy
 * that initialize obtains and that must therefore come first.
 */
#include "relvo/switchDriver/minimalClients.h"

#include "platform/objects/registration.h"
#include "relvo/switchDriver/controlCodes.h"

DEFINE_CLASS(nRELVO100::tMinimalDriverClient)
REGISTER_CLASS(nRELVO100::t3761DriverClient)
REGISTER_CLASS(nRELVO100::t3761DriverInitializer)
REGISTER_CLASS(nRELVO100::t9604DriverClient)
REGISTER_CLASS(nRELVO100::t9604DriverInitializer)

namespace nRELVO100 {

void tMinimalDriverClient::initialize(nQVBROD120::iDriverProxy& source, tStatus2& status) {
  proxy.obtainFrom(source, status);
}

// Uses the plain reset code, since there is no switch state to send along.
void tMinimalDriverClient::deviceReset(tStatus2& status) { proxy.control(kControlReset, status); }

void tMinimalDriverClient::disableDriver(tStatus2& status) { proxy.control(kControlDisableDriver, status); }

void tMinimalDriverClient::enableDriver(tStatus2& status) { proxy.control(kControlEnableDriver, status); }

// Null means either an earlier failure or a class other than these three; the status tells which.
nQVVANT100::tObject* tMinimalDriverClient::queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  return isOneOf<iDriverClient, iDriverClientCompatibilityAdapter, iNetworkVersion>(wanted) ? this : nullptr;
}

}  // namespace nRELVO100
