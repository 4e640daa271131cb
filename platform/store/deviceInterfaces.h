// What the store asks of the software of a device.
#pragma once

#include "platform/store/storageSessions.h"

namespace nQVSTOV100 {

// Created by the name in a class's kAttributeStateCheckClassName. It may be called while other writers are kept out,
// so it must not open a writer or use the driver broker.
class PLATFORM_API iDeviceSpecificStorageStateCheck : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iDeviceSpecificStorageStateCheck)

 public:
  // What is wrong with the device goes to findings, a failure of the check to status. Nonzero for either.
  virtual u32 checkDeviceState(const tStorageSessionReaderWithLock& reader, const tYZGUID& device, tStatus2& findings,
                               tStatus2& status) = 0;
};

// Asked of a carrier's driver client.
class PLATFORM_API iDeviceConfigurationSynchronizer : public virtual nQVVANT100::tObject {
  OBJECT_CLASS(iDeviceConfigurationSynchronizer)

 public:
  // Gives the carrier the devices that the session's store holds for it. A commit calls this before it saves, with the
  // store as the commit would leave it, while it holds the writers' lock and the carrier's driver; and where the commit
  // fails, with the store as it is. So it must not open a writer.
  virtual void synchronizeCarrier(iStorageSession* session, tStatus2& status) = 0;

  // Derives the stored devices anew from the cards that are present. For the owner of a writer: a commit stores the
  // devices as they were edited, and never calls this.
  virtual void reconcileStoredDevices(tStorageSessionWriterWithLock& writer, tStatus2& status) = 0;
};

}  // namespace nQVSTOV100
