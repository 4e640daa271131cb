/*
 * Maps each common channel to the list of its inputs, answers membership questions from that map
 * and applies a list to a connection state matrix as forbidden or allowed hops. The matrix is
 * passed in for each call and not kept.
 */
#include "relvo/connectionState/tMUXList.h"

#include <algorithm>

#include "common/tWideStringTokenizer.h"
#include "relvo/connectionState/nameMapStreams.h"
#include "relvo/connectionState/tConnectionStateMatrix.h"

namespace nRELVO100 {
namespace {

constexpr tFailure kNotAMUX{kStatusNotAMUX, {R"(.\source\relvo\connectionState\tMUXList)"}, 155};

}  // namespace

void tMUXList::addMUXList(const tName& common, const tName& inputList, tStatus2& status) {
  guarded(status, [&] { inputsByCommon.insertIfAbsent(common, splitItems(inputList)); });
}

// A status that has already failed gives 0 here, whatever the map holds.
u32 tMUXList::isMUXCommonChannel(const tName& channel, tStatus2& status) const {
  return status.isNotFatal() && inputsByCommon.find(channel);
}

u32 tMUXList::isMUXInputChannelInList(const tName& common, const tName& input, tStatus2& status) const {
  const tNames* const inputs = inputsByCommon.find(common);
  // A channel that is no common channel has no list and gives 0, without an error.
  return status.isNotFatal() && inputs && std::find(inputs->begin(), inputs->end(), input) != inputs->end();
}

void tMUXList::getMUXInputChannels(const tName& common, tNames& inputs, tStatus2& status) const {
  guarded(status, [&] {
    const tNames* const found = inputsByCommon.find(common);
    if (!found) return kNotAMUX.record(status);
    // The copy is made before the caller's list is replaced, so running out of memory leaves that
    // list as it was.
    inputs = tNames(*found);  // all or nothing
  });
}

void tMUXList::reserveMUXInputChannels(const tName& common, tConnectionStateMatrix& matrix, tStatus2& status) const {
  tNames inputs;
  getMUXInputChannels(common, inputs, status);
  // After a failed lookup the local list is still empty, so no cell changes.
  for (const tName& input : inputs) matrix.forbidDirectConnection(common, input);
}

void tMUXList::unreserveMUXInputChannels(const tName& common, tConnectionStateMatrix& matrix, tStatus2& status) const {
  tNames inputs;
  getMUXInputChannels(common, inputs, status);
  // Allowing sets the cells of the pair to 0, which also drops a closed-hop or joined-by-path
  // flag: 0x05 becomes 0x00.
  for (const tName& input : inputs) matrix.allowDirectConnection(common, input);
}

void tMUXList::serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const {
  block.writeU32(checkedNarrowToU32(inputsByCommon.size(), status), status);
  writeEntries(block, inputsByCommon, status, [&](const tNames& inputs) { writeCounted(block, inputs, status); });
}

void tMUXList::deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) {
  // The entries go straight into the member, so a failure part way leaves the old ones gone and
  // only some of the new ones present.
  readEntries(block, block.readU32(status), inputsByCommon, status,
              [&](tNames& inputs) { readCounted(block, inputs, status); });
}

}  // namespace nRELVO100
