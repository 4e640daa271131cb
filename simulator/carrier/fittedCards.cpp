#include "simulator/carrier/fittedCards.h"

#include <iomanip>
#include <sstream>

#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/store/ids.h"
#include "platform/store/tCapabilitiesAccessor.h"
#include "platform/text/utf8.h"
#include "qvbrannet/qvBrannetConstants.h"

namespace nSimulator {
namespace {

using namespace nQVTQXA100;
using tClasses = nQVSTOV100::tCapabilitiesAccessor;

constexpr tFailure kMalformedLine{kStatusCannotReadFile, simulatorUnit("fittedCards"), __LINE__};

// Empty when there is none.
std::string readList() {
  const std::optional<std::string> directory = nOS::getPlatformDirectory();
  return directory ? nOS::readWholeFile(*directory + "/fitted-cards.txt").value_or("") : "";
}

// A stream swallows a lack of memory unless it is told not to.
std::istringstream streamOf(const std::string& text) {
  std::istringstream stream(text);
  stream.exceptions(std::ios::badbit);
  return stream;
}

bool setModelFields(tCard& card, tStatus2& status) {
  for (const tYZGUID& model : tClasses::getSubClassGUIDsFromBaseClass({}, nQVHOLM100::kBrannetCardClass, status)) {
    if (tClasses::getClassU32Attribute({}, model, kAttributeCardProductID, status) != card.productId) continue;
    card.occupiesSlot = card.productId != kBrannetEmptySlotProductId;
    card.modelFlag = tClasses::getClassU32Attribute({}, model, kAttributeCardModelFlag, status);
    card.cardClass = static_cast<i32>(tClasses::getClassU32Attribute({}, model, kAttributeCardClassCode, status));
    return true;
  }
  return false;
}

}  // namespace

tCards readFittedCards(const tName& carrier, u32 slotCount, tStatus2& status) {
  tCards cards;
  std::istringstream lines = streamOf(readList());
  u32 lineNumber = 1;
  for (std::string line; std::getline(lines, line); ++lineNumber) {
    std::istringstream words = streamOf(line);
    std::string name;
    if (!(words >> std::quoted(name)) || name.starts_with('#') || tName(nQVTQXS100::fromUTF8(name)) != carrier)
      continue;

    tCard card;
    words >> card.slot >> card.productId >> card.serialNumber;
    if (!setModelFields(card, status)) {
      card.productId = kBrannetUnsupportedProductId;
      setModelFields(card, status);
    }
    if (!words || card.slot < 1 || card.slot > slotCount || !cards.emplace(card.slot, card).second) {
      kMalformedLine.record(tDescription().set(kUsageLine, lineNumber), status);
    }
  }
  return cards;
}

}  // namespace nSimulator
