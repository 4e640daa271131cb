/*
 * Assembles a 32-bit register image from the closed masks of four consecutive banks; register 2,
 * for example, covers banks 8 to 11.
 */
#include "relvo/hwPrimitives/tRegisterBasedRelayState.h"

#include "platform/objects/registration.h"

namespace nRELVO100 {

void tRegisterBasedRelayState::getRegisterValue(u32 registerNumber, u32 mask, u32& value, tStatus2& status) const {
  if (status.isFatal()) return;
  constexpr u32 kBanksPerRegister = 32 / kRelaysPerBank;
  u32 image = 0;
  for (u32 k = 0; k < kBanksPerRegister; ++k) {
    image |= getBankClosedMask(registerNumber * kBanksPerRegister + k, status) << k * kRelaysPerBank;
  }
  // Bits outside the mask keep the caller's value: 0xFF00 with mask 0x00FF and image 0x1234
  // becomes 0xFF34.
  value = (value & ~mask) | (image & mask);
}

}  // namespace nRELVO100

REGISTER_CLASS(nRELVO100::tRegisterBasedRelayState)
