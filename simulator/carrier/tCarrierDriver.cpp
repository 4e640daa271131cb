// A Brannet carrier. One that the store marks simulated has whatever cards its devices claim. Any other plays real
// hardware: it needs its configuration file before it starts, and has only the cards that are fitted.

#include "common/streamItems.h"
#include "platform/driver/interfaces.h"
#include "platform/objects/registration.h"
#include "platform/store/storageSessions.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "qvbrannet/driver/carrierCodes.h"
#include "relvo/pathManager/iAnalogBusReservation.h"
#include "simulator/carrier/fittedCards.h"
#include "simulator/tAnalogBus.h"

namespace nSimulator {
namespace {

using enum nQVBRANNET100::tCarrierCode;

constexpr tReportingUnit kUnit = simulatorUnit("tCarrierDriver");
constexpr tFailure kUnknownCode{kStatusCarrierCannotHandle, kUnit, __LINE__};
constexpr tFailure kNotStarted{kStatusCarrierCannotHandle, kUnit, __LINE__};
constexpr tFailure kNotConfigured{kStatusCarrierCannotHandle, kUnit, __LINE__};
constexpr tFailure kDamagedImage{kStatusBadConfigurationFile, kUnit, __LINE__};
constexpr tFailure kNoCards{kStatusDeviceWithoutCards, kUnit, __LINE__};
constexpr tFailure kNoSuchSlot{kStatusSlotOutOfRange, kUnit, __LINE__};
constexpr tFailure kSlotInUse{kStatusCardInUse, kUnit, __LINE__};
constexpr tFailure kCardNotFitted{kStatusNoCardInSlot, kUnit, __LINE__};
constexpr tFailure kNoSuchDevice{kStatusUnknownDeviceIndex, kUnit, __LINE__};

// What the carrier says about itself and its cards. The library only passes these on.
constexpr u32 kProductId = 29810;
constexpr u16 kRevision = 3;
constexpr u32 kHasLeftNeighbour = 0;
constexpr u32 kHasRightNeighbour = 1;
constexpr u16 kChassis = 1;
constexpr u16 kChassisSlot = 4;
constexpr u32 kSerialNumber = 7304001;
constexpr u32 kDegreesCelsius = 35;
constexpr u32 kFirmwareVersion = 0x0102;
constexpr u8 kCardRevision = 'B';

// A card's value is its slot added to one of these, so that a reader can tell what was asked.
constexpr u32 kCardValue30006 = 600;
constexpr u32 kCardValue30007 = 700;
constexpr u32 kCardValue30009 = 900;

// The seal that rack/make_carrier_file.py puts on an image: the FNV-1a hash of it, lowest byte first.
bool isSealed(std::span<const u8> image) {
  if (image.size() < sizeof(u32)) return false;
  u32 hash = 2166136261;
  for (const u8 byte : image.first(image.size() - sizeof(u32))) hash = (hash ^ byte) * 16777619;
  const std::span<const u8> seal = image.last(sizeof(u32));
  return hash == (seal[0] | seal[1] << 8 | seal[2] << 16 | u32{seal[3]} << 24);
}

}  // namespace

class tCarrierDriver : public virtual nQVBROD120::iDriver {
  OBJECT_CLASS(tCarrierDriver, nQVBROD120::iDriver)

 public:
  void open(const tGUID& device, tStatus2& status) override {
    guarded(status, [&] {
      const nQVSTOV100::tScopedStorageSession storage({}, status);
      const nQVSTOV100::tStorageSessionReaderWithLock reader(storage.get(), status);
      guid = device.getPlain();
      name = reader.getName(guid, status);
      simulated = reader.isSimulated(guid, status) ||
                  nQVSTOV100::nStorageSessionModularInstr::isIVISimulated(reader, guid, status);
      slotCount = nQVSTOV100::tCapabilitiesAccessor::getClassU32Attribute(
          {}, reader.getClassIDForObject(guid, status), nQVTQXA100::kAttributeCarrierSlotCount, status);
      bus = tAnalogBus::of(device);
    });
  }

  void control(u32 code, iControlParameterBlock& request, iControlParameterBlock& reply, tStatus2& status) override {
    switch (code) {
      case kCarrierGetInfo: return writeInformation(reply, status);
      case kCarrierDownloadConfiguration: return configure(request, status);
      case kCarrierInitialize: return start(request, reply, status);
      case kCarrierFinalize: return stop();
    }
    if (!started) return kNotStarted.record(status);
    switch (code) {
      case kCarrierAddDevice: return addDevice(readDevice(request, status), status);
      case kCarrierRemoveDevice: return removeDevice(request.readU32(status), status);
      case kCarrierGetDevices: return writeDevices(reply, status);
      case kCarrierGetGUIDs: return writeDeviceGUIDs(reply, status);
      case kCarrierSelfTest: return selfTest(status);
      case kCarrierReserveLine:
      case kCarrierUnreserveLine:
      case kCarrierIsLineReservable: return reply.writeU32(controlLine(code, request, status), status);
      case kCarrierIsTestPathDetected: return reply.writeU32(!simulated, status);
      case kCarrierGetCardValue30203:
        checkSlot(request.readU32(status), status);
        return reply.writeU8(kCardRevision, status);
      default: return reply.writeU32(getValue(code, request, status), status);
    }
  }

