#include "platform/driver/tDriverBroker.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/driver/driverClasses.h"
#include "platform/driver/driverSide.h"
#include "platform/os/tRecursiveMutex.h"
#include "platform/status/tGenericStatusDescription.h"
#include "platform/store/tURL.h"
#include "platform/text/utf8.h"

namespace nQVBROD120 {
namespace {

using nQVVANT100::createByName;
using nQVVANT100::tClass;
using nQVVANT100::tGUID;

void fail(i32 code, const tGUID& device, u32 line, tStatus2& status) {
  guarded(status, [&] {
    nQVSTOVTS100::tGenericStatusDescription description;
    description.set(nQVSTOVTS100::kUsageDevice, device);
    status._allocateImplementationObject(code, "platform", "tDriverBroker", line, &description);
  });
}

void requireLocalHost(const tGUID& device, std::string_view host, tStatus2& status) {
  if (host.empty()) return;
  guarded(status, [&] {
    if (!nQVSTOV100::tURL(nQVTQXS100::fromUTF8(host), status).isLocal())
      fail(kStatusRemoteHost, device, __LINE__, status);
  });
}

// One run of a device's driver, from the first use to the stop.
struct tRun {
  explicit tRun(const tGUID& device) : device(device) {}

  const tGUID device;
  nOS::tRecursiveMutex mutex;       // for the rest; an initializer's requests take it again
  std::unique_ptr<iDriver> driver;  // null before the start
  std::string finalizerClass;
  bool isOver = false;
};

// The locks are taken in the order: a run's, librariesMutex, runsMutex.
class tBroker {
 public:
  // Calls the work with the device's driver, started and locked.
  template <typename tWork>
  void use(const tGUID& device, tStatus2& status, tWork work) {
    guarded(status, [&] {
      for (;;) {
        const std::shared_ptr<tRun> run = findOrAdd(device);
        const std::lock_guard lock(run->mutex);
        if (run->isOver) continue;  // It ended while this thread waited.
        if (!run->driver) start(*run, status);
        if (status.isNotFatal()) work(*run->driver);
        return;
      }
    });
  }

  // The device's run, started and locked until the result goes; null where the start failed.
  std::shared_ptr<void> hold(const tGUID& device, tStatus2& status) {
    return guarded(status, [&]() -> std::shared_ptr<void> {
      for (;;) {
        std::shared_ptr<tRun> run = findOrAdd(device);
        std::unique_lock lock(run->mutex);
        if (run->isOver) continue;  // It ended while this thread waited.
        if (!run->driver) start(*run, status);
        if (status.isFatal()) return nullptr;
        // Given up first: where the holder cannot be made, its deleter unlocks.
        lock.release();
        tRun* const held = run.get();
        return std::shared_ptr<void>(held, [run = std::move(run)](void*) { run->mutex.unlock(); });
      }
    });
  }

  // Stops the drivers of the devices that the filter accepts.
  template <typename tFilter>
  void stopEach(tStatus2& status, tFilter accepts) {
    withOwnStatus(status, [&](tStatus2& own) {
      for (const auto& [device, run] : copyRuns()) {
        if (accepts(device)) stop(*run, own);
      }
    });
  }

  // Unloading may run the static destructors of the libraries that only the driver side still held.
  void unloadLibrariesIfIdle() {
    const std::lock_guard lock(librariesMutex);
    if (!hasRuns()) std::vector<nOS::tModule>().swap(libraries);
  }

  // Only for when no other thread is left.
  bool holdsNothing() const { return runs.empty() && libraries.empty(); }

 private:
  using tRuns = std::map<tYZGUID, std::shared_ptr<tRun>>;

  std::shared_ptr<tRun> findOrAdd(const tGUID& device) {
    const std::lock_guard lock(runsMutex);
    const auto found = runs.find(device.getPlain());
    if (found != runs.end()) return found->second;
    return runs.emplace(device.getPlain(), std::make_shared<tRun>(device)).first->second;
  }

  tRuns copyRuns() {
    const std::lock_guard lock(runsMutex);
    return runs;
  }

  bool hasRuns() {
    const std::lock_guard lock(runsMutex);
    return !runs.empty();
  }

