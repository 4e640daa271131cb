#include "qvbrannet/tumbit/tumbitSessions.h"

#include "common/stringConversions.h"

namespace nQVBRANNET100 {
namespace {

constexpr tReportingUnit kReaderUnit{R"(source\qvbrannet\tumbit\tReaderTumbitSession)"};
constexpr tFailure kReaderHasNoWriter{kStatusCarrierCannotHandle, kReaderUnit, 85};
constexpr tFailure kReaderCannotCommit{kStatusCarrierCannotHandle, kReaderUnit, 99};
constexpr tFailure kNoSandbox{kStatusCarrierCannotHandle, {R"(source\qvbrannet\tumbit\tSandboxTumbitSession)"}, 145};

}  // namespace

void tReaderTumbitSession::commit(tStatus2& status) { kReaderCannotCommit.record(status); }

tStoreWriter* tReaderTumbitSession::getWriter(tStatus2& status) {
  kReaderHasNoWriter.record(status);
  return nullptr;
}

// The sandbox's own rollback does this for the other kind of session that writes.
void tWriterTumbitSession::addDevice(const tDeviceInfo& device, tName& name, tStatus2& status) {
  if (status.isFatal()) return;
  const std::size_t changedBefore = changedObjects.size();
  tBaseTumbitSession::addDevice(device, name, status);
  if (status.isNotFatal()) return;

  // The device's cards go before it. What cannot be taken out stays listed, as it stays in the store.
  while (changedObjects.size() > changedBefore) {
    tStatus2 own;
    writer.deleteObject(changedObjects.back(), own);
    if (own.isFatal()) return;
    changedObjects.pop_back();
  }
}

tSandboxTumbitSession::tSandboxTumbitSession(tName carrier, const std::string& narrowHost, tStatus2& status)
    : tBaseTumbitSession(std::move(carrier)) {
  nQVRUNE::narrowToWideDefault(narrowHost, host, status);
  createSandbox(status);
}

// A failure keeps the sandbox that there was.
void tSandboxTumbitSession::createSandbox(tStatus2& status) {
  guarded(status, [&] {
    auto created = std::make_unique<nQVSTOV100::tStorageSandbox>(host, status);
    if (status.isNotFatal()) sandbox = std::move(created);
  });
  resolveCarrierGUID(status);
}

bool tSandboxTumbitSession::checkSandbox(tStatus2& status) const {
  if (!sandbox) kNoSandbox.record(status);
  return status.isNotFatal();
}

tStoreWriter* tSandboxTumbitSession::getWriter(tStatus2& status) {
  tStoreWriter* const writer = checkSandbox(status) ? sandbox->getSandboxWriterPtr(status) : nullptr;
  return status.isFatal() ? nullptr : writer;
}

void tSandboxTumbitSession::getSourceObjectName(const nQVVANT100::tGUID& object, tName& name, tStatus2& status) {
  if (!checkSandbox(status)) return;
  const tStoreReader source = sandbox->getSourceReader(status);
  name = source.getName(object.getPlain(), status);
}

void tSandboxTumbitSession::update(tStatus2& status) {
  if (checkSandbox(status)) sandbox->update(status);
}

void tSandboxTumbitSession::discardChanges(tStatus2& status) {
  if (!checkSandbox(status)) return;
  const nQVSTOV100::tStorageSandbox* const before = sandbox.get();
  createSandbox(status);
  if (sandbox.get() != before) changedObjects.clear();
}

void tSandboxTumbitSession::commit(tStatus2& status) {
  if (!checkReady(status) || !checkSandbox(status)) return;
  sandbox->synchronize(changedObjects, status);
  if (status.isFatal()) return;
  changedObjects.clear();

  // The sandbox that committed holds what it stored, so one that cannot be made anew is no failure of the commit.
  tStatus2 dropped;
  createSandbox(dropped);
}

}  // namespace nQVBRANNET100
