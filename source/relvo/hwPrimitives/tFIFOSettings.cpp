/*
 * Copies, stores and streams the settings of a scan list. The setters defined here pass through
 * store, which leaves a field alone when its new value cannot be built. Full assignment rests on
 * shallowCopy: it saves the terminal actions, lets shallowCopy copy the rest and then puts the
 * list in place. hasTerminalPathActions travels in the stream beside the list, so that a reader
 * can tell a list that was left out from an empty one.
 */
#include "relvo/hwPrimitives/tFIFOSettings.h"

#include "common/streamItems.h"
#include "platform/objects/registration.h"

REGISTER_CLASS(nRELVO100::tFIFOSettings)

namespace nRELVO100 {
namespace {

template <typename T>
void store(T& field, const T& value, tStatus2& status) {
  // The copy is made before the assignment, so a failed allocation happens while the field still
  // holds its old value.
  guarded(status, [&] { field = T(value); });
}

}  // namespace

tFIFOSettings::tFIFOSettings(const tFIFOSettings& other) : tFIFOSettings() { *this = other; }

tFIFOSettings& tFIFOSettings::operator=(const tFIFOSettings& other) {
  // Taken before shallowCopy clears the list of this object, which in a self-assignment is also
  // the source's list. If this copy throws, nothing has changed yet.
  tTerminalActions actions = other.terminalPathActions;
  shallowCopy(other);
  terminalPathActions = std::move(actions);
  hasTerminalPathActions = 1;
  return *this;
}

tFIFOSettings& tFIFOSettings::shallowCopy(const tFIFOSettings& other) {
  // Built in full and then moved in, so that a failed copy leaves no half-copied scan behind.
  scan = tScan(other.scan);
  tPrimitiveSettings::operator=(other);
  terminalPathActions.clear();
  hasTerminalPathActions = 0;
  return *this;
}

void tFIFOSettings::setTerminalPathActions(const tTerminalActions& actions, tStatus2& status) {
  // The list goes first: if it cannot be stored, the failed status also stops the second store,
  // and the flag is not raised for a list that never arrived.
  store(terminalPathActions, actions, status);
  store(hasTerminalPathActions, u32{1}, status);
}

void tFIFOSettings::setAccessoryAdditionalEmptyTerminals(const tNames& terminals, tStatus2& status) {
  store(scan.accessoryEmptyTerminals, terminals, status);
}

void tFIFOSettings::setTopologyName(const tName& name, tStatus2& status) { store(scan.topologyName, name, status); }

void tFIFOSettings::setCommandClass(const std::string& className, tStatus2& status) {
  store(scan.commandClass, className, status);
}

void tFIFOSettings::setMaxScanlistEntryExecuteTime(u32 time, tStatus2& status) {
  store(scan.maxEntryExecuteTime, time, status);
}

void tFIFOSettings::setContinuous(u32 continuous, tStatus2& status) { store(scan.continuous, continuous, status); }

void tFIFOSettings::setStartEnforcesWaitingForTrigger(u32 enforces, tStatus2& status) {
  store(scan.startEnforcesWaitingForTrigger, enforces, status);
}

void tFIFOSettings::setReserveHVAB(u32 reserve, tStatus2& status) { store(scan.reserveHVAB, reserve, status); }

void tFIFOSettings::setDeviceGUID(const tGUID& device, tStatus2& status) { store(scan.deviceGUID, device, status); }

iCloneable* tFIFOSettings::clone(tStatus2& status) const { return cloneOf(*this, status); }

void tFIFOSettings::writeExternal(iObjectWriter& writer, tStatus2& status) const {
  tPrimitiveSettings::writeExternal(writer, status);
  terminalPathActions.write(writer, status);
  writer.writeU32(hasTerminalPathActions, status);
  writeCounted(writer, scan.accessoryEmptyTerminals, status);
  writer.writeWideString(scan.topologyName, status);
  writer.writeString(scan.commandClass, status);
  writer.writeU32(scan.maxEntryExecuteTime, status);
  writer.writeU32(scan.continuous, status);
  writer.writeU32(scan.startEnforcesWaitingForTrigger, status);
  writer.writeU32(scan.reserveHVAB, status);
  scan.deviceGUID.writeExternal(writer, status);
  writer.writeU32(scan.breakMode, status);
}

void tFIFOSettings::readExternal(iObjectReader& reader, tStatus2& status) {
  // The reads must keep the order of writeExternal. A failure part way leaves the fields read so
  // far changed.
  guarded(status, [&] {
    tPrimitiveSettings::readExternal(reader, status);
    terminalPathActions.read(reader, status);
    hasTerminalPathActions = reader.readU32(status);
    readCounted(reader, scan.accessoryEmptyTerminals, status);
    scan.topologyName = reader.readWideString(status);
    scan.commandClass = reader.readString(status);
    scan.maxEntryExecuteTime = reader.readU32(status);
    scan.continuous = reader.readU32(status);
    scan.startEnforcesWaitingForTrigger = reader.readU32(status);
    scan.reserveHVAB = reader.readU32(status);
    scan.deviceGUID.readExternal(reader, status);
    scan.breakMode = nQVTQXA100::tBreakMode{reader.readU32(status)};
  });
}

}  // namespace nRELVO100
