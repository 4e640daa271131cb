// The clients and initializers of two products whose drivers need no switch model.
#pragma once

#include "relvo/switchDriver/tControlProxy.h"
#include "relvo/switchDriver/tSwitchNetworkVersion.h"

namespace nRELVO100 {

// Passes on reset, disable and enable. There is nothing to test or calibrate.
class RELVOU_API tMinimalDriverClient : public virtual nQVBROD120::iDriverClient,
                                        public virtual nQVBROD100::iDriverClientCompatibilityAdapter,
                                        public tSwitchNetworkVersion {
  OBJECT_CLASS(tMinimalDriverClient, iDriverClient, iDriverClientCompatibilityAdapter, iNetworkVersion)

 public:
  virtual void selfCalibrate(tStatus2&) {}

  // Getting no control proxy is no failure until a request is to be sent.
  void initialize(nQVBROD120::iDriverProxy& source, tStatus2& status) override;

  void selfTest(tStatus2&) override {}
  void deviceReset(tStatus2& status) override;
  tObject* queryInterface(const nQVVANT100::tClass& wanted, tStatus2& status) override;
  void disableDriver(tStatus2& status) override;
  void enableDriver(tStatus2& status) override;

 private:
  tControlProxy proxy;
};

class RELVOU_API t3761DriverClient : public tMinimalDriverClient {
  OBJECT_CLASS(t3761DriverClient, tMinimalDriverClient)
};

class RELVOU_API t9604DriverClient : public tMinimalDriverClient {
  OBJECT_CLASS(t9604DriverClient, tMinimalDriverClient)
};

class RELVOU_API t3761DriverInitializer : public virtual nQVBROD100::iDriverInitializer {
  OBJECT_CLASS(t3761DriverInitializer, iDriverInitializer)

 public:
  void initialize(nQVBROD100::tDriverProxy&, tStatus2&) override {}
};

class RELVOU_API t9604DriverInitializer : public virtual nQVBROD100::iDriverInitializer {
  OBJECT_CLASS(t9604DriverInitializer, iDriverInitializer)

 public:
  void initialize(nQVBROD100::tDriverProxy&, tStatus2&) override {}
};

}  // namespace nRELVO100
