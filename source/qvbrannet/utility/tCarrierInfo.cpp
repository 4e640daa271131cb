/*
 * Compares and streams a carrier's record. The optional GUID is handled apart from the other
 * fields, which share one list that fixes their order.
 */
#include "qvbrannet/utility/tCarrierInfo.h"

#include <tuple>

#include "common/streamItems.h"
#include "platform/objects/registration.h"

REGISTER_CLASS(nQVBRANNET100::tCarrierInfo)

namespace nQVBRANNET100 {
namespace {

auto numbersOf(auto& carrier) {
  return std::tie(carrier.value10003, carrier.productId, carrier.leftFlag, carrier.rightFlag, carrier.value10007,
                  carrier.value10008, carrier.simulated);
}

}  // namespace

bool tCarrierInfo::operator==(const tCarrierInfo& other) const {
  // Two records without a GUID match in this respect; one with and one without differ.
  return guid == other.guid && numbersOf(*this) == numbersOf(other);
}

void tCarrierInfo::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  writer.writeU32(guid.has_value(), status);
  if (guid) writer.writeObject(*guid, status);
  nRELVO100::writeFields(writer, numbersOf(*this), status);
}

void tCarrierInfo::readExternal(iObjectReader& reader, tStatus2& status) {
  if (reader.readU32(status) != 0) {
    // Dropped before the read, so a GUID that is announced but cannot be read leaves none instead
    // of the old one.
    guid.reset();
    if (const auto read = reader.readObject<tGUID>(status)) guid = *read;
  }
  nRELVO100::readFields(reader, numbersOf(*this), status);
}

}  // namespace nQVBRANNET100
