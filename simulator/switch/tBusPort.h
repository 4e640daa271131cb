#pragma once

#include "relvo/pathManager/iAnalogBusReservation.h"
#include "simulator/tAnalogBus.h"

namespace nSimulator {

// One device's way to its analog bus. It gives up its lines when it goes.
class tBusPort final : public iAnalogBusReservation {
 public:
  tBusPort(std::shared_ptr<tAnalogBus> bus, const tGUID& guid, u32 device)
      : bus(std::move(bus)), guid(guid), device(device) {}
  tBusPort(const tBusPort&) = delete;
  tBusPort& operator=(const tBusPort&) = delete;
  ~tBusPort() override {
    if (!isDetached()) bus->releaseAll(device);
  }

  // If so, its slot and the lines held from there may be another device's by now.
  bool isDetached() { return bus->wasDetached(guid); }

  tAnalogBus& getBus() { return *bus; }
  tAnalogBus::tHolds saveHolds() { return bus->saveHolds(device); }
  void restoreHolds(tAnalogBus::tHolds&& saved) { bus->restoreHolds(device, std::move(saved)); }

  u32 needsReservationLock(tStatus2& status) override { return status.isNotFatal(); }
  void acquireReservationLock(tStatus2& status) override {
    if (status.isNotFatal()) bus->lock();
  }
  void releaseReservationLock(tStatus2& status) override {
    if (status.isNotFatal()) bus->unlock();
  }

  void reserveAnalogBusLine(u32 line, u32 mode, tStatus2& status) override { bus->reserve(device, line, mode, status); }
  void releaseAnalogBusLine(u32 line, tStatus2& status) override {
    if (status.isNotFatal()) bus->release(device, line);
  }
  u32 checkAnalogBusLine(u32 line, u32 mode, tStatus2& status) override {
    return status.isFatal() ? kLineUsable : bus->check(device, line, mode);
  }
  void releaseAllAnalogBusLines(tStatus2& status) override {
    if (status.isNotFatal()) bus->releaseAll(device);
  }

 private:
  const std::shared_ptr<tAnalogBus> bus;
  const tGUID guid;
  const u32 device;
};

}  // namespace nSimulator
