/*
 * Translates loader calls into package events for the main function, and logs attaches that fail.
 * Two flags remember how far the process attach came, so the detach can undo just that part in
 * reverse order. Thread events pass through without touching the flags.
 */
#include "package/tPackageLifecycle.h"

#include "common/status.h"
#include "package/version.h"
#include "platform/os/modules.h"
#include "qvbrannet/config/packageEvents.h"

i32 yzMain(u32 event) {
  // Event numbers above the last known one succeed without reaching the handler.
  if (event > kPackageThreadDetach) return kStatusSuccess;
  // The check returns nothing, so a mismatch is traced but does not stop the load.
  if (event == kPackageLoad) nRELVO100::checkDependencyVersions();
  return nQVBRANNET100::handlePackageEvent(event);
}

namespace nRELVO100 {
namespace {

#ifdef NDEBUG
#define BUILD_CONFIGURATION "release"
#else
#define BUILD_CONFIGURATION "debug"
#endif

constexpr char kBuildText[] = "15.1.0f0 " __DATE__ " " __TIME__ " " BUILD_CONFIGURATION;

constexpr char kProcessAttachSite[] = R"(.\source\package\windows\entry(84))";
constexpr char kThreadAttachSite[] = R"(.\source\package\windows\entry(94))";

// Logs a failure, and returns whether there was none.
bool checkAttach(i32 status, const char* reason, const char* site) {
  // Zero and positive codes count as success; only a negative one is logged and fails the attach.
  if (status >= 0) return true;
  char path[260];
  const char* const module = nOS::getModuleFileName(kBuildText, path, sizeof path) ? path : "Unknown";
  _kevLogEvent(kComponent, site, kEventLevelError, "", "DllMain(%s) of %s failed with status %d\n", reason, module,
               status);
  return false;
}

}  // namespace

bool tPackageLifecycle::enter(tEntryReason reason) {
  switch (reason) {
    case tEntryReason::kProcessAttach: return attachProcess();
    case tEntryReason::kThreadAttach: return attachThread();
    case tEntryReason::kProcessDetach: detachProcess(); break;
    case tEntryReason::kThreadDetach: main(kPackageThreadDetach); break;
  }
  return true;
}

bool tPackageLifecycle::attachProcess() {
  const auto run = [this](tPackageEvent event) {
    announce(event);
    return checkAttach(main(event), "DLL_PROCESS_ATTACH", kProcessAttachSite);
  };
  loaded = run(kPackageLoad);
  // When the load succeeds and the start fails, loaded stays true and started false, so a later
  // detach sends the unload but no stop.
  started = loaded && run(kPackageStart);
  return started;
}

void tPackageLifecycle::detachProcess() {
  // The announcement follows the main function here, whereas an attach announces first.
  const auto run = [this](tPackageEvent event) {
    main(event);
    announce(event);
  };
  if (started) run(kPackageStop);
  if (loaded) run(kPackageUnload);
}

bool tPackageLifecycle::attachThread() {
  return checkAttach(main(kPackageThreadAttach), "DLL_THREAD_ATTACH", kThreadAttachSite);
}

void tPackageLifecycle::announce(tPackageEvent event) const {
  pkgModulePackageEventLog(event, "relvou.dll", kBuildText, "yzMain", main);
}

}  // namespace nRELVO100
