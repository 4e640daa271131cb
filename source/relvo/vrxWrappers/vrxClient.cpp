#include "relvo/vrxWrappers/vrxClient.h"

#include <atomic>

#include "common/status.h"
#include "common/tCriticalSection.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/os/codePages.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/modules.h"
#include "platform/os/systemRegistry.h"
#include "platform/registry/registry.h"
#include "platform/text/utf8.h"

namespace nRELVO100 {
namespace {

using nRegistry::tRegistryKey;
using nRegistry::tRegistryView;

constexpr char kRegistryKey[] = R"(Software\Valdrex\Quorrex)";

// Each with its terminator: in bytes of the system's code page, then in wide units.
constexpr std::size_t kRegistryValueRoom = 260;
constexpr std::size_t kClientPathRoom = 264;
constexpr std::size_t kUtilitiesPathRoom = 280;

struct tEntries {
  tVRXInitialize* vrxInitialize = nullptr;
  tVRXGetConfiguration* vrxGetConfiguration = nullptr;
  tVRXGetConfigurationEx* vrxGetConfigurationEx = nullptr;
  tVRXFinalize* vrxFinalize = nullptr;
  tVRXU32ToString* vrxU32ToString = nullptr;
  tVRXGuidFromString* vrxGuidFromString = nullptr;
  tVRXGuidToString* vrxGuidToString = nullptr;
  tVRXFree* vrxFree = nullptr;
};

tCriticalSection loaderLock;
std::optional<tEntries> entries;  // there once a load has found the libraries, or found that there are none
bool clientInitialized = false;
std::atomic<bool> localConfigurationKept = false;

// A value that is too long counts as missing.
std::optional<std::u16string> findValue(const std::optional<tRegistryKey>& key, const tName& name) {
  if (!key || !key->contains(name)) return std::nullopt;
  const std::u16string& text = key->at(name);
  const std::optional<std::string> narrow = nOS::wideToMultiByte(nOS::kDefaultCodePage, text);
  return narrow && narrow->size() < kRegistryValueRoom ? std::optional(text) : std::nullopt;
}

// The folder of the client libraries, or nothing; isExhausted says where that was for want of a descriptor.
std::u16string readVRXRegistryValues(bool& isExhausted) {
  const std::optional<tRegistryKey> defaultView =
      nRegistry::readKey(kRegistryKey, tRegistryView::kDefault, &isExhausted);
  if (!defaultView) return {};
  const std::optional<tRegistryKey> secondView = nRegistry::readKey(kRegistryKey, tRegistryView::k32Bit, &isExhausted);

  const auto firstPresent = [&](std::initializer_list<const char16_t*> names) -> std::u16string {
    for (const char16_t* const name : names) {
      if (const auto value = findValue(defaultView, name)) return *value;
      if (const auto value = findValue(secondView, name)) return *value;
    }
    return {};
  };
  const std::u16string folder = firstPresent({u"SelfRegisteredVrxPath", u"CurrentVrxPath"});
  return folder.empty() ? firstPresent({u"SelfRegisteredPath", u"CurrentPath"}) : folder;
}

// The folder brings its own closing separator. A relative one would be looked for from the current folder, which is
// the caller's and not the registry's, so it is refused.
nOS::tModuleHandle loadLibrary(const std::u16string& folder, const char16_t* fileName, std::size_t room,
                               bool& isExhausted) {
  const std::u16string path = folder + fileName;
  bool isLoadExhausted = false;
  const nOS::tModuleHandle module =
      !nOS::isAbsolutePath(folder) || path.size() >= room ? nullptr : nOS::tryLoadModule(path, isLoadExhausted);
  isExhausted = isExhausted || isLoadExhausted;
  return module;
}

// Why loadLibrary gave null. Every call that asks the store fails without the libraries, and says no more than its
// code, so the log says this once a process.
std::string whyNotLoaded(const std::u16string& folder, const char16_t* fileName, std::size_t room) {
  using nQVTQXS100::toUTF8;
  if (folder.empty() && !nOS::hasSystemRegistry() && !nOS::getPlatformDirectory()) {
    return std::string(nOS::kPlatformDirectoryVariable) + ", whose registry.json names their folder, is not set";
  }
  if (folder.empty()) {
    const char* const where = nOS::hasSystemRegistry() ? "" : " in the platform directory's registry.json";
    return std::string("no value of the registry key ") + kRegistryKey + where + " names their folder";
  }
  if (!nOS::isAbsolutePath(folder)) return toUTF8(folder) + " is not a full path";
  const std::u16string path = folder + fileName;
  return toUTF8(path) + (path.size() >= room ? " is too long" : " does not load");
}

// Under the lock. An attempt that the system cut short, for want of memory or of descriptors, does not count as one:
// the next call tries again, and this one is -50353 where descriptors ran out. A lasting miss is kept, and logged once.
const tEntries& loadVRXClientLibraries(bool& isExhausted) {
  static const tEntries none;
  isExhausted = false;
  if (entries) return *entries;
  const std::u16string folder = readVRXRegistryValues(isExhausted);
  const nOS::tModuleHandle client = loadLibrary(folder, u"vrx.dll", kClientPathRoom, isExhausted);
  const nOS::tModuleHandle utilities = loadLibrary(folder, u"vrxutils.dll", kUtilitiesPathRoom, isExhausted);
  if (isExhausted) {
    for (const nOS::tModuleHandle loaded : {client, utilities}) {
      if (loaded) nOS::unloadModule(loaded);
    }
    return none;
  }
  if (!client || !utilities) {
    const std::string reason = client ? whyNotLoaded(folder, u"vrxutils.dll", kUtilitiesPathRoom)
                                      : whyNotLoaded(folder, u"vrx.dll", kClientPathRoom);
    _kevLogEvent(kComponent, "vrxClient", kEventLevelError, "", "The store's client libraries are not loaded: %s\n",
                 reason.c_str());
    return entries.emplace();
  }

  using nOS::findFunction;
  return entries.emplace(tEntries{
      findFunction<tVRXInitialize>(client, "vrxInitialize"),
      findFunction<tVRXGetConfiguration>(client, "vrxGetConfiguration"),
      findFunction<tVRXGetConfigurationEx>(client, "vrxGetConfigurationEx"),
      findFunction<tVRXFinalize>(client, "vrxFinalize"),
      findFunction<tVRXU32ToString>(utilities, "vrxU32ToString"),
      findFunction<tVRXGuidFromString>(utilities, "vrxGuidFromString"),
      findFunction<tVRXGuidToString>(utilities, "vrxGuidToString"),
      findFunction<tVRXFree>(utilities, "vrxFree"),
  });
}

}  // namespace

tVRXResult initializeVRXClient() {
  tStatus2 status;
  return guarded(status, kStatusOutOfMemory, [] {
    const std::lock_guard lock(loaderLock);
    bool isExhausted = false;
    tVRXInitialize* const initialize = loadVRXClientLibraries(isExhausted).vrxInitialize;
    if (isExhausted) return static_cast<tVRXResult>(kStatusTooManyOpenFiles);
    // One that fails is asked again at the next use.
    if (clientInitialized || !initialize) return kVRXOk;
    const tVRXResult result = initialize(0);
    clientInitialized = result >= 0;
    return result;
  });
}

IvrxConfiguration* getVRXConfigurationRaw(u32 flags, const char16_t* systemName, tVRXResult* result) {
  tStatus2 status;
  bool isExhausted = false;
  tVRXGetConfiguration* const getConfiguration = guarded(status, [&] {
    const std::lock_guard lock(loaderLock);
    return loadVRXClientLibraries(isExhausted).vrxGetConfiguration;
  });

  IvrxConfiguration* configuration = nullptr;
  if (isExhausted) status.setCode(kStatusTooManyOpenFiles);
  if (getConfiguration) status.setCode(getConfiguration(systemName, flags, &configuration));
  if (!configuration) status.setCode(kVRXFailed);
  if (result) *result = status.getCode();
  return configuration;
}

// One that could not be had, for lack of memory or otherwise, is asked for again at the next use.
tVRXResult keepLocalVRXConfiguration() {
  tVRXResult result = kVRXOk;
  if (!localConfigurationKept.exchange(true)) getVRXConfigurationRaw(kVRXSharedConfiguration, nullptr, &result);
  if (result < 0) localConfigurationKept = false;
  return result;
}

IvrxConfigurationEZPtr getVRXConfiguration(const char16_t* systemName, u32 flags, tStatus2& status) {
  initializeVRXClient();
  if (status.isFatal()) return {};

  tVRXResult result = kVRXOk;
  auto configuration =
      IvrxConfigurationEZPtr::adopt(getVRXConfigurationRaw(flags | kVRXSharedConfiguration, systemName, &result));
  if (result >= 0) result = keepLocalVRXConfiguration();
  if (result >= 0) return configuration;
  status.setCode(result);
  return {};
}

}  // namespace nRELVO100
