#pragma once

#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/connectionState/actions.h"
#include "relvo/connectionState/tNameMap.h"

namespace nRELVO100 {

// The relays of one hop. Each list is relay names with commas between them.
struct tDirectConnectionEntry {
  tName relayList;           // closed to connect, opened to disconnect
  tName lazyOpenList;        // opened to connect, and left so
  tName lazyCloseList;       // closed to connect, and left so
  tName antiConnectionList;  // opened to connect, closed to disconnect

  // Empty until they are first asked for.
  mutable tRelayActions connectActions;
  mutable tRelayActions disconnectActions;
};

// For every pair of channels that one hop joins, the relays that move. The order of the two channels does not matter.
// The const operations fill a cache, so not even they may run on two threads at once.
class RELVOU_API tRelayActionsForDirectConnection {
 public:
  explicit tRelayActionsForDirectConnection(tStatus2&) {}
  virtual ~tRelayActionsForDirectConnection() = default;

  // Each replaces one list of the pair. An empty name or list is kStatusCannotHandle.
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

  void serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const;
  void deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status);

 private:
  tNameMap<tDirectConnectionEntry> entries;
};

}  // namespace nRELVO100
