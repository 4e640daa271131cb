/*
 * Keeps one byte of flags for each ordered pair of channels in a square array, beside a list of
 * routes and a map from route keys to positions in that list. Names are turned into row numbers by
 * findChannel, which probes a slot table that indexSpellings must have built from the current
 * names; pair changes and tests then work on the cells. Initialising and deserialising both fill a
 * separate matrix and move it over this one only if nothing failed. The row count, cells, names,
 * slots and route numbers depend on each other, so they have to change together.
 */
#include "relvo/connectionState/tConnectionStateMatrix.h"

#include <algorithm>
#include <bit>

#include "relvo/connectionState/nameMapStreams.h"
#include "relvo/connectionState/tSwitchChannels.h"

namespace nRELVO100 {
namespace {

using nQVBROD100::iControlParameterBlock;

constexpr tReportingUnit kUnit{R"(.\source\relvo\connectionState\tConnectionStateMatrix)"};
constexpr tFailure kCountsDisagree{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kNamesDisagree{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kPathIndexOutOfRange{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kPathNumberOutOfRange{kStatusCannotHandle, kUnit, __LINE__};

// As the cleared mask in changePair this turns a change into an overwrite. For a pair that
// includes channel 0 it also wipes the search mark of the other channel, which shares that cell.
constexpr u8 kAllFlags = 0xFF;

// The iterator type is a parameter so that one loop serves both directions: the route a, b, c
// gives "a->b->c" from begin() and "c->b->a" from rbegin(). An empty route gives an empty key.
template <typename tIterator>
void joinWithArrows(tIterator first, tIterator last, tName& key, tStatus2& status) {
  guarded(status, [&] {
    key.clear();
    for (tIterator name = first; name != last; ++name) {
      if (name != first) key += u"->";
      key += *name;
    }
  });
}

// The lists are taken by value because sorting must not disturb the callers' order, which carries
// the indices. Once both are equal, looking for neighbours in one is enough: {x, y} and {y, x}
// pass, {x, x} twice does not.
bool holdSameDistinctNames(tNames a, tNames b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b && std::adjacent_find(a.begin(), a.end()) == a.end();
}

}  // namespace

void tConnectionStateMatrix::initializeMatrix(const tSwitchChannels& channels, tStatus2& status) {
  guarded(status, [&] {
    tConnectionStateMatrix built(status);
    built.channelIndex = channelIndex;  // for its buckets, which decide the order
    built.channelIndex.clear();
    built.channelIndex.assignKeysFromChannels(channels.getMapRef(status), status);
    built.channelIndex.renumberValues(status);
    // Walking in table order puts each name at the position that renumberValues has just given it,
    // so the value in the index and the position in channelNames agree.
    for (const auto& entry : built.channelIndex) built.channelNames.push_back(entry.name);
    // This has to precede noteTableOrder, which looks every channel up through these slots.
    built.indexSpellings(status);
    built.resizeRows(built.channelNames.size(), status);
    built.resetCells(status);
    built.noteTableOrder(channels, status);
    // The built matrix has no routes, so the move also drops the old list and its keys.
    if (status.isNotFatal()) *this = std::move(built);
  });
}

void tConnectionStateMatrix::resizeRows(std::size_t count, tStatus2& status) {
  guarded(status, [&] {
    // The cell of row i and column j lies at i * count + j, so three channels take 9 bytes. The
    // row count follows the allocation, so that it never promises more cells than there are.
    cells.assign(count * count, 0);
    rowCount = count;
  });
}

void tConnectionStateMatrix::resetCells(tStatus2& status) {
  if (status.isNotFatal()) std::fill(cells.begin(), cells.end(), kNoDirectConnection);
}

// Fibonacci hashing spreads names that differ in their last units only, such as numbered ones, over the slots.
std::size_t tConnectionStateMatrix::firstSlotOf(u64 hash) const {
  // The top bits of the product choose the slot. With 8 slots, bit_width(7) is 3 and the shift by
  // 61 leaves 0 to 7. There must be at least two slots, since a single one would make the shift
  // 64, which is undefined.
  return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15u) >> (64 - std::bit_width(spellingSlots.size() - 1)));
}

void tConnectionStateMatrix::indexSpellings(tStatus2& status) {
  guarded(status, [&] {
    // A power of two lets the mask wrap the probe, and the surplus guarantees an empty slot,
    // without which a search for an absent name would never end. Three channels get 8 slots, five
    // get 16, and none get 2.
    spellingSlots.assign(std::bit_ceil(2 * channelNames.size() + 2), {});
    const std::size_t mask = spellingSlots.size() - 1;
    for (u32 i = 0; i < channelNames.size(); ++i) {
      const u64 hash = channelNames[i].hash();
      std::size_t slot = firstSlotOf(hash);
      while (spellingSlots[slot].channel != 0) slot = (slot + 1) & mask;
      spellingSlots[slot] = {i + 1, static_cast<u32>(hash)};
    }
  });
}

// The names differ as they compare, so at most one matches.
std::optional<u32> tConnectionStateMatrix::findChannel(const tName& channel) const {
  // Before the first indexing there are no slots, and the mask below would wrap round to the
  // largest number.
  if (spellingSlots.empty()) return std::nullopt;
  const u64 hash = channel.hash();
  const std::size_t mask = spellingSlots.size() - 1;
  for (std::size_t slot = firstSlotOf(hash); spellingSlots[slot].channel != 0; slot = (slot + 1) & mask) {
    const auto [number, hashed] = spellingSlots[slot];
    // The shortened hash only spares most of the name comparisons; the comparison itself decides.
    // The stored number is one above the index, hence the subtraction.
    if (hashed == static_cast<u32>(hash) && channelNames[number - 1] == channel) return number - 1;
  }
  return std::nullopt;
}

void tConnectionStateMatrix::noteTableOrder(const tSwitchChannels& channels, tStatus2& status) {
  guarded(status, [&] {
    std::vector<u32> order;
    // A channel that the matrix lacks still takes its place, or the later ones would shift. Its
    // UINT32_MAX fails the range test in findChannelAt, which then does an ordinary lookup.
    for (const auto& [name, data] : channels.getMapRef(status)) order.push_back(findChannel(name).value_or(UINT32_MAX));
    tableOrder = std::move(order);
  });
}

std::optional<u32> tConnectionStateMatrix::findChannelAt(std::size_t place, const tName& channel) const {
  // The noted index is only a hint and is checked against the name itself. A changed table,
  // another spelling or an empty tableOrder, as after deserialize, falls through to findChannel.
  if (place < tableOrder.size() && tableOrder[place] < channelNames.size() &&
      channelNames[tableOrder[place]].str() == channel.str()) {
    return tableOrder[place];
  }
  return findChannel(channel);
}

// An unknown name gives no value, and each caller substitutes the flags that make its own answer
// false.
std::optional<u8> tConnectionStateMatrix::findCell(const tName& a, const tName& b) const {
  const auto i = findChannel(a);
  const auto j = findChannel(b);
  if (!i || !j) return std::nullopt;
  return getRow(*i)[*j];
}

void tConnectionStateMatrix::changePair(const tName& a, const tName& b, u8 cleared, u8 set) {
  const auto i = findChannel(a);
  const auto j = findChannel(b);
  if (!i || !j) return;
  // Both mirrored cells are written, which keeps the matrix symmetric for isDirectlyConnected and
  // serialize. Bits are cleared before others are set: 0x05 with 0x01 cleared and nothing set
  // becomes 0x04. For a channel paired with itself both pointers are the same cell, and the second
  // pass changes nothing.
  for (u8* const cell : {&getRow(*i)[*j], &getRow(*j)[*i]}) *cell = (*cell & ~cleared) | set;
}

void tConnectionStateMatrix::allowDirectConnection(const tName& a, const tName& b) { changePair(a, b, kAllFlags, 0); }
void tConnectionStateMatrix::forbidDirectConnection(const tName& a, const tName& b) {
  changePair(a, b, kAllFlags, kNoDirectConnection);
}
bool tConnectionStateMatrix::isDirectConnectionPossible(const tName& a, const tName& b) const {
  return !(findCell(a, b).value_or(kNoDirectConnection) & kNoDirectConnection);
}

void tConnectionStateMatrix::setHopClosed(const tName& a, const tName& b) { changePair(a, b, 0, kHopClosed); }
void tConnectionStateMatrix::clearHopClosed(const tName& a, const tName& b) { changePair(a, b, kHopClosed, 0); }
bool tConnectionStateMatrix::isHopClosed(const tName& a, const tName& b) const {
  return findCell(a, b).value_or(0) & kHopClosed;
}

void tConnectionStateMatrix::setJoinedByPath(const tName& a, const tName& b) { changePair(a, b, 0, kJoinedByPath); }
void tConnectionStateMatrix::clearJoinedByPath(const tName& a, const tName& b) { changePair(a, b, kJoinedByPath, 0); }
bool tConnectionStateMatrix::isJoinedByPath(const tName& a, const tName& b) const {
  return findCell(a, b).value_or(0) & kJoinedByPath;
}

void tConnectionStateMatrix::setVisited(const tName& channel) {
  // Column 0 also holds the flags of the pair with channel 0, so only the one bit may be touched.
  if (const auto i = findChannel(channel)) getRow(*i)[0] |= kSearchMark;
}
void tConnectionStateMatrix::clearVisited(const tName& channel) {
  if (const auto i = findChannel(channel)) getRow(*i)[0] &= ~kSearchMark;
}
bool tConnectionStateMatrix::isUnvisited(const tName& channel) const {
  const auto i = findChannel(channel);
  return i && !(getRow(*i)[0] & kSearchMark);
}

u32 tConnectionStateMatrix::isDirectlyConnected(const tName& channel) const {
  const auto i = findChannel(channel);
  // One row is enough, because changePair records a closed hop in the rows of both its ends.
  return i && std::ranges::any_of(getRow(*i), [](u8 cell) { return cell & kHopClosed; });
}

void tConnectionStateMatrix::makePathKey(const tNames& route, tName& key, tStatus2& status) {
  joinWithArrows(route.begin(), route.end(), key, status);
}

void tConnectionStateMatrix::makeReversePathKey(const tNames& route, tName& key, tStatus2& status) {
  joinWithArrows(route.rbegin(), route.rend(), key, status);
}

void tConnectionStateMatrix::addPath(const tNames& route, tStatus2& status) {
  guarded(status, [&] {
    std::vector<u32> indices;
    for (const tName& channel : route) {
      // All names are resolved before anything is stored, so an unknown one leaves the list and
      // the map untouched.
      const auto index = findChannel(channel);
      if (!index) return reportUnknownChannelName({}, channel, kComponent, kUnit.file, __LINE__, status);
      indices.push_back(*index);
    }
    tName key;
    makePathKey(route, key, status);
    const u32 number = checkedNarrowToU32(paths.size(), status);
    if (status.isFatal()) return;

    // With the room taken first, a failure leaves neither a key without its path nor a path without its key.
    if (paths.size() == paths.capacity()) paths.reserve(2 * paths.size() + 1);
    pathMap.insertIfAbsent(key, number);
    paths.push_back(std::move(indices));
  });
}

void tConnectionStateMatrix::removePath(const tNames& route, tStatus2& status) {
  tName key;
  makePathKey(route, key, status);
  // The forward key is tried first, and the reversed one only when that is not listed.
  if (!pathMap.find(key)) makeReversePathKey(route, key, status);
  const u32* const found = pathMap.find(key);
  if (!found || status.isFatal()) return;

  // The number is copied because the pointer leads into the entry that is erased next.
  const u32 removed = *found;
  pathMap.erase(key);
  paths.erase(paths.begin() + removed);
  // Erasing from the vector moves the later routes down by one, and their numbers must follow:
  // with route 1 of 0 to 3 removed, 2 becomes 1 and 3 becomes 2.
  for (auto& [otherKey, number] : pathMap) {
    if (number > removed) --number;
  }
}

bool tConnectionStateMatrix::listsPath(const tNames& route, tStatus2& status) const {
  tName key;
  makePathKey(route, key, status);
  return status.isNotFatal() && pathMap.find(key);
}

// The cells are symmetric, so only the upper triangle travels.
void tConnectionStateMatrix::serialize(iControlParameterBlock& block, tStatus2& status) const {
  block.writeU32(checkedNarrowToU32(rowCount, status), status);
  // Row i starts at its diagonal, so three channels give 3 + 2 + 1 = 6 bytes. Search marks of
  // channels other than 0 lie below the diagonal and are not written.
  for (u32 i = 0; i < rowCount; ++i) block.writeBytes(getRow(i).subspan(i), status);

  block.writeU32(checkedNarrowToU32(channelIndex.size(), status), status);
  for (const auto& entry : channelIndex) block.writeWideString(entry.name, status);
  channelNames.writeExternal(block, status);

  writeConnectionLists(block, paths, status);
  block.writeU32(checkedNarrowToU32(pathMap.size(), status), status);
  writeEntries(block, pathMap, status, [&](u32 number) { block.writeU32(number, status); });
}

void tConnectionStateMatrix::deserialize(iControlParameterBlock& block, tStatus2& status) {
  guarded(status, [&] {
    tConnectionStateMatrix read(status);
    read.pathMap = pathMap;  // for its buckets, which decide the order
    // The cells come first because they set the row count that the channels and the paths are
    // checked against.
    read.readCells(block, status);
    read.readChannels(block, status);
    read.readPaths(block, status);
    if (status.isNotFatal()) *this = std::move(read);
  });
}

void tConnectionStateMatrix::readCells(iControlParameterBlock& block, tStatus2& status) {
  const u64 count = block.readU32(status);
  // The count is widened to 64 bits, in which the product cannot overflow for any 32-bit count.
  // Four channels need 10 bytes.
  const std::span<const u8> triangle = block.readBytes(count * (count + 1) / 2, status);
  resizeRows(count, status);

  auto cell = triangle.begin();
  for (u32 i = 0; i < rowCount; ++i) {
    // Each byte fills a cell and its mirror, in the order in which serialize wrote them: for three
    // channels [0][0], [0][1], [0][2], [1][1], [1][2], [2][2].
    for (u32 j = i; j < rowCount; ++j) getRow(i)[j] = getRow(j)[i] = *cell++;
  }
}

void tConnectionStateMatrix::readChannels(iObjectReader& reader, tStatus2& status) {
  tNames indexed;
  readCounted(reader, indexed, status);
  if (indexed.size() != rowCount) kCountsDisagree.record(status);
  channelNames.readExternal(reader, status);
  if (channelNames.size() != rowCount) kCountsDisagree.record(status);
  if (status.isFatal()) return;
  // Distinct names are what findChannel relies on when it stops at the first match.
  if (!holdSameDistinctNames(indexed, channelNames)) return kNamesDisagree.record(status);

  // The indices are those of the list that the cells were written by. Numbering in table order gives the same ones,
  // unless the writer's table had split for an earlier set of channels.
  channelIndex.assignKeys(channelNames, status);
  for (u32 i = 0; i < rowCount && status.isNotFatal(); ++i) channelIndex[channelNames[i]] = static_cast<i32>(i);
  indexSpellings(status);
}

void tConnectionStateMatrix::readPaths(iObjectReader& reader, tStatus2& status) {
  readConnectionLists(reader, paths, status);
  for (const std::vector<u32>& path : paths) {
    if (std::ranges::any_of(path, [&](u32 index) { return index >= rowCount; })) kPathIndexOutOfRange.record(status);
  }

  // Of two keys with one number, the second would be out of range once the first is removed.
  std::vector<bool> taken(paths.size());
  readEntries(reader, reader.readU32(status), pathMap, status, [&](u32& number) {
    number = reader.readU32(status);
    // Each number must be a position in paths and occur once, since removePath erases at that
    // position. For three paths 0, 2, 1 is accepted, while 3 or a second 0 is refused.
    if (number >= taken.size() || taken[number]) return kPathNumberOutOfRange.record(status);
    taken[number] = true;
  });
}

}  // namespace nRELVO100