 private:
  void writeInformation(iControlParameterBlock& reply, tStatus2& status) const {
    constexpr u32 kGUIDFollows = 1;
    reply.writeU32(kGUIDFollows, status);
    reply.writeString("nQVBRANNET100::tGUID", status);
    tGUID(guid).writeExternal(reply, status);
    writeFields(reply, std::tie(kRevision, kProductId, kHasLeftNeighbour, kHasRightNeighbour, kChassis, kChassisSlot),
                status);
    reply.writeU32(simulated, status);
  }

  void configure(iControlParameterBlock& request, tStatus2& status) {
    configured = isSealed(request.readBytes(request.readU32(status), status));
    if (!configured) kDamagedImage.record(status);
  }

  void start(iControlParameterBlock& request, iControlParameterBlock& reply, tStatus2& status) {
    const bool wantsCards = request.readU32(status) == 0;
    if (!simulated && !configured) return kNotConfigured.record(status);
    if (wantsCards) writeCards(reply, simulated ? tCards() : readFittedCards(name, slotCount, status), status);
    started = status.isNotFatal();
  }

  // The devices stay, with their lines of the analog bus: their relays have not moved.
  void stop() { started = configured = false; }

  u32 checkSlot(u32 slot, tStatus2& status) const {
    if (slot < 1 || slot > slotCount) kNoSuchSlot.record(status);
    return slot;
  }

  void checkFitted(const tCardDevice& device, tStatus2& status) const {
    if (simulated) return;
    const tCards fitted = readFittedCards(name, slotCount, status);
    for (const auto& [slot, card] : device.cards) {
      if (!fitted.contains(slot) || fitted.at(slot).productId != card.productId) kCardNotFitted.record(status);
    }
  }

  void selfTest(tStatus2& status) const {
    for (const auto& [index, device] : devices) checkFitted(device, status);
  }

  void addDevice(const tCardDevice& device, tStatus2& status) {
    if (device.cards.empty()) kNoCards.record(status);
    for (const auto& [slot, card] : device.cards) {
      checkSlot(slot, status);
      for (const auto& [index, other] : devices) {
        if (other.cards.contains(slot)) kSlotInUse.record(status);
      }
    }
    checkFitted(device, status);
    if (status.isFatal()) return;
    devices.emplace(device.cards.begin()->first, device);
    bus->attach(device.guid);
  }

  void removeDevice(u32 index, tStatus2& status) {
    if (status.isFatal() || !devices.contains(index)) return kNoSuchDevice.record(status);
    bus->detach(devices.at(index).guid, index);
    devices.erase(index);
  }

  void writeDevices(iControlParameterBlock& reply, tStatus2& status) const {
    reply.writeU32(static_cast<u32>(devices.size()), status);
    for (const auto& [index, device] : devices) {
      reply.writeU32(index, status);
      writeDevice(reply, device, status);
    }
  }

  void writeDeviceGUIDs(iControlParameterBlock& reply, tStatus2& status) const {
    reply.writeU32(static_cast<u32>(devices.size()), status);
    for (const auto& [index, device] : devices) device.guid.writeExternal(reply, status);
  }

  // The three words are the holder's slot, the line and the mode. The answer is 1 for a line that is or was to be had.
  u32 controlLine(u32 code, iControlParameterBlock& request, tStatus2& status) {
    const u32 holder = checkSlot(request.readU32(status), status);
    const u32 line = request.readU32(status);
    const u32 mode = request.readU32(status);
    if (status.isFatal()) return 0;
    if (code == kCarrierIsLineReservable) return bus->check(holder, line, mode) == iAnalogBusReservation::kLineUsable;
    code == kCarrierReserveLine ? bus->reserve(holder, line, mode, status) : bus->release(holder, line);
    return 1;
  }

  u32 getValue(u32 code, iControlParameterBlock& request, tStatus2& status) const {
    const auto slot = [&] { return checkSlot(request.readU32(status), status); };
    switch (code) {
      case kCarrierGetValue10009: return kSerialNumber;
      case kCarrierGetValue10010: return kDegreesCelsius;
      case kCarrierGetValue10011: return kFirmwareVersion;
      case kCarrierGetSpareValue: return 0;
      case kCarrierGetDeviceValue20006: return countCards(slot());
      case kCarrierGetCardValue30006: return kCardValue30006 + slot();
      case kCarrierGetCardValue30007: return kCardValue30007 + slot();
      case kCarrierGetCardValue30009: return kCardValue30009 + slot();
    }
    kUnknownCode.record(status);
    return 0;
  }

  // 0 for a device that the carrier has not been given.
  u32 countCards(u32 index) const {
    return devices.contains(index) ? static_cast<u32>(devices.at(index).cards.size()) : 0;
  }

  tYZGUID guid;
  tName name;
  bool simulated = false;
  u32 slotCount = 0;
  std::shared_ptr<tAnalogBus> bus;

  bool configured = false;
  bool started = false;
  std::map<u32, tCardDevice> devices;  // by their lowest slots
};

}  // namespace nSimulator

REGISTER_CLASS(nSimulator::tCarrierDriver)
