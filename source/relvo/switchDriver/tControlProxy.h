#pragma once

#include <memory>

#include "common/status.h"
#include "platform/driver/proxies.h"

namespace nRELVO100 {

// The proxy that a client keeps from its initialize on. Until then every request is kStatusCannotHandle.
class RELVOU_API tControlProxy {
 public:
  // The source may give none without a failure.
  void obtainFrom(const nQVBROD120::iDriverProxy& source, tStatus2& status);

  // Null when there is none.
  nQVBROD120::iDriverProxy* get() const { return proxy.get(); }

  // Whether a request can be sent. Records the failure if the proxy is what is missing.
  bool require(const tFailure& missing, tStatus2& status) const;
  bool require(tStatus2& status) const;

  void control(u32 code, nQVBROD100::iControlParameterBlock* request, nQVBROD100::iControlParameterBlock* reply,
               tStatus2& status);
  void control(u32 code, tStatus2& status) { control(code, nullptr, nullptr, status); }

 private:
  std::unique_ptr<nQVBROD120::iDriverProxy> proxy;
};

}  // namespace nRELVO100
