#pragma once

#include <map>
#include <mutex>
#include <string>

#include "common/tCriticalSection.h"
#include "platform/driver/interfaces.h"
#include "relvo/switchDriver/iImmediateModeClient.h"

namespace nRELVO100 {

// The client of one device, which all threads share. It lives as long as its retriever.
class tSharedClient {
 public:
  // Calls the work with the iImmediateModeClient, while no other thread has it. The work must not use another device.
  template <typename tWork>
  void use(tWork&& work) {
    const std::lock_guard lock(mutex);
    work(*client);
  }

 private:
  friend class tImmediateModeClientRetriever;

  tCriticalSection mutex;  // for the rest
  nQVBROD120::iDriverClient* driverClient = nullptr;
  iImmediateModeClient* client = nullptr;  // the driver client, or a part of it
  bool isUnusable = false;                 // the broker made something that is no immediate-mode client
};

// Turns a device's name into its client, which it has the driver broker create at the first use. Safe between threads;
// creating one device's client holds up no other device.
//
// A name is remembered until the hardware configuration changes, and a client for good. The system, "" for this
// machine, says whom to ask for what is not remembered yet. After a failure the results are null.
class tImmediateModeClientRetriever {
 public:
  tImmediateModeClientRetriever() = default;
  ~tImmediateModeClientRetriever();

  tYZGUID getDeviceGuidByDeviceName(const std::string& system, const tName& device, tStatus2& status);

  // The name is for the description of a failure.
  tSharedClient* getClientByDeviceGuid(const std::string& system, const tName& device, const tYZGUID& guid,
                                       tStatus2& status);

  tSharedClient* getClient(const std::string& system, const tName& device, tStatus2& status);

 private:
  static void createClient(const std::string& system, const tName& device, const tYZGUID& guid, tSharedClient& entry,
                           tStatus2& status);
  static void checkDeviceHasDriverClient(const std::string& system, const tYZGUID& guid, tStatus2& status);

  tSharedClient& findOrAddEntry(const tYZGUID& guid);

  tCriticalSection mutex;  // for the rest; never held while waiting for a client
  u32 changeCounter = 0;
  std::map<tName, tYZGUID> guids;
  std::map<tYZGUID, tSharedClient> clients;
};

}  // namespace nRELVO100
