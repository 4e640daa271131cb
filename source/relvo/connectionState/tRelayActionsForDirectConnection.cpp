/*
 * Keeps, for each pair of channels, four lists of relay names, and turns them on request into the
 * ordered actions that connect or disconnect the pair. The setters all go through setList and the
 * getters through getActions; both order the two names, join them to a key and check that the
 * entry found belongs to that pair. A setter empties the entry's cached actions, and the next
 * getter builds them again. The stream lacks the point where a key splits, so deserialize works it
 * out from the channel map, which has to be filled beforehand.
 */
#include "relvo/connectionState/tRelayActionsForDirectConnection.h"

#include <algorithm>

#include "common/tWideStringTokenizer.h"
#include "relvo/connectionState/nameMapStreams.h"
#include "relvo/connectionState/tSwitchChannelData.h"

namespace nRELVO100 {
namespace {

using tEntry = tDirectConnectionEntry;
using tEntries = tNameMap<tEntry>;
using tKeyed = tEntries::tEntry;  // an entry with its key

constexpr tReportingUnit kUnit{R"(.\source\relvo\connectionState\tRelayActionsForDirectConnection)"};

constexpr tFailure failureAt(u32 line) { return {kStatusCannotHandle, kUnit, line}; }

constexpr tFailure kKeyTaken{kStatusPairKeyTaken, kUnit, __LINE__};
constexpr tFailure kStreamedKeyOfTwoPairs{kStatusPairKeyTaken, kUnit, __LINE__};
constexpr tFailure kStreamedKeyOfNoPair{kStatusCannotHandle, kUnit, __LINE__};
constexpr tFailure kStreamedKeyTwice{kStatusCannotHandle, kUnit, __LINE__};

// Picks one of the four lists by member pointer, together with the failure for an empty argument,
// so that setList can serve all four setters.
struct tList {
  tName tEntry::*text;
  tFailure emptyArgument;
};

constexpr tList kRelayList{&tEntry::relayList, failureAt(72)};
constexpr tList kAntiConnectionList{&tEntry::antiConnectionList, failureAt(130)};
constexpr tList kLazyOpenList{&tEntry::lazyOpenList, failureAt(194)};
constexpr tList kLazyCloseList{&tEntry::lazyCloseList, failureAt(256)};

// The writer and the reader both walk this array, so its order is part of the stream format. It
// differs from the order of the members in the entry: the anti-connection list comes last.
constexpr tList kListsInStreamOrder[] = {kRelayList, kLazyOpenList, kLazyCloseList, kAntiConnectionList};

// Returned by reference after a failure, so it has to outlive every call.
const tRelayActions kNoActions;

// The two names of a pair, the smaller first, as its key joins them.
struct tOrderedPair {
  // References to the caller's names, not copies: a pair must not outlive the arguments that it
  // was made from.
  const tName& first;
  const tName& second;

  // As getPairKey makes it, in one allocation: a route search looks up every hop that it tries.
  tName key() const {
    std::u16string key;
    key.reserve(first.size() + second.size());
    key.append(first).append(second);
    return key;
  }

