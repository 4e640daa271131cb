/*
 * Keeps the channels of a switch by name and tracks which source feeds each of them.
 * propagateSourceName spreads a source over the closed hops of the matrix, and clearSourceName
 * withdraws it again. An empty sourceName means that no source feeds the channel, and the walk
 * also uses it as its mark for channels not yet visited.
 */
#include "relvo/connectionState/tSwitchChannels.h"

#include "common/tWideStringTokenizer.h"
#include "relvo/connectionState/tConnectionStateMatrix.h"

namespace nRELVO100 {
namespace {

constexpr char kFile[] = R"(.\source\relvo\connectionState\tSwitchChannels)";
constexpr u32 kUnknownChannelToChange = 276;
constexpr u32 kUnknownChannelToRead = 300;

// Stands in when a lookup fails, so that both getters have something to refer to.
tSwitchChannelData defaultChannel;

template <typename tMap>
auto& lookUp(tMap& channels, const tName& name, u32 reportingLine, tStatus2& status) {
  auto* const channel = status.isFatal() ? nullptr : channels.find(name);
  if (!channel) reportUnknownChannelName({}, name, kComponent, kFile, reportingLine, status);
  return channel ? *channel : defaultChannel;
}

}  // namespace

void tSwitchChannels::addChannels(const tName& list, tStatus2& status) {
  guarded(status, [&] {
    channels.clear();
    for (const tName& name : splitItems(list)) channels.insertIfAbsent(name, {});
  });
}

tSwitchChannelData& tSwitchChannels::getSwitchChannelDataRef(const tName& name, tStatus2& status) {
  return lookUp(channels, name, kUnknownChannelToChange, status);
}

const tSwitchChannelData& tSwitchChannels::getSwitchChannelDataRef(const tName& name, tStatus2& status) const {
  return lookUp(channels, name, kUnknownChannelToRead, status);
}

// Which channels get the source does not depend on the order of the walk.
void tSwitchChannels::propagateSourceName(const tName& channel, const tName& source,
                                          const tConnectionStateMatrix& matrix, tStatus2& status) {
  guarded(status, [&] {
    const auto start = matrix.findChannel(channel);
    // An empty source must not get past here: storing it would leave the channels looking
    // unvisited, and over a closed loop the walk would never end.
    if (!start || source.empty()) return;

    // A stack of matrix indexes whose rows are still to be read. With a joined to b and b to c,
    // the row of a yields b, and the row of b then yields c. The starting channel's row is read
    // even if that channel has a source already.
    for (std::vector<u32> pending{*start}; !pending.empty();) {
      const std::span<const u8> row = matrix.getRow(pending.back());
      pending.pop_back();
      for (u32 other = 0; other < row.size(); ++other) {
        if (!(row[other] & tConnectionStateMatrix::kHopClosed)) continue;
        // A column of the row and a position in the matrix's list of names stand for the same
        // channel.
        tSwitchChannelData* const data = channels.find(matrix.getChannelNames()[other]);
        if (!data || !data->sourceName.empty()) continue;
        // Set before the channel is pushed, so that it is not pushed a second time when another
        // hop leads to it.
        data->sourceName = source;
        pending.push_back(other);
      }
    }
  });
}

void tSwitchChannels::clearSourceName(const tName& source, tStatus2& status) {
  guarded(status, [&] {
    const tName withdrawn = source;  // The argument may be one of the names that the walk empties.
    for (auto& [name, data] : channels) {
      // A source holds its own name as sourceName, so without the test of the usage it would lose
      // that name too.
      if (data.sourceName == withdrawn && data.usage != nQVTQXA100::kChannelSource) data.sourceName.clear();
    }
  });
}

void tSwitchChannels::serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const {
  channels.writeExternal(block, status);
}

void tSwitchChannels::deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) {
  channels.readExternal(block, status);
}

}  // namespace nRELVO100
