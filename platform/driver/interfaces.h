// The classes that serve a device. The store names them, and the broker creates them by those names.
#pragma once

#include <string>

#include "platform/driver/proxies.h"
#include "platform/versions/versions.h"

namespace nQVBROD100 {

// Brings a driver that has just started into its first state. Lives for this one call, in which it may use the broker
// and the store.
class PLATFORM_API iDriverInitializer : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iDriverInitializer)

 public:
  virtual void initialize(tDriverProxy& proxy, tStatus2& status) = 0;
};

class PLATFORM_API iDriverClientCompatibilityAdapter : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iDriverClientCompatibilityAdapter)

 public:
  virtual void disableDriver(tStatus2& status) = 0;
  virtual void enableDriver(tStatus2& status) = 0;
};

}  // namespace nQVBROD100

namespace nQVBROD120 {

// The driver side of one device: what a driver-side library implements, and registers with REGISTER_CLASS.
//
// The broker makes one call at a time on a driver, from any thread, and none after a failure in the status. Drivers of
// different devices run at once. A driver may use the broker for the device that it sits in, such as its carrier, but
// never the other way round, since each call holds its device's lock.
class PLATFORM_API iDriver : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iDriver)

 public:
  // The first call. After a failure the driver is destroyed.
  virtual void open(const nQVVANT100::tGUID& device, tStatus2& status) = 0;

  // Where the sender gave no block, this gets an empty one without room. May throw std::bad_alloc.
  virtual void control(u32 code, iControlParameterBlock& request, iControlParameterBlock& reply, tStatus2& status) = 0;
};

// A caller's handle on a device.
class PLATFORM_API iDriverClient : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iDriverClient)

 public:
  // Called once, by the broker.
  virtual void initialize(iDriverProxy& proxy, tStatus2& status) = 0;
  virtual void selfTest(tStatus2& status) = 0;
  virtual void deviceReset(tStatus2& status) = 0;

  // An object that can be cast to the interface, or null. It belongs to the client, unless its class says otherwise.
  virtual nQVVANT100::tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) = 0;
};

// Runs before a driver stops, while it still answers. Lives for this one call.
class PLATFORM_API iDriverFinalizer : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iDriverFinalizer)

 public:
  virtual void initialize(iDriverProxy& proxy, tStatus2& status) = 0;
};

}  // namespace nQVBROD120

namespace nQVJXRPCServer100 {

// The versions of the control protocol that a client speaks.
class PLATFORM_API iNetworkVersion : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iNetworkVersion)

 public:
  virtual void getCurrentNetworkVersion(tYZVersion& version, nQVTRAK100::tStatus2& status) = 0;
  virtual void getOldestCompatibleNetworkVersion(tYZVersion& version, nQVTRAK100::tStatus2& status) = 0;
  virtual void getProductName(std::string& name, nQVTRAK100::tStatus2& status) = 0;
};

}  // namespace nQVJXRPCServer100