  // Whether the entry found under the pair's key is the pair's own. The two keys fold alike, so their second names do
  // when their first names do.
  bool holds(const tKeyed& found) const {
    // With ab and c stored under "abc", firstSize is 2 and the spelled part is "ab". A search for
    // a and bc finds the same key, but "ab" is not "a" in any case, so the entry is not theirs.
    // The exact comparison comes first and spares the case-blind one when the spelling agrees.
    const std::u16string_view spelled = std::u16string_view(found.first).substr(0, found.second.firstSize);
    return spelled == std::u16string_view(first) || nQVTQXS100::compareNoCase(spelled, first) == 0;
  }
};

// Makes the order of the arguments irrelevant: (b, a) and (a, b) both give a first. Equal names
// give the same key either way.
tOrderedPair orderedPair(const tName& a, const tName& b) { return a < b ? tOrderedPair{a, b} : tOrderedPair{b, a}; }

// Recovers the two names from the stored key, in the spelling that they had when the entry was
// inserted.
tNames pairOf(const tKeyed& found) {
  return {found.first.substr(0, found.second.firstSize), found.first.substr(found.second.firstSize)};
}

tDescription describePairs(const tNames& pair, const tNames& other) {
  return tDescription().add(kUsageChannels, pair).add(kUsageChannels, other);
}

void setList(tEntries& entries, const tList& list, const tName& a, const tName& b, const tName& text,
             tStatus2& status) {
  guarded(status, [&] {
    if (a.empty() || b.empty() || text.empty()) return list.emptyArgument.record(status);

    const tOrderedPair pair = orderedPair(a, b);
    const tName key = pair.key();
    if (tKeyed* const found = entries.findEntry(key)) {
      // Tested before anything is written, so a refused call leaves the other pair's lists and
      // caches as they were.
      if (!pair.holds(*found)) return kKeyTaken.record(describePairs({a, b}, pairOf(*found)), status);
      tEntry& entry = found->second;
      entry.*list.text = text;
      // Both caches go, whichever list has changed; the next getter sees them empty and rebuilds.
      // The stored key and firstSize stay, because they describe the spelling first inserted and
      // must keep matching each other.
      entry.connectActions.clear();
      entry.disconnectActions.clear();
    } else {
      tEntry added;
      added.*list.text = text;
      added.firstSize = pair.first.size();
      entries.insertIfAbsent(key, std::move(added));
    }
  });
}

// The pairs of the channels, the smaller name first, whose key this is; two at most. The key spells a name in at most
// kLongestFolding units for each unit of the channel's own spelling, so a longer part of it names no channel.
std::vector<tNames> pairsOf(const tName& key, const tSwitchChannelDataMap& channels, std::size_t longestChannel) {
  const std::size_t longest = nQVTQXS100::tLocaleConsideringWideStringCaseForcer::kLongestFolding * longestChannel;
  std::vector<tNames> pairs;
  // Tries just the splits in which both parts are non-empty and no longer than longest. With a key
  // of 10 units and longest 6, the first part runs from 4 to 6 units, since a shorter one would
  // leave more than 6 for the second. A second match already proves the key ambiguous, so the
  // search stops there. Without channels longest is 0 and nothing is tried.
  for (std::size_t size = key.size() > longest ? key.size() - longest : 1;
       size < key.size() && size <= longest && pairs.size() < 2; ++size) {
    tName first = key.substr(0, size);
    tName second = key.substr(size);
    // A key has the smaller name first, so a split with the names the other way round cannot have
    // produced it: "ba" is not the key of a and b, which is "ab". Equal names pass.
    if (!(second < first) && channels.find(first) && channels.find(second)) pairs.push_back({first, second});
  }
  return pairs;
}

void appendActions(tAction::tType type, const tName& list, tRelayActions& actions) {
  for (tName& relay : splitItems(list)) actions.emplace_back(type, std::move(relay));
}

// The caches are only ever assigned whole: one that was left half built would be taken for complete.
const tRelayActions& connectActionsOf(const tEntry& entry) {
  if (entry.connectActions.empty()) {
    tRelayActions actions;
    // Everything that opens comes before anything that closes, so the old paths are broken before
    // the new one is made. With relayList "k1,k2", lazyOpenList "k3", antiConnectionList "k4" and
    // lazyCloseList "k5", the result is open k4, open k3, close k1, close k2, close k5.
    appendActions(tAction::kOpenRelay, entry.antiConnectionList, actions);
    appendActions(tAction::kOpenRelay, entry.lazyOpenList, actions);
    appendActions(tAction::kCloseRelay, entry.relayList, actions);
    appendActions(tAction::kCloseRelay, entry.lazyCloseList, actions);
    entry.connectActions = std::move(actions);
  }
  return entry.connectActions;
}

const tRelayActions& disconnectActionsOf(const tEntry& entry) {
  // An entry with nothing but lazy lists has no disconnect actions, so its cache stays empty and
  // is built anew, to the same empty result, at each call.
  if (entry.disconnectActions.empty()) {
    tRelayActions actions;
    // The lazy lists take no part here. The lists of the example above give open k1, open k2,
    // close k4, and leave k3 and k5 alone.
    appendActions(tAction::kOpenRelay, entry.relayList, actions);
    appendActions(tAction::kCloseRelay, entry.antiConnectionList, actions);
    entry.disconnectActions = std::move(actions);
  }
  return entry.disconnectActions;
}

// What sets connecting apart from disconnecting in getActions: the function that builds the
// actions, and the failures to record.
struct tDirection {
  const tRelayActions& (*actionsOf)(const tEntry&);
  tFailure emptyName;
  tFailure unknownPair;
};

constexpr tDirection kConnect{connectActionsOf, failureAt(318), failureAt(334)};
constexpr tDirection kDisconnect{disconnectActionsOf, failureAt(411), failureAt(426)};

const tRelayActions& getActions(const tEntries& entries, const tDirection& direction, const tName& a, const tName& b,
                                tStatus2& status) {
  const tRelayActions* actions = &kNoActions;
  guarded(status, [&] {
    if (a.empty() || b.empty()) return direction.emptyName.record(status);
    const tOrderedPair pair = orderedPair(a, b);
    const tKeyed* const found = entries.findEntry(pair.key());
    // A key that is present but belongs to another pair counts as absent; otherwise a and bc would
    // be given the relays of ab and c.
    if (!found || !pair.holds(*found)) return direction.unknownPair.record(status);
    // Assigned after the last check, so each early return above leaves kNoActions as the result.
    // The reference leads into the entry's own cache.
    actions = &direction.actionsOf(found->second);
  });
  return *actions;
}

}  // namespace

void tRelayActionsForDirectConnection::setRelayList(const tName& a, const tName& b, const tName& list,
                                                    tStatus2& status) {
  setList(entries, kRelayList, a, b, list, status);
}

void tRelayActionsForDirectConnection::setLazyOpenRelayList(const tName& a, const tName& b, const tName& list,
                                                            tStatus2& status) {
  setList(entries, kLazyOpenList, a, b, list, status);
}

void tRelayActionsForDirectConnection::setLazyCloseRelayList(const tName& a, const tName& b, const tName& list,
                                                             tStatus2& status) {
  setList(entries, kLazyCloseList, a, b, list, status);
}

void tRelayActionsForDirectConnection::setAntiConnectionRelayList(const tName& a, const tName& b, const tName& list,
                                                                  tStatus2& status) {
  setList(entries, kAntiConnectionList, a, b, list, status);
}

const tRelayActions& tRelayActionsForDirectConnection::getRelayActionsForConnect(const tName& a, const tName& b,
                                                                                 tStatus2& status) const {
  return getActions(entries, kConnect, a, b, status);
}

const tRelayActions& tRelayActionsForDirectConnection::getRelayActionsForDisconnect(const tName& a, const tName& b,
                                                                                    tStatus2& status) const {
  return getActions(entries, kDisconnect, a, b, status);
}

void tRelayActionsForDirectConnection::getPairKey(const tName& a, const tName& b, tName& key) {
  // Has to stay in step with orderedPair and tOrderedPair::key, which make the keys under which
  // the entries are stored.
  key = a < b ? a + b : b + a;
}

void tRelayActionsForDirectConnection::serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const {
  block.writeU32(checkedNarrowToU32(entries.size(), status), status);
  // The caches are written as they stand, empty if nobody has asked for them yet. firstSize is
  // left out, and the reader derives it again.
  writeEntries(block, entries, status, [&](const tEntry& entry) {
    for (const tList& list : kListsInStreamOrder) writeItem(block, entry.*list.text, status);
    entry.connectActions.write(block, status);
    entry.disconnectActions.write(block, status);
  });
}

void tRelayActionsForDirectConnection::deserialize(nQVBROD100::iControlParameterBlock& block,
                                                   const tSwitchChannelDataMap& channels, tStatus2& status) {
  guarded(status, [&] {
    const u64 count = block.readU32(status);
    // The old entries go even if reading the count has failed.
    entries.clear();
    std::size_t longestChannel = 0;
    for (const auto& [name, data] : channels) longestChannel = std::max(longestChannel, name.size());

    for (u64 i = 0; i < count && status.isNotFatal(); ++i) {
      const tName key = block.readWideString(status);
      tEntry entry;
      for (const tList& list : kListsInStreamOrder) readItem(block, entry.*list.text, status);
      entry.connectActions.read(block, status);
      entry.disconnectActions.read(block, status);
      // Checked before the key is looked at, so that a failed read is not reported as a key of no
      // pair.
      if (status.isFatal()) return;

      const std::vector<tNames> pairs = pairsOf(key, channels, longestChannel);
      if (pairs.empty()) return kStreamedKeyOfNoPair.record(tDescription().set(kUsageOffendingText, key), status);
      if (pairs.size() > 1) return kStreamedKeyOfTwoPairs.record(describePairs(pairs[0], pairs[1]), status);
      // With channels ab and c, the key "abc" gives 2. Were a and bc channels as well, there would
      // be two pairs and the key would have been refused above.
      entry.firstSize = pairs[0][0].size();
      // As readEntries inserts, so that each bucket comes back in the order that it always has.
      if (!entries.insertIfAbsent(key, std::move(entry))) return kStreamedKeyTwice.record(status);
    }
  });
}

}  // namespace nRELVO100
