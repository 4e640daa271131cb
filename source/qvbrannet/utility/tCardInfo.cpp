/*
 * Compares and streams a card's record through one shared list of fields, so equality, writing and
 * reading cover the same eight members.
 */
#include "qvbrannet/utility/tCardInfo.h"

#include <tuple>

#include "common/streamItems.h"
#include "platform/objects/registration.h"

REGISTER_CLASS(nQVBRANNET100::tCardInfo)
REGISTER_CLASS(nQVBRANNET100::tCardInfoMap)

namespace nQVBRANNET100 {
namespace {

// The order here is the stream's order, so moving a field changes the format. A const card yields
// const references for comparing and writing, a mutable one yields references that reading fills.
auto fieldsOf(auto& card) {
  return std::tie(card.slot, card.simulated, card.productId, card.reportedValue, card.combinable, card.present,
                  card.modelValue, card.cardClass);
}

}  // namespace

bool tCardInfo::operator==(const tCardInfo& other) const { return fieldsOf(*this) == fieldsOf(other); }

void tCardInfo::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  nRELVO100::writeFields(writer, fieldsOf(*this), status);
}

void tCardInfo::readExternal(iObjectReader& reader, tStatus2& status) {
  nRELVO100::readFields(reader, fieldsOf(*this), status);
}

}  // namespace nQVBRANNET100
