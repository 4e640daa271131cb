// Reads the bytes as the stream of a switch state or of a record, and uses what was read. The first byte says which:
// one of kReaders, or beyond them one of the registered classes that have a stream.

#include "blocks.h"
#include "classes.h"
#include "relvo/switchDriver/stateRequests.h"
#include "switchStates.h"
#include "target.h"

namespace {

using namespace nRELVO100;

// The reader goes on to use the state even after a failed read, then with isWhole false. The
// block's size serves as the choice, so no input byte is spent on it.
template <const char* kRelayStateClass>
void readSwitchState(tBlock& block) {
  tStatus2 status;
  tSwitchState state(kRelayStateClass, status);
  state.deserialize(block, status);
  // The query needs a status of its own, since the first one is fatal just when the answer
  // matters.
  tStatus2 afterwards;
  require(status.isNotFatal() || state.isDirty(afterwards), "a state that was partly read is dirty");
  useSwitchState(state, status.isNotFatal(), block.getBufferSize());
}

// Compares the records and not their bytes, so different streams may stand for the same actions.
template <typename tRecord>
void readActions(tBlock& block) {
  tStatus2 status;
  tRecord record, again;
  record.read(block, status);
  if (status.isFatal()) return;

  tBlock written;
  record.write(written, status);
  again.read(written, status);
  require(status.isNotFatal() && again == record, "actions come back from their stream as they were");
}

// Compares lengths only: of a 40-byte block with 12 bytes unread, exactly 28 must be written.
void readLists(tBlock& block) {
  tStatus2 status;
  tConnectionLists lists;
  readConnectionLists(block, lists, status);
  tBlock written;
  writeConnectionLists(written, lists, status);
  require(status.isFatal() || written.getBufferSize() + block.getUnreadSize() == block.getBufferSize(),
          "lists are written as they were read");
}

void readObject(const std::string& className, tBlock& block) {
  // Kept apart so that a refused input is no finding. The half-read object is still cloned,
  // written and read, but then nothing is demanded of the results.
  tStatus2 reading, status;
  const auto object = nQVVANT100::createByName<iCloneableExternalizable>(className, status);
  object->readExternal(block, reading);

  tBlock written;
  const auto copy = nQVVANT100::adoptAs<iCloneableExternalizable>(object->clone(status), status);
  if (copy) copy->writeExternal(written, status);
  // Reads into the object that already holds the first contents, so readExternal must cope with an
  // object that is not new.
  object->readExternal(written, status);
  require(reading.isFatal() || (status.isNotFatal() && written.getUnreadSize() == 0),
          "a record that was read can be copied, written and read again");
}

// Stored inputs depend on this order. Bytes 0 to 5 pick these readers and 6 the first class found,
// so a reader added here shifts every class.
constexpr void (*kReaders[])(tBlock&) = {
    readSwitchState<kRegisterBasedRelayStateClass>,
    readSwitchState<kBrannetRelayStateClass>,
    readActions<tTerminalActions>,
    readActions<tRelayActions>,
    readActions<tRelayStateActions>,
    readLists,
};

}  // namespace

void fuzzOne(std::string_view input) {
  static const std::vector<std::string> classes = findClassesOf<iCloneableExternalizable>();
  if (input.empty()) return;
  // The cast matters where char is signed: byte 0xFF would become -1 and then a huge index before
  // the modulo.
  const std::size_t kind = static_cast<u8>(input[0]) % (std::size(kReaders) + classes.size());
  tBlock block = blockOf(input.substr(1));
  if (kind < std::size(kReaders)) return kReaders[kind](block);
  readObject(classes[kind - std::size(kReaders)], block);
}
