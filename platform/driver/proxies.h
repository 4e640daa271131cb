// What clients, initializers and finalizers send their control requests through.
//
// A request runs on the caller's thread and has been answered when control returns. Either block may be null. The
// reply block keeps what the driver wrote even when the request fails.
#pragma once

#include <memory>
#include <string>

#include "platform/blocks/controlParameterBlocks.h"
#include "platform/objects/tGUID.h"

namespace nQVBROD100 {

// The proxy of an initializer: for a device of this machine.
class PLATFORM_API tDriverProxy {
 public:
  explicit tDriverProxy(const nQVVANT100::tGUID& device) : device(device) {}
  virtual ~tDriverProxy() = default;

  virtual void control(u32 code, iControlParameterBlock* request, iControlParameterBlock* reply, tStatus2& status);
  const nQVVANT100::tGUID& getDeviceGUID() const { return device; }

 private:
  nQVVANT100::tGUID device;
};

}  // namespace nQVBROD100

namespace nQVBROD120 {

using nQVBROD100::iControlParameterBlock;
using nQVTRAK100::tStatus2;

// The proxy of a client or a finalizer. One that is handed to an operation lives only until that returns.
class PLATFORM_API iDriverProxy {
 public:
  virtual ~iDriverProxy() = default;

  // A proxy for the same device that the caller may keep. Null on a failure.
  virtual std::unique_ptr<iDriverProxy> createControlProxy(tStatus2& status) const = 0;

  virtual void control(u32 code, iControlParameterBlock* request, iControlParameterBlock* reply, tStatus2& status) = 0;
  virtual const nQVVANT100::tGUID& getDeviceGUID() const = 0;

  // The system that holds the device and its configuration; empty for this machine.
  virtual const std::string& getHostName() const = 0;
};

// Sends through the broker. It holds nothing of the driver, so it stays usable when that stops and starts again.
class PLATFORM_API tDriverProxy : public iDriverProxy {
 public:
  tDriverProxy(const nQVVANT100::tGUID& device, std::string host) noexcept : device(device), host(std::move(host)) {}

  std::unique_ptr<iDriverProxy> createControlProxy(tStatus2& status) const override;
  void control(u32 code, iControlParameterBlock* request, iControlParameterBlock* reply, tStatus2& status) override;
  const nQVVANT100::tGUID& getDeviceGUID() const override { return device; }
  const std::string& getHostName() const override { return host; }

 private:
  nQVVANT100::tGUID device;
  std::string host;
};

}  // namespace nQVBROD120
