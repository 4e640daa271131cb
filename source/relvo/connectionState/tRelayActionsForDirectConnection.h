#pragma once

#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/connectionState/actions.h"
#include "relvo/connectionState/tNameMap.h"

namespace nRELVO100 {

class tSwitchChannelDataMap;

// The relays of one hop. Each list is relay names with commas between them.
struct tDirectConnectionEntry {
  tName relayList;           // closed to connect, opened to disconnect
  tName lazyOpenList;        // opened to connect, and left so
  tName lazyCloseList;       // closed to connect, and left so
  tName antiConnectionList;  // opened to connect, closed to disconnect

  // Empty until they are first asked for.
  mutable tRelayActions connectActions;
  mutable tRelayActions disconnectActions;

  // The units of the key that spell the smaller name of the pair that the entry belongs to; the rest spell the other.
  std::size_t firstSize = 0;
};

// For every pair of channels that one hop joins, the relays that move. The order of the two channels does not matter.
// The const operations fill a cache, so not even they may run on two threads at once.
//
// An entry is kept under its pair's key, which two pairs can share: ab with c and a with bc both join to "abc". The
// entry belongs to the pair that set it; the other pair can set no list of its own, and finds none.
class RELVOU_API tRelayActionsForDirectConnection {
 public:
  explicit tRelayActionsForDirectConnection(tStatus2&) {}
  virtual ~tRelayActionsForDirectConnection() = default;

  // Each replaces one list of the pair. An empty name or list is kStatusCannotHandle; a pair whose key is another
  // pair's already is kStatusPairKeyTaken, described by the two pairs, this one first.
  void setRelayList(const tName& a, const tName& b, const tName& list, tStatus2& status);
  void setLazyOpenRelayList(const tName& a, const tName& b, const tName& list, tStatus2& status);
  void setLazyCloseRelayList(const tName& a, const tName& b, const tName& list, tStatus2& status);
  void setAntiConnectionRelayList(const tName& a, const tName& b, const tName& list, tStatus2& status);

  // The relays to open, then those to close. A pair without lists is kStatusCannotHandle, and any failure gives no
  // actions. The result is valid until the next deserialize; setting a list of the pair empties it.
  const tRelayActions& getRelayActionsForConnect(const tName& a, const tName& b, tStatus2& status) const;
  const tRelayActions& getRelayActionsForDisconnect(const tName& a, const tName& b, tStatus2& status) const;

  // The smaller name followed by the other, with nothing between them. May throw std::bad_alloc.
  static void getPairKey(const tName& a, const tName& b, tName& key);

  // The stream holds each entry under its key alone. The reader gives an entry to the pair of the channels that its key
  // splits into, so a key that splits into two pairs is kStatusPairKeyTaken, described by them, and one that splits
  // into none, or that comes twice, is kStatusCannotHandle. After a failure the entries read so far are left.
  void serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const;
  void deserialize(nQVBROD100::iControlParameterBlock& block, const tSwitchChannelDataMap& channels, tStatus2& status);

 private:
  tNameMap<tDirectConnectionEntry> entries;
};

}  // namespace nRELVO100
