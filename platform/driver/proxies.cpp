#include "platform/driver/proxies.h"

#include "platform/driver/tDriverBroker.h"

void nQVBROD100::tDriverProxy::control(u32 code, iControlParameterBlock* request, iControlParameterBlock* reply,
                                       tStatus2& status) {
  nQVBROD120::tDriverBroker::controlDriver(device, {}, code, request, reply, status);
}

namespace nQVBROD120 {

std::unique_ptr<iDriverProxy> tDriverProxy::createControlProxy(tStatus2& status) const {
  std::unique_ptr<iDriverProxy> copy;
  guarded(status, [&] { copy = std::make_unique<tDriverProxy>(*this); });
  return copy;
}

void tDriverProxy::control(u32 code, iControlParameterBlock* request, iControlParameterBlock* reply, tStatus2& status) {
  tDriverBroker::controlDriver(device, host, code, request, reply, status);
}

}  // namespace nQVBROD120
