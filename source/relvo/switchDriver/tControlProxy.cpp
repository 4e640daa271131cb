/*
 * Keeps the driver proxy of a client and checks for it before each request, so that a call made
 * too early ends as a failure in the status and not as a null dereference.
 */
#include "relvo/switchDriver/tControlProxy.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kNotInitialized{kStatusCannotHandle, {R"(source\relvo\switchDriver\tControlProxy)"}, __LINE__};

}  // namespace

void tControlProxy::obtainFrom(const nQVBROD120::iDriverProxy& source, tStatus2& status) {
  guarded(status, [&] { proxy = source.createControlProxy(status); });
}

// An existing proxy is not enough: a failure already in the status gives false too.
bool tControlProxy::require(const tFailure& missing, tStatus2& status) const {
  if (!proxy) missing.record(status);
  return status.isNotFatal();
}

bool tControlProxy::require(tStatus2& status) const { return require(kNotInitialized, status); }

void tControlProxy::control(u32 code, nQVBROD100::iControlParameterBlock* request,
                            nQVBROD100::iControlParameterBlock* reply, tStatus2& status) {
  if (require(status)) proxy->control(code, request, reply, status);
}

}  // namespace nRELVO100
