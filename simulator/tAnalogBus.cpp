#include "simulator/tAnalogBus.h"

#include <mutex>

#include "relvo/pathManager/iAnalogBusReservation.h"

namespace nSimulator {
namespace {

constexpr tReportingUnit kUnit = simulatorUnit("tAnalogBus");
constexpr tFailure kLineReserved{kStatusAnalogBusLineReserved, kUnit, __LINE__};
constexpr tFailure kLineSharedOtherwise{kStatusAnalogBusSharingConflict, kUnit, __LINE__};

nOS::tRecursiveMutex busesMutex;
std::map<tYZGUID, std::weak_ptr<tAnalogBus>> buses;

}  // namespace

std::shared_ptr<tAnalogBus> tAnalogBus::of(const tGUID& carrier) {
  const std::lock_guard lock(busesMutex);
  std::weak_ptr<tAnalogBus>& known = buses[carrier.getPlain()];
  std::shared_ptr<tAnalogBus> bus = known.lock();
  if (!bus) known = bus = std::make_shared<tAnalogBus>();
  return bus;
}

u32 tAnalogBus::check(u32 device, u32 line, u32 mode) {
  const std::lock_guard lock(mutex);
  for (const auto& [other, holds] : holdsOfDevice) {
    const auto held = holds.find(line);
    if (other == device || held == holds.end()) continue;
    const u32 theirs = held->second.mode;
    if (mode == iAnalogBusReservation::kModeExclusive || theirs == iAnalogBusReservation::kModeExclusive) {
      return iAnalogBusReservation::kLineReserved;
    }
    if (mode != theirs) return iAnalogBusReservation::kLineSharingConflict;
  }
  return iAnalogBusReservation::kLineUsable;
}

void tAnalogBus::reserve(u32 device, u32 line, u32 mode, tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard lock(mutex);
    if (const u32 answer = check(device, line, mode); answer != iAnalogBusReservation::kLineUsable) {
      const tFailure& failure = answer == iAnalogBusReservation::kLineReserved ? kLineReserved : kLineSharedOtherwise;
      return failure.record(tDescription().set(kUsageAnalogBusLine, line), status);
    }
    tHold& hold = holdsOfDevice[device][line];
    hold = {hold.count + 1, mode};
  });
}

void tAnalogBus::release(u32 device, u32 line) {
  const std::lock_guard lock(mutex);
  const auto holds = holdsOfDevice.find(device);
  if (holds == holdsOfDevice.end()) return;
  const auto held = holds->second.find(line);
  if (held != holds->second.end() && --held->second.count == 0) holds->second.erase(held);
}

void tAnalogBus::releaseAll(u32 device) { restoreHolds(device, {}); }

void tAnalogBus::attach(const tGUID& guid) {
  const std::lock_guard lock(mutex);
  detached.erase(guid.getPlain());
}

void tAnalogBus::detach(const tGUID& guid, u32 device) {
  const std::lock_guard lock(mutex);
  detached.insert(guid.getPlain());
  releaseAll(device);
}

bool tAnalogBus::wasDetached(const tGUID& guid) {
  const std::lock_guard lock(mutex);
  return detached.contains(guid.getPlain());
}

tAnalogBus::tHolds tAnalogBus::saveHolds(u32 device) {
  const std::lock_guard lock(mutex);
  return holdsOfDevice[device];
}

// A device's entry is never erased, so saving has made the room that this needs.
void tAnalogBus::restoreHolds(u32 device, tHolds&& saved) {
  const std::lock_guard lock(mutex);
  if (const auto holds = holdsOfDevice.find(device); holds != holdsOfDevice.end()) holds->second = std::move(saved);
}

}  // namespace nSimulator
