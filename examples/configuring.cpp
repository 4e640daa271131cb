// Making a new switch out of cards, with the configuration API, which is plain C.

#include <iterator>

#include "demo.h"
#include "qvbrannet/config/qvBrannetConfig.h"
#include "relvo/immediateAPI/immediateAPI.h"

using namespace nRELVO100;

namespace {

constexpr u32 kMatrixCard = 29811;  // a QV-7316

// The C functions return a bare code. Putting it in a status lets check print its text and end the
// program on a failure.
void checkCode(i32 code) {
  tStatus2 status;
  status.setCode(code);
  check(status);
}

std::string getDeviceText(tBrannetSession session, u32 deviceIndex, tBrannetAttribute attribute) {
  u32 length = 0;
  // This call passes no buffer and a size of 0, only to learn the length, which then sizes the
  // string for the second call.
  checkCode(
      qvBrannetConfig_GetAttributeString(session, kBrannetScopeDevice, deviceIndex, attribute, nullptr, 0, &length));
  std::string text(length, ' ');
  checkCode(qvBrannetConfig_GetAttributeString(session, kBrannetScopeDevice, deviceIndex, attribute, text.data(),
                                               length, &length));
  return text;
}

void listDevices(tBrannetSession session) {
  u32 indexes[6];
  u32 count = 0;
  checkCode(qvBrannetConfig_GetAttributeU32Array(session, kBrannetScopeCarrier, kBrannetNone,
                                                 kBrannetCarrierDeviceIndexes, indexes, std::size(indexes), &count));
  for (u32 i = 0; i < count; ++i) {
    // An index serves twice: as the slot shown and as the key to the device's name and topology.
    std::cout << "  from slot " << indexes[i] << ": " << getDeviceText(session, indexes[i], kBrannetDeviceName) << ", "
              << getDeviceText(session, indexes[i], kBrannetDeviceTopology) << '\n';
  }
}

}  // namespace

void showConfiguring() {
  tBrannetSession session = 0;
  u32 reason = 0;
  checkCode(qvBrannetConfig_Open("Carrier1", "", kBrannetReadWrite, &session, &reason));
  std::cout << "\nThe devices of Carrier1\n";
  listDevices(session);

  std::cout << "\nMaking Bench of two simulated cards in slots 3 and 4\n";
  const u32 slots[] = {3, 4};
  for (const u32 slot : slots) checkCode(qvBrannetConfig_InsertSimulatedCard(session, slot, kMatrixCard));
  u32 result = 0;
  // The cards must be in their slots before a device is made of them. The commit and the close
  // come before connectSingle, which finds Bench by name alone and knows nothing of this session.
  checkCode(qvBrannetConfig_InsertDevice(session, slots, std::size(slots), "Bench", &result));
  checkCode(qvBrannetConfig_Commit(session));
  listDevices(session);
  checkCode(qvBrannetConfig_Close(session));

  std::cout << "\nConnecting c50 and c60 of Bench, which lie on its second card\n";
  tStatus2 status;
  connectSingle(u"/Bench/c50", u"c60", kWaitForSettling, status);
  // A failed connection shows up here: showClosedRelays gets the same status and checks it before
  // it prints.
  showClosedRelays(u"Bench", status);
}
