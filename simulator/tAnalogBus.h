#pragma once

#include <map>
#include <memory>
#include <set>

#include "platform/os/tRecursiveMutex.h"
#include "simulator/common.h"

namespace nSimulator {

// The analog bus of one carrier: which of its devices hold which lines. A device is known by its lowest slot, and the
// modes and answers are those of iAnalogBusReservation.
//
// A device never stands in its own way. Two devices can hold a line together only if both share it, in the same mode.
// Any thread may call; whoever needs several calls to agree locks the bus around them.
class tAnalogBus {
 public:
  struct tHold {
    u32 count = 0;
    u32 mode = 0;
  };
  using tHolds = std::map<u32, tHold>;  // by line

  // The same bus for as long as anybody keeps it. May throw std::bad_alloc.
  static std::shared_ptr<tAnalogBus> of(const tGUID& carrier);

  void lock() { mutex.lock(); }
  void unlock() { mutex.unlock(); }

  u32 check(u32 device, u32 line, u32 mode);

  // Each reservation needs its own release. Releasing a line that the device does not hold does nothing.
  void reserve(u32 device, u32 line, u32 mode, tStatus2& status);
  void release(u32 device, u32 line);
  void releaseAll(u32 device);

  // The carrier says which devices come and go, since the driver of one that has gone still runs and may have clients.
  // Only detach may throw std::bad_alloc.
  void attach(const tGUID& guid);
  void detach(const tGUID& guid, u32 device);
  bool wasDetached(const tGUID& guid);

  // For undoing, with the bus locked in between. Only the first may throw std::bad_alloc.
  tHolds saveHolds(u32 device);
  void restoreHolds(u32 device, tHolds&& saved);

 private:
  nOS::tRecursiveMutex mutex;
  std::map<u32, tHolds> holdsOfDevice;
  std::set<tYZGUID> detached;
};

}  // namespace nSimulator
