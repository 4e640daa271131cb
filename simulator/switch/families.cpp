// The hardware whose words the simulator executes. The layouts are spelled out here, and not taken from the encoders'
// headers, so that the two sides cannot agree on a mistake.

#include "simulator/switch/families.h"

#include <bit>
#include <span>
#include <utility>

#include "platform/objects/tClass.h"
#include "relvo/command/tBrannetDeviceCommand.h"
#include "relvo/command/tCA2Command.h"

namespace nSimulator {
namespace {

using nQVVANT100::objectCast;

// Both families give each relay of a bank two bits, from bit 0 up.
enum tCoilCode : u32 { kRelease = 0, kSet = 1, kReset = 2, kLeave = 3 };

tCoilCode coilCodeOf(u32 word, u32 index) { return static_cast<tCoilCode>(word >> 2 * index & 3); }

// A latching relay stays put without current, and a non-latching one has no coil that opens it.
void drive(tRelay* relay, tCoilCode code, bool latching) {
  if (relay && (code == kSet || code == (latching ? kReset : kRelease))) relay->moveTo(code == kSet);
}

// CA2 and CA3: the operation is in bits 24-29, and a relay word has its bank in bits 16-22.
class tCAHardware final : public tHardware {
 public:
  using tHardware::tHardware;

 private:
  enum tOperation : u32 { kMoveRelays = 0x00, kDropCoils = 0x3D, kResetLatches = 0x3E };
  static constexpr u32 kRelaysPerBank = 8;

  // The other operations only take time.
  void execute(const tCommandWords& words) noexcept override {
    const bool latching = isLatching();
    for (const u32 word : words) {
      const u32 operation = word >> 24 & 0x3F;
      if (operation == kMoveRelays) moveRelays(word, latching);
      if (operation == (latching ? kResetLatches : kDropCoils)) openAll();
    }
  }

  void moveRelays(u32 word, bool latching) {
    const u32 firstID = (word >> 16 & 0x7F) * kRelaysPerBank;
    for (u32 index = 0; index < kRelaysPerBank; ++index) {
      if (const tCoilCode code = coilCodeOf(word, index); code != kLeave) {
        drive(findRelay(firstID + index), code, latching);
      }
    }
  }
};

// The cards of a Brannet device. The first hexadecimal digit of a word is its operation:
//
//   0x10CCBBRR  loads the codes RR of the four relays of bank BB on card CC
//   0x20000000  lets the loaded codes take effect
//   0x30000000  waits for the relays to settle
//   0x40TTTTTT  waits for T microseconds
class tCardHardware final : public tHardware, private iBrannetCardInterface {
 public:
  tCardHardware(std::unique_ptr<iCommand> encoder, u32 productID, tStatus2& status)
      : tHardware(std::move(encoder)), productID(productID) {
    objectCast<tBrannetDeviceCommand>(&getEncoder())->setCardInterface(this, status);
  }

 private:
  enum tOperation : u32 { kLoadBank = 1, kApply = 2, kSettle = 3, kDelay = 4 };
  static constexpr u32 kRelaysPerBank = 4;
  static constexpr u32 kBanksPerCard = 256;
  static constexpr u32 kMostCards = 32;
  static constexpr u8 kLeaveAll = 0xFF;
  static constexpr u32 kCoilsPerCard = 100;
  static constexpr u32 kOperateTime = 1000;

  static u32 makeWord(tOperation operation, u32 operand = 0) { return operation << 28 | operand; }
  static u32 operationOf(u32 word) { return word >> 28; }

  // Counted through all cards, which is also how relay ids count.
  static u32 bankOf(u32 word) { return ((word >> 16 & 0xFF) - 1) % kMostCards * kBanksPerCard + (word >> 8 & 0xFF); }

  u32 getBankCommand(u32 card, u32 bank, u32 code0, u32 code1, u32 code2, u32 code3, tStatus2&) override {
    return makeWord(kLoadBank, card << 16 | bank << 8 | code3 << 6 | code2 << 4 | code1 << 2 | code0);
  }
  u32 getApplyCommand(tStatus2&) override { return makeWord(kApply); }
  u32 getSettleCommand(tStatus2&) override { return makeWord(kSettle); }
  u32 getDelayCommand(u32 microseconds, tStatus2&) override { return makeWord(kDelay, microseconds); }
  u32 getProductID(tStatus2&) override { return productID; }
  void getOperateTimes(u32& closeTime, u32& openTime, tStatus2&) override { closeTime = openTime = kOperateTime; }

  // The coils are counted afresh. A running sum would go wrong with every refused request, and whenever the drive limit
  // is lifted for a while.
  u32 increaseLoad(u32 card, u32, u32, tStatus2& status) override {
    const tRelayBankStateMap& banks = getModel().getBanks();
    const auto end = banks.lower_bound(card * kBanksPerCard);
    u32 coils = 0;
    for (auto bank = banks.lower_bound((card - 1) * kBanksPerCard); bank != end; ++bank) {
      coils += std::popcount(bank->second.getClosedMask(status));
    }
    return coils <= kCoilsPerCard;
  }
  u32 decreaseLoad(u32, u32, u32, tStatus2&) override { return 1; }
  u32 clearLoad(u32, u32, tStatus2&) override { return 1; }

  void execute(const tCommandWords& words) noexcept override {
    auto firstPending = words.begin();
    for (auto word = words.begin(); word != words.end(); ++word) {
      if (operationOf(*word) == kApply) apply({std::exchange(firstPending, word), word});
    }
  }

  // Of several codes for one relay, only the last reaches its coil.
  void apply(std::span<const u32> pending) {
    const bool latching = isLatching();
    for (const u32 word : pending) {
      if (operationOf(word) == kLoadBank) load(word);
    }
    for (const u32 word : pending) {
      if (operationOf(word) != kLoadBank) continue;
      const u32 codes = std::exchange(loaded[bankOf(word)], kLeaveAll);
      for (u32 index = 0; index < kRelaysPerBank; ++index) {
        drive(findRelay(bankOf(word) * kRelaysPerBank + index), coilCodeOf(codes, index), latching);
      }
    }
  }

  void load(u32 word) {
    u8& codes = loaded[bankOf(word)];
    for (u32 index = 0; index < kRelaysPerBank; ++index) {
      const u32 field = 3u << 2 * index;
      if (coilCodeOf(word, index) != kLeave) codes = static_cast<u8>((codes & ~field) | (word & field));
    }
  }

  const u32 productID;
  std::vector<u8> loaded = std::vector<u8>(kMostCards * kBanksPerCard, kLeaveAll);
};

}  // namespace

std::unique_ptr<tHardware> createHardware(std::string_view encoderClass, u32 productID, tStatus2& status) {
  std::unique_ptr<iCommand> encoder = nQVVANT100::createByName<iCommand>(encoderClass, status);
  if (!encoder) return nullptr;
  if (objectCast<tBrannetDeviceCommand>(encoder.get())) {
    return std::make_unique<tCardHardware>(std::move(encoder), productID, status);
  }
  if (objectCast<tCA2Command>(encoder.get())) return std::make_unique<tCAHardware>(std::move(encoder));
  return std::make_unique<tHardware>(std::move(encoder));
}

}  // namespace nSimulator
