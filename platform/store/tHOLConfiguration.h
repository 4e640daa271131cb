// The hardware configuration: the store seen as devices, accessories and chassis. Every call sees the newest store and
// is safe between threads. An unknown GUID or name is kStatusNoSuchStoreObject.
#pragma once

#include <memory>
#include <vector>

#include "platform/store/tURL.h"
#include "platform/store/vrx.h"

namespace nQVHOLM100 {

using nQVSTOV100::tName;
using nQVSTOV100::tNames;
using nQVTRAK100::tStatus2;

class PLATFORM_API tDeviceConfiguration {
 public:
  tYZGUID getDeviceGuidByDeviceIdentifier(const tName& identifier, tStatus2& status) const;
  std::vector<tYZGUID> getConnectedAccessoriesForDevice(const tYZGUID& device, tStatus2& status) const;
};

class PLATFORM_API tSwitchConfiguration {
 public:
  // The classes below the base, at any depth. One that is no model has the product number 0.
  std::vector<tYZGUID> getClassIDVtrFromSwitchDefinedBaseClass(const tYZGUID& base, tStatus2& status) const;

  // The null GUID when no class below the base has that name.
  tYZGUID getClassIDFromTerminalBlockName(const tYZGUID& base, const tName& name, tStatus2& status) const;

  // Their display names, in store order. A Brannet device has only the topology that its cards make.
  tNames getAllTopologies(const tYZGUID& device, tStatus2& status) const;
};

struct tKESKChassisParameters {
  tYZGUID communicator;  // the object that has the chassis's capabilities
};

class PLATFORM_API tKESKConfiguration {
 public:
  tYZGUID getChassisConfigurationGUIDFromModule(const tYZGUID& module, tStatus2& status) const;
  tKESKChassisParameters getChassisParameters(const tYZGUID& chassis, tStatus2& status) const;
};

class PLATFORM_API tHOLConfiguration {
 public:
  // Over the storage, or with null over the local one. Null when the store is missing or damaged. End it with finalize.
  static tHOLConfiguration* initialize(const IvrxConfiguration* configuration, tStatus2& status);
  static tHOLConfiguration* initialize2(const IvrxStorage* storage, tStatus2& status);

  // Destroys this object, whatever the status holds.
  void finalize(tStatus2& status);

  // Nonzero, and the capability, when the object has one of that class.
  static u32 getCapabilityByCLSID(const IvrxObjectEZPtr& object, const tYZGUID& capabilityClass,
                                  IvrxObjectEZPtr& capability, tStatus2& status);

  IvrxObjectEZPtr getObject(const tYZGUID& guid, tStatus2& status) const;

  // Nonzero when the store has changed since the counter, which starts at 0, was last passed. Cheap enough for every
  // request: as a rule it neither allocates nor calls the system.
  u32 isVRXConfigurationChanged(u32& changeCounter, tStatus2& status) const;

  const tDeviceConfiguration& getDeviceConfiguration() const { return devices; }
  const tSwitchConfiguration& getSwitchConfiguration() const { return switches; }
  const tKESKConfiguration& getKESKConfiguration() const { return kesk; }

  // For the platform's own use.
  constexpr explicit tHOLConfiguration(const IvrxStorage* storage = nullptr) : storage(storage) {}

 private:
  const IvrxStorage* storage;  // holds a reference; null for the local one
  tDeviceConfiguration devices;
  tSwitchConfiguration switches;
  tKESKConfiguration kesk;
};

struct tHOLFinalizer {
  void operator()(tHOLConfiguration* configuration) const {
    tStatus2 dropped;
    configuration->finalize(dropped);
  }
};
using tHOLConfigurationPtr = std::unique_ptr<tHOLConfiguration, tHOLFinalizer>;

}  // namespace nQVHOLM100

namespace nQVSTOVAI100 {

using nQVTRAK100::tStatus2;

// The process's own configuration of the host, which is not to be finalized. Null for a host that is not local.
PLATFORM_API const nQVHOLM100::tHOLConfiguration* getHOLConfigInstance(const nQVSTOV100::tName& host, tStatus2& status);

// Has isVRXConfigurationChanged report a change in every process.
PLATFORM_API void setSwitchDirtyBit(tStatus2& status);

// Lets go of the store's files and memory. The next use reads the store anew.
PLATFORM_API void closeStore();

}  // namespace nQVSTOVAI100