  void start(tRun& run, tStatus2& status) {
    guarded(status, [&] {
      const tDriverClasses classes = readDriverClasses(run.device, status);
      if (classes.driver.empty()) fail(kStatusDeviceHasNoDriver, run.device, __LINE__, status);
      run.finalizerClass = classes.finalizer;
      run.driver = createDriver(classes.driver, status);
      if (status.isNotFatal()) run.driver->open(run.device, status);
      if (status.isFatal() || classes.initializer.empty()) return;

      nQVBROD100::tDriverProxy proxy(run.device);
      const auto initializer = createByName<nQVBROD100::iDriverInitializer>(classes.initializer, status);
      if (initializer) initializer->initialize(proxy, status);
    });
    if (status.isFatal()) end(run);
  }

  std::unique_ptr<iDriver> createDriver(const std::string& className, tStatus2& status) {
    if (status.isFatal()) return nullptr;
    const std::lock_guard lock(librariesMutex);
    tStatus2 lookup;
    if (!tClass::forName(className, lookup)) {
      nOS::tModule library = loadDriverSide(status);
      if (tClass::forName(className, status)) libraries.push_back(std::move(library));
    }
    return createByName<iDriver>(className, status);
  }

  void stop(tRun& run, tStatus2& status) {
    const std::lock_guard lock(run.mutex);
    if (run.isOver) return;
    withOwnStatus(status, [&](tStatus2& own) {
      if (run.finalizerClass.empty()) return;
      tDriverProxy proxy(run.device, {});
      const auto finalizer = createByName<iDriverFinalizer>(run.finalizerClass, own);
      if (finalizer) finalizer->initialize(proxy, own);
    });
    end(run);
  }

  // The caller holds the run's lock and a reference to it.
  void end(tRun& run) {
    run.driver.reset();
    run.isOver = true;
    const std::lock_guard lock(runsMutex);
    runs.erase(run.device.getPlain());
  }

  nOS::tRecursiveMutex runsMutex;
  tRuns runs;
  nOS::tRecursiveMutex librariesMutex;
  std::vector<nOS::tModule> libraries;
};

// A driver side keeps this library loaded, so whatever is still here at the end means that the process is exiting. The
// libraries that the drivers are made of have been torn down by then, and it is too late to call into them.
union tUnlessInUse {
  tUnlessInUse() : broker() {}
  ~tUnlessInUse() {
    if (broker.holdsNothing()) broker.~tBroker();
  }

  tBroker broker;
} instance;

}  // namespace

nQVVANT100::tObject* tDriverBroker::createDriverClient(const tGUID& device, std::string_view host, tStatus2& status) {
  requireLocalHost(device, host, status);
  return guarded(status, [&]() -> tObject* {
    const std::string className = readDriverClasses(device, status).client;
    if (className.empty()) fail(kStatusDeviceHasNoDriver, device, __LINE__, status);
    startDriver(device, status);

    tDriverProxy proxy(device, std::string(host));
    std::unique_ptr<iDriverClient> client = createByName<iDriverClient>(className, status);
    if (client) client->initialize(proxy, status);
    return status.isFatal() ? nullptr : client.release();
  });
}

nQVVANT100::tObject* tDriverBroker::createDriverClient(const tGUID& device, std::string_view host, u32,
                                                       tStatus2& status) {
  return createDriverClient(device, host, status);
}

void tDriverBroker::destroyDriverClient(tObject* client, tStatus2&) { delete client; }

void tDriverBroker::controlDriver(const tGUID& device, std::string_view host, u32 code, iControlParameterBlock* request,
                                  iControlParameterBlock* reply, tStatus2& status) {
  requireLocalHost(device, host, status);
  instance.broker.use(device, status, [&](iDriver& driver) {
    nQVBROD100::tFixedSizeControlParameterBlock none(0);
    driver.control(code, request ? *request : none, reply ? *reply : none, status);
  });
}

void tDriverBroker::controlDriver(const tGUID& device, std::string_view host, u32, u32 code,
                                  iControlParameterBlock* request, iControlParameterBlock* reply, tStatus2& status) {
  controlDriver(device, host, code, request, reply, status);
}

void tDriverBroker::startDriver(const tGUID& device, tStatus2& status) {
  instance.broker.use(device, status, [](iDriver&) {});
}

tDriverHold::tDriverHold(const tGUID& device, tStatus2& status) : held(instance.broker.hold(device, status)) {}

void tDriverBroker::stopDriver(const tGUID& device, tStatus2& status) {
  instance.broker.stopEach(status, [&](const tYZGUID& running) { return running == device.getPlain(); });
}

void tDriverBroker::stopAllDrivers(tStatus2& status) {
  instance.broker.stopEach(status, [](const tYZGUID&) { return true; });
  instance.broker.unloadLibrariesIfIdle();
}

}  // namespace nQVBROD120
