// The three kinds of storage session.
#pragma once

#include <memory>

#include "platform/store/tStorageSandbox.h"
#include "qvbrannet/tumbit/tBaseTumbitSession.h"

namespace nQVBRANNET100 {

// Reads through its creator's reader, and refuses to write.
class tReaderTumbitSession : public tBaseTumbitSession {
 public:
  tReaderTumbitSession(const tYZGUID& carrier, const tStoreReader& reader) noexcept
      : tBaseTumbitSession(carrier), reader(reader) {}

  void commit(tStatus2& status) override;
  const tStoreReader* getReader(tStatus2& status) override { return status.isFatal() ? nullptr : &reader; }
  tStoreWriter* getWriter(tStatus2& status) override;

 private:
  const tStoreReader& reader;
};

// Works through its creator's writer, which commit saves.
class tWriterTumbitSession : public tBaseTumbitSession {
 public:
  tWriterTumbitSession(const tYZGUID& carrier, tStoreWriter& writer) noexcept
      : tBaseTumbitSession(carrier), writer(writer) {}

  void commit(tStatus2& status) override { writer.save(status); }
  const tStoreReader* getReader(tStatus2& status) override { return getWriter(status); }
  tStoreWriter* getWriter(tStatus2& status) override { return status.isFatal() ? nullptr : &writer; }

  // A device that the store refuses part-way is taken out again, with the cards added before the refusal.
  void addDevice(const tDeviceInfo& device, tName& name, tStatus2& status) override;

 private:
  tStoreWriter& writer;
};

// Works in a sandbox of its own, of which nobody sees anything before commit. Everything it reads comes from one
// store: as it was when the session was made, when it last committed, or when it was last brought up to date.
class tSandboxTumbitSession : public tBaseTumbitSession {
 public:
  tSandboxTumbitSession(tName carrier, const std::string& narrowHost, tStatus2& status);

  // As the store outside the sandbox has it.
  virtual void getSourceObjectName(const nQVVANT100::tGUID& object, tName& name, tStatus2& status);

  // Shows what others have stored since, with this session's changes on top.
  void update(tStatus2& status);

  // The changes stay pending when the store refuses them.
  void commit(tStatus2& status) override;

  // Drops the changes that are not committed, and shows the newest store. A failure keeps them.
  void discardChanges(tStatus2& status);
  const tStoreReader* getReader(tStatus2& status) override { return getWriter(status); }
  tStoreWriter* getWriter(tStatus2& status) override;

  // Runs steps that change the sandbox, and takes their changes back if they fail.
  template <typename tSteps>
  void allOrNothing(tStatus2& status, tSteps steps) {
    if (!checkSandbox(status)) return;
    std::vector<tYZGUID> changedBefore = guarded(status, [&] { return changedObjects; });
    if (status.isFatal()) return;
    const auto savepoint = sandbox->getSavepoint();
    guarded(status, steps);
    if (status.isNotFatal()) return;
    sandbox->rollBack(savepoint);
    changedObjects = std::move(changedBefore);
  }

 private:
  void createSandbox(tStatus2& status);
  bool checkSandbox(tStatus2& status) const;

  tName host;
  std::unique_ptr<nQVSTOV100::tStorageSandbox> sandbox;
};

}  // namespace nQVBRANNET100
