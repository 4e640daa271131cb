#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/blocks/controlParameterBlocks.h"
#include "relvo/connectionState/actions.h"
#include "relvo/connectionState/linear_hash_table.h"
#include "relvo/connectionState/tNameMap.h"
#include "relvo/connectionState/vectors.h"

namespace nRELVO100 {

class tSwitchChannels;

// For every pair of a switch's channels: whether one hop can join them, whether that hop is closed, and whether they
// are the ends of a connected route. It also lists those routes.
//
// A name that is no channel of the matrix reaches no cell: a change does nothing and a test answers false.
class RELVOU_API tConnectionStateMatrix {
 public:
  // The flags of a cell. The first three are the same in [i][j] and [j][i].
  static constexpr u8 kHopClosed = 0x01;
  static constexpr u8 kJoinedByPath = 0x02;
  static constexpr u8 kNoDirectConnection = 0x04;
  static constexpr u8 kSearchMark = 0x08;  // of channel i, in [i][0] only

  explicit tConnectionStateMatrix(tStatus2&) {}
  tConnectionStateMatrix(const tConnectionStateMatrix&) = default;
  tConnectionStateMatrix& operator=(const tConnectionStateMatrix&) = default;
  tConnectionStateMatrix& operator=(tConnectionStateMatrix&&) = default;
  virtual ~tConnectionStateMatrix() = default;

  // Numbers the channels, allows no direct connection and lists no route. A failure leaves the matrix as it was.
  void initializeMatrix(const tSwitchChannels& channels, tStatus2& status);

  // Allows no direct connection and clears every other flag. The list of routes stays.
  void resetCells(tStatus2& status);

  // These two overwrite the pair's cells, with whatever flags they held.
  void allowDirectConnection(const tName& a, const tName& b);
  void forbidDirectConnection(const tName& a, const tName& b);
  bool isDirectConnectionPossible(const tName& a, const tName& b) const;

  void setHopClosed(const tName& a, const tName& b);
  void clearHopClosed(const tName& a, const tName& b);
  bool isHopClosed(const tName& a, const tName& b) const;

  void setJoinedByPath(const tName& a, const tName& b);
  void clearJoinedByPath(const tName& a, const tName& b);
  bool isJoinedByPath(const tName& a, const tName& b) const;

  void setVisited(const tName& channel);
  void clearVisited(const tName& channel);
  bool isUnvisited(const tName& channel) const;

  // 1 when a closed hop touches the channel.
  u32 isDirectlyConnected(const tName& channel) const;

  // Lists a route, and sets no flag. A name that is no channel is kStatusUnknownChannelName.
  void addPath(const tNames& route, tStatus2& status);

  // Takes the route in either direction. One that is not listed is no error.
  void removePath(const tNames& route, tStatus2& status);

  // Whether the route is listed in this direction.
  bool listsPath(const tNames& route, tStatus2& status) const;

  // Each route as the indices of its channels.
  const tConnectionLists& getPaths() const { return paths; }

  // The names with "->" between them.
  static void makePathKey(const tNames& route, tName& key, tStatus2& status);
  static void makeReversePathKey(const tNames& route, tName& key, tStatus2& status);

  // Position i holds the channel with index i.
  const tChannelNamesVector& getChannelNames() const { return channelNames; }

  // The index of a channel, in any spelling that compares equal to its name, at the same cost in each.
  std::optional<u32> findChannel(const tName& channel) const;

  // Notes where each channel of the table lies, in the table's order, for walks over the table that need each place:
  // the channel met at a place of the walk is then mostly found by comparing its name. A table changed since costs
  // those lookups again, and misleads none.
  void noteTableOrder(const tSwitchChannels& channels, tStatus2& status);
  std::optional<u32> findChannelAt(std::size_t place, const tName& channel) const;

  // The cells of a channel, by index, for walks that cannot afford a lookup for each.
  std::span<u8> getRow(u32 index) { return {cells.data() + index * rowCount, rowCount}; }
  std::span<const u8> getRow(u32 index) const { return {cells.data() + index * rowCount, rowCount}; }

  void serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const;

  // A stream that contradicts itself is kStatusCannotHandle. A failure leaves the matrix as it was.
  void deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status);

 private:
  // Every cell becomes 0.
  void resizeRows(std::size_t count, tStatus2& status);

  // Indexes the channel names as they compare.
  void indexSpellings(tStatus2& status);
  std::size_t firstSlotOf(u64 hash) const;

  std::optional<u8> findCell(const tName& a, const tName& b) const;
  void changePair(const tName& a, const tName& b, u8 cleared, u8 set);

  void readCells(nQVBROD100::iControlParameterBlock& block, tStatus2& status);
  void readChannels(iObjectReader& reader, tStatus2& status);
  void readPaths(iObjectReader& reader, tStatus2& status);

  // It numbers the channels, and finds a name only in spellings that it hashes alike: its hash folds A to Z alone.
  tLinearHashTable channelIndex;
  // Open addressing by the hash of the names' own comparison, with at least twice as many slots as channels.
  struct tSpellingSlot {
    u32 channel;  // its index plus one, or 0 in an empty slot
    u32 hash;     // the name's, cut to 32 bits
  };
  std::vector<tSpellingSlot> spellingSlots;
  std::size_t rowCount = 0;
  std::vector<u8> cells;  // row by row
  tConnectionLists paths;
  tNameMap<u32> pathMap;  // from a route's key to its position in paths
  tChannelNamesVector channelNames;
  std::vector<u32> tableOrder;  // indices, by place in the channel table when it was noted
};

}  // namespace nRELVO100
