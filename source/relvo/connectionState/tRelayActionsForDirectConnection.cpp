#include "relvo/connectionState/tRelayActionsForDirectConnection.h"

#include "common/tWideStringTokenizer.h"
#include "relvo/connectionState/nameMapStreams.h"

namespace nRELVO100 {
namespace {

using tEntry = tDirectConnectionEntry;
using tEntries = tNameMap<tEntry>;

constexpr tFailure failureAt(u32 line) {
  return {kStatusCannotHandle, {R"(.\source\relvo\connectionState\tRelayActionsForDirectConnection)"}, line};
}

struct tList {
  tName tEntry::*text;
  tFailure emptyArgument;
};

constexpr tList kRelayList{&tEntry::relayList, failureAt(72)};
constexpr tList kAntiConnectionList{&tEntry::antiConnectionList, failureAt(130)};
constexpr tList kLazyOpenList{&tEntry::lazyOpenList, failureAt(194)};
constexpr tList kLazyCloseList{&tEntry::lazyCloseList, failureAt(256)};

constexpr tList kListsInStreamOrder[] = {kRelayList, kLazyOpenList, kLazyCloseList, kAntiConnectionList};

const tRelayActions kNoActions;

// As getPairKey makes it, in one allocation: a route search looks up every hop that it tries.
tName keyOf(const tName& a, const tName& b) {
  const bool isInOrder = a < b;
  std::u16string key;
  key.reserve(a.size() + b.size());
  key.append(isInOrder ? a : b).append(isInOrder ? b : a);
  return key;
}

void setList(tEntries& entries, const tList& list, const tName& a, const tName& b, const tName& text,
             tStatus2& status) {
  guarded(status, [&] {
    if (a.empty() || b.empty() || text.empty()) return list.emptyArgument.record(status);

    const tName key = keyOf(a, b);
    if (tEntry* const entry = entries.find(key)) {
      entry->*list.text = text;
      entry->connectActions.clear();
      entry->disconnectActions.clear();
    } else {
      tEntry added;
      added.*list.text = text;
      entries.insertIfAbsent(key, std::move(added));
    }
  });
}

void appendActions(tAction::tType type, const tName& list, tRelayActions& actions) {
  for (tName& relay : splitItems(list)) actions.emplace_back(type, std::move(relay));
}

// The caches are only ever assigned whole: one that was left half built would be taken for complete.
const tRelayActions& connectActionsOf(const tEntry& entry) {
  if (entry.connectActions.empty()) {
    tRelayActions actions;
    appendActions(tAction::kOpenRelay, entry.antiConnectionList, actions);
    appendActions(tAction::kOpenRelay, entry.lazyOpenList, actions);
    appendActions(tAction::kCloseRelay, entry.relayList, actions);
    appendActions(tAction::kCloseRelay, entry.lazyCloseList, actions);
    entry.connectActions = std::move(actions);
  }
  return entry.connectActions;
}

const tRelayActions& disconnectActionsOf(const tEntry& entry) {
  if (entry.disconnectActions.empty()) {
    tRelayActions actions;
    appendActions(tAction::kOpenRelay, entry.relayList, actions);
    appendActions(tAction::kCloseRelay, entry.antiConnectionList, actions);
    entry.disconnectActions = std::move(actions);
  }
  return entry.disconnectActions;
}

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
    const tEntry* const entry = entries.find(keyOf(a, b));
    if (!entry) return direction.unknownPair.record(status);
    actions = &direction.actionsOf(*entry);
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
  key = a < b ? a + b : b + a;
}

void tRelayActionsForDirectConnection::serialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) const {
  block.writeU32(checkedNarrowToU32(entries.size(), status), status);
  writeEntries(block, entries, status, [&](const tEntry& entry) {
    for (const tList& list : kListsInStreamOrder) writeItem(block, entry.*list.text, status);
    entry.connectActions.write(block, status);
    entry.disconnectActions.write(block, status);
  });
}

void tRelayActionsForDirectConnection::deserialize(nQVBROD100::iControlParameterBlock& block, tStatus2& status) {
  readEntries(block, block.readU32(status), entries, status, [&](tEntry& entry) {
    for (const tList& list : kListsInStreamOrder) readItem(block, entry.*list.text, status);
    entry.connectActions.read(block, status);
    entry.disconnectActions.read(block, status);
  });
}

}  // namespace nRELVO100
