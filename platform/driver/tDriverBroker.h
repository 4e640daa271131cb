#pragma once

#include <memory>
#include <string_view>

#include "platform/driver/interfaces.h"

namespace nQVBROD120 {

// The file in the platform directory whose first line names the driver-side library. A relative name is looked for in
// that directory, and then beside the platform's own library.
inline constexpr char kDriverSideFileName[] = "driver-side.txt";

// Runs the drivers of this process, one a device, and hands out clients for them.
//
// A driver starts when it is first needed: the broker creates the driver class that the store names for the device,
// loading the driver-side library if that class is not registered yet, and runs the device's initializer. A start that
// fails leaves nothing, and the next use tries again.
//
// A driver then runs until it is stopped, whether it has clients or not, since its relays must not forget their state.
// It keeps the driver-side library loaded, and with it the libraries which that one links: a host that wants those gone
// calls stopAllDrivers, before or after it lets go of them. Drivers that still run when the process exits are left as
// they are, without their finalizers, because the device and the store live on for other processes.
//
// Any thread may call. A device serves one call at a time, and no device waits for another. Hold no lock of the store
// while calling: the call may run an initializer that writes to it.
//
// A host other than "", "localhost" and "127.0.0.1" is kStatusRemoteHost.
class PLATFORM_API tDriverBroker {
 public:
  using tGUID = nQVVANT100::tGUID;
  using tObject = nQVVANT100::tObject;

  // A new, initialized iDriverClient; null on a failure.
  static tObject* createDriverClient(const tGUID& device, std::string_view host, tStatus2& status);
  static tObject* createDriverClient(const tGUID& device, std::string_view host, u32 connectTimeoutInMilliseconds,
                                     tStatus2& status);

  // Accepts null, works after a failure too, and is safe while a library is being unloaded.
  static void destroyDriverClient(tObject* client, tStatus2& status);

  static void controlDriver(const tGUID& device, std::string_view host, u32 code, iControlParameterBlock* request,
                            iControlParameterBlock* reply, tStatus2& status);
  static void controlDriver(const tGUID& device, std::string_view host, u32 connectTimeoutInMilliseconds, u32 code,
                            iControlParameterBlock* request, iControlParameterBlock* reply, tStatus2& status);

  // Does nothing if the driver runs already.
  static void startDriver(const tGUID& device, tStatus2& status);

  // These run the finalizer and destroy the driver, even if the finalizer fails. Clients stay usable: their next
  // request starts the driver anew. They must not be called by a driver, an initializer or a finalizer.
  static void stopDriver(const tGUID& device, tStatus2& status);

  // This one unloads the driver side too. A caller who keeps clients must itself hold the library that they are from.
  static void stopAllDrivers(tStatus2& status);
};

// Keeps a device's driver started, and every other thread's call to it waiting, for as long as it lives. The calls of
// the thread that holds it go through, and start nothing, so that thread may make them while it holds a lock of the
// store, as long as it took that lock after this. Holds nothing where the start failed, which is in the status. Held
// by one thread, which must not stop the driver meanwhile.
class PLATFORM_API tDriverHold {
 public:
  tDriverHold(const nQVVANT100::tGUID& device, tStatus2& status);

 private:
  std::shared_ptr<void> held;
};

// The deleter of a client whose owner has no status to report to.
struct tClientDestroyer {
  void operator()(nQVVANT100::tObject* client) const {
    tStatus2 dropped;
    tDriverBroker::destroyDriverClient(client, dropped);
  }
};

}  // namespace nQVBROD120
