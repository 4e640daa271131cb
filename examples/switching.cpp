// Switching by device name, with the immediate API.

#include <cstdio>
#include <iomanip>
#include <sstream>

#include "demo.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"
#include "simulator/switches.h"

using namespace nRELVO100;

namespace {

void listSwitches(tStatus2& status) {
  std::cout << "The switches of the rack\n";
  for (const tVRXSwitch& installed : tVRXSwitch::getInstalledSwitches(status)) {
    const tName device = installed.getDeviceIdentifier(status);
    tName topology;
    u32 relays = 0;
    getCurrentTopology(device, topology, status);
    getNumberOfRelays(device, relays, status);
    // One check covers the calls above, and it comes before the output so that no half-filled line
    // is printed.
    check(status);
    std::cout << "  " << std::left << std::setw(14) << device << topology << ", " << relays << " relays\n";
  }
}

// Only the simulator can tell these: the words that the hardware has executed since the last call.
tCommandWords takeWords(const tName& device, tStatus2& status) {
  const auto* const configuration = nQVSTOVAI100::getHOLConfigInstance(u"", status);
  // Ends the program on a failure, so the configuration is not dereferenced after one.
  check(status);
  const tGUID guid = configuration->getDeviceConfiguration().getDeviceGuidByDeviceIdentifier(device, status);
  return nSimulator::takeExecutedWords(guid, status);
}

void showEffect(const tName& device, tStatus2& status) {
  showClosedRelays(device, status);
  std::cout << "  command words:";
  for (const u32 word : takeWords(device, status)) std::printf(" %08X", word);
  std::cout << '\n';
}

}  // namespace

void showClosedRelays(const tName& device, tStatus2& status) {
  tName names;
  std::vector<u32> positions;
  getRelayNames(device, names, status);
  // The names come as one comma-separated list, so a single path asks for all the positions at
  // once. They are matched to the names below by order alone.
  getMultipleRelayPositions(tName(u"/") + device + u"/" + names, positions, status);
  check(status);

  std::istringstream list(nQVTQXS100::toUTF8(names));
  std::string closed;
  for (const u32 position : positions) {
    std::string relay;
    // Skips the blanks before a name, then reads up to the comma. With the names "k1, k2" and the
    // positions 10437 and 10438, k1 is read and passed over, and closed becomes " k2".
    std::getline(list >> std::ws, relay, ',');
    if (position == nQVTQXA100::kRelayPositionClosed) closed += ' ' + relay;
  }
  std::cout << "  closed relays:" << (closed.empty() ? " none" : closed) << '\n';
}

void showSwitching() {
  tStatus2 status;
  listSwitches(status);
  // Taken and dropped, so that they are not listed under the first connection below.
  takeWords(u"Matrix1", status);  // those of its first reset

  tName path;
  nQVTQXA100::tPathCapability capability;
  findPath(u"/Matrix1/c0", u"c5", path, capability, status);
  check(status);
  std::cout << "\nThe path from c0 to c5 of Matrix1\n  " << path << '\n';

  std::cout << "\nConnecting c0 and c5\n";
  connectSingle(u"/Matrix1/c0", u"c5", kWaitForSettling, status);
  showEffect(u"Matrix1", status);

  std::cout << "\nConnecting c1 and r2, a row that is reserved for routing\n";
  // This failure is expected. In a status of its own it does not stop the later calls, which would
  // do nothing if status had failed.
  tStatus2 refusal;
  connectSingle(u"/Matrix1/c1", u"r2", kWaitForSettling, refusal);
  std::cout << "  refused with " << refusal.getCode();
  if (refusal.getDescription()) std::cout << " (" << refusal.getDescription()->toText() << ')';
  std::cout << '\n';

  std::cout << "\nDisconnecting c0 and c5\n";
  disconnectSingle(u"/Matrix1/c0", u"c5", kWaitForSettling, status);
  showEffect(u"Matrix1", status);
  // The last step of showEffect, taking the words, has no check after it, so a failure there is
  // caught here.
  check(status);
}
