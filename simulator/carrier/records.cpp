#include "simulator/carrier/records.h"

#include "common/streamItems.h"

namespace nSimulator {
namespace {

auto fieldsOf(auto& card) {
  return std::tie(card.slot, card.simulated, card.productId, card.serialNumber, card.occupiesSlot, card.present,
                  card.modelFlag, card.cardClass);
}

}  // namespace

void writeCards(iObjectWriter& writer, const tCards& cards, tStatus2& status) {
  writer.writeU32(static_cast<u32>(cards.size()), status);
  for (const auto& [slot, card] : cards) {
    writer.writeU32(slot, status);
    writeFields(writer, fieldsOf(card), status);
  }
}

void writeDevice(iObjectWriter& writer, const tCardDevice& device, tStatus2& status) {
  writeCards(writer, device.cards, status);
  writeFields(writer, std::tie(device.productId, device.guid, device.modelName), status);
}

tCardDevice readDevice(iObjectReader& reader, tStatus2& status) {
  tCardDevice device;
  for (u32 left = reader.readU32(status); left > 0 && status.isNotFatal(); --left) {
    tCard& card = device.cards[reader.readU32(status)];
    readFields(reader, fieldsOf(card), status);
  }
  readFields(reader, std::tie(device.productId, device.guid, device.modelName), status);
  return device;
}

}  // namespace nSimulator
