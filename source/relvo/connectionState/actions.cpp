/*
 * Writes and reads action records and their lists field by field, through the object writer and
 * reader. Each write has a read that takes the same fields in the same order, so the two must
 * change together. Reading a single record leaves it untouched when the status is already fatal,
 * while relay-state and connection lists are emptied first regardless.
 */
#include "relvo/connectionState/actions.h"

#include "common/streamItems.h"

namespace nRELVO100 {
namespace {

// All three fields go out whatever the type, so the reader need not know which ones the type uses.
void writeAction(iObjectWriter& writer, const tAction& action, tStatus2& status) {
  writer.writeU32(action.type, status);
  writer.writeU32(action.triggerLineID, status);
  writer.writeU32(action.delay, status);
}

void readAction(iObjectReader& reader, tAction& action, tStatus2& status) {
  // The enum's underlying type is u32, so a value without an enumerator also survives the cast
  // unchanged.
  action.type = static_cast<tAction::tType>(reader.readU32(status));
  action.triggerLineID = reader.readU32(status);
  action.delay = reader.readU32(status);
}

}  // namespace

void tTerminalAction::clear(tStatus2& status) {
  firstTerminal.clear();
  secondTerminal.clear();
  routeTerminals.clear();
  // The qualified call assigns the shared base part alone: type kNone, line kTriggerLineTTL0 and
  // delay 0.
  if (status.isNotFatal()) tAction::operator=({});
}

void tTerminalAction::write(iObjectWriter& writer, tStatus2& status) const {
  writeAction(writer, *this, status);
  writeItem(writer, firstTerminal, status);
  writeItem(writer, secondTerminal, status);
  writeCounted(writer, routeTerminals, status);
}

void tTerminalAction::read(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  readAction(reader, *this, status);
  readItem(reader, firstTerminal, status);
  readItem(reader, secondTerminal, status);
  readCounted(reader, routeTerminals, status);
}

void tRelayAction::write(iObjectWriter& writer, tStatus2& status) const {
  writeAction(writer, *this, status);
  writeItem(writer, relayName, status);
}

void tRelayAction::read(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  readAction(reader, *this, status);
  readItem(reader, relayName, status);
}

// No shared action fields come first, since this record does not derive from tAction. Position and
// count travel with the question as well as with the answer.
void tRelayStateAction::write(iObjectWriter& writer, tStatus2& status) const {
  writeItem(writer, relayName, status);
  writeItem(writer, relayPosition, status);
  writeItem(writer, relayCount, status);
}

void tRelayStateAction::read(iObjectReader& reader, tStatus2& status) {
  if (status.isFatal()) return;
  readItem(reader, relayName, status);
  readItem(reader, relayPosition, status);
  readItem(reader, relayCount, status);
}

void tTerminalActions::write(iObjectWriter& writer, tStatus2& status) const { writeCounted(writer, *this, status); }
void tTerminalActions::read(iObjectReader& reader, tStatus2& status) { readCounted(reader, *this, status); }

void tRelayActions::write(iObjectWriter& writer, tStatus2& status) const { writeCounted(writer, *this, status); }
void tRelayActions::read(iObjectReader& reader, tStatus2& status) { readCounted(reader, *this, status); }

void tRelayStateActions::write(iObjectWriter& writer, tStatus2& status) const { writeCounted(writer, *this, status); }

void tRelayStateActions::read(iObjectReader& reader, tStatus2& status) {
  clear();
  readCounted(reader, *this, status);
}

void writeConnectionLists(iObjectWriter& writer, const tConnectionLists& lists, tStatus2& status) {
  writeCounted(writer, lists, status);
}

void readConnectionLists(iObjectReader& reader, tConnectionLists& lists, tStatus2& status) {
  lists.clear();
  readCounted(reader, lists, status);
}

}  // namespace nRELVO100
