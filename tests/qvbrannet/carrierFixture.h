// For the tests that see the library's insides.
#pragma once

#include <string>

#include "platform/blocks/controlParameterBlocks.h"
#include "qvbrannet/tumbit/tStaticBrannetInformation.h"
#include "qvbrannet/tumbit/tumbitSessions.h"
#include "support/status.h"
#include "support/tRack.h"

namespace nQVBRANNET100 {

// Product ids of cards. The first two make devices of one model.
inline constexpr u32 k7316 = 29811;
inline constexpr u32 k7316B = 29963;
inline constexpr u32 k7317 = 29812;
inline constexpr u32 kWide = 30420;
inline constexpr u32 kWithoutTopology = 30073;
inline constexpr u32 kLoner = 29896;  // never one of several in a device

// The process reads the card models once, so every test must have the same ones. Carrier2 is real and empty.
struct tCarrierRack : tRack {
  tCarrierRack() {
    edit(R"("cardProductID": 30420,)", R"("cardProductID": 30420, "slotWidth": 2, "cardModelFlag": true, "legacy": true,
                                          "cardModelValue": 77,)");
    edit(R"(["7318/1-Wire 16x9 Matrix"])", "[]");
    addObjects(R"({"name": "Carrier2", "class": "PXI-7304"})");
  }
};

// Slot and product id of real cards, each of which reports its slot.
inline tCardInfoMap cardsOf(const std::map<u32, u32>& productIds) {
  tCardInfoMap cards;
  for (const auto& [slot, productId] : productIds) {
    tStatus2 status;
    makeSimulatedCardInfo(productId, slot, cards[slot], status);
    cards[slot].simulated = 0;
    cards[slot].reportedValue = slot;
  }
  return cards;
}

inline tDeviceInfo deviceOf(const std::map<u32, u32>& productIds) {
  tStatus2 status;
  tDeviceInfo device;
  u32 result = kBrannetNone;
  device.setCards(cardsOf(productIds), false, true, result, status);
  EXPECT_OK(status);
  return device;
}

// The stored devices by their lowest slot, such as "Big 1 2?, Small 4". A question mark follows what is marked missing.
inline std::string describeStore(const tName& carrier) {
  using namespace nQVTQXA100;
  tStatus2 status;
  const nQVSTOV100::tScopedStorageSession storage({}, status);
  const tStoreReader reader(storage.get(), status);
  const auto mark = [&](const tYZGUID& object) {
    return reader.getAttributeU32(object, kAttributeIsMissing, status) ? "?" : "";
  };
  std::map<u32, std::string> devices;
  for (const tYZGUID& device : reader.getChildren(tRack::guidOf(carrier).getPlain(), status)) {
    std::string text = toUTF8(reader.getName(device, status)) + mark(device);
    u32 lowest = kBrannetNone;
    for (const tYZGUID& card : reader.getChildren(device, status)) {
      const u32 slot = reader.getAttributeU32(card, kAttributeSlot, status);
      text += ' ' + std::to_string(slot) + mark(card);
      lowest = std::min(lowest, slot);
    }
    devices[lowest] = text;
  }
  EXPECT_OK(status);
  std::string text;
  for (const auto& [slot, device] : devices) text += (text.empty() ? "" : ", ") + device;
  return text;
}

inline std::string toHex(std::span<const u8> bytes) {
  std::string text;
  for (const u8 byte : bytes) text += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
  return text;
}

// Blanks are for the reader.
inline std::string fromHex(std::string text) {
  std::erase(text, ' ');
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2)
    bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return bytes;
}

inline void writeHex(nQVBROD100::iControlParameterBlock& block, const std::string& text, tStatus2& status) {
  for (const char byte : fromHex(text)) block.writeU8(static_cast<u8>(byte), status);
}

}  // namespace nQVBRANNET100
