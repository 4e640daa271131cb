#include "relvo/immediateAPI/hostStub.h"

#include <atomic>

#include "common/status.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/host/gxrt.h"
#include "platform/os/modules.h"
#include "platform/os/threadSlots.h"
#include "relvo/immediateAPI/immediateC.h"

namespace nRELVO100::nHost {
namespace {

using nOS::tModuleHandle;

constexpr tReportingUnit kUnit{R"(.\source\relvo\immediateAPI\hostStub)"};
constexpr tFailure kUnresolved{kStatusCannotHandle, kUnit, __LINE__};

constexpr const char16_t* kRunTimeLibraries[] = {u"gxrt.dll", u"gxffrt.dll"};

constinit std::atomic<u32> givenSlot = nOS::kNoThreadSlot;
constinit std::atomic<tModuleHandle> givenModule = nullptr;

// Never unloaded, since the handles that it made outlive this library.
constinit std::atomic<tModuleHandle> runTimeLibrary = nullptr;

tModuleHandle loadBesideThisLibrary(std::u16string_view name) {
  return nOS::loadModule(nOS::getModuleDirectory(&kUnit).append(name));
}

// A library that is loaded already has made the caller's handles, so it goes before any other.
tModuleHandle loadRunTimeLibrary() {
  for (const auto load : {nOS::holdLoadedModule, loadBesideThisLibrary, nOS::loadModule}) {
    for (const char16_t* const name : kRunTimeLibraries) {
      if (const tModuleHandle library = load(name)) return library;
    }
  }
  return nullptr;
}

// One module serves for all functions: two memory managers cannot share a handle.
tModuleHandle findHostModule() {
  if (const u32 slot = givenSlot; slot != nOS::kNoThreadSlot) {
    if (const tModuleHandle module = nOS::getThreadSlot(slot)) return module;
  }
  if (const tModuleHandle module = givenModule) return module;

  const tModuleHandle program = nOS::getProgramModule();
  if (nOS::findSymbol(program, "DSNewHandle") && nOS::findSymbol(program, "DSDisposeHandle")) return program;

  if (!runTimeLibrary) runTimeLibrary = loadRunTimeLibrary();
  return runTimeLibrary;
}

template <typename tFunction>
tFunction* resolve(const char* name, tStatus2& status) {
  tFunction* function = nullptr;
  withOwnStatus(status, [&](tStatus2& own) {
    const tModuleHandle module = findHostModule();
    function = nOS::findFunction<tFunction>(module, name);
    if (function) return;
    _kevLogEvent(kComponent, kUnit.file, kEventLevelError, "", "Cannot call the host's %s: %s\n", name,
                 module ? "the host does not export it" : "there is no host, and its run-time library does not load");
    kUnresolved.record(own);
  });
  return function;
}

#define RESOLVE(function) resolve<decltype(::function)>(#function, status)

}  // namespace

tHostHandle DSNewHandle(std::size_t size, tStatus2& status) {
  const auto function = RESOLVE(DSNewHandle);
  return function ? function(size) : nullptr;
}

i32 DSSetHandleSize(tHostHandle handle, std::size_t size, tStatus2& status) {
  const auto function = RESOLVE(DSSetHandleSize);
  return function ? function(handle, size) : kHostBadArgument;
}

i32 DSDisposeHandle(tHostHandle handle, tStatus2& status) {
  const auto function = RESOLVE(DSDisposeHandle);
  return function ? function(handle) : kHostBadArgument;
}

i32 NumericArrayResize(tHostTypeCode type, i32 dimensions, tHostHandle* handle, std::size_t elements,
                       tStatus2& status) {
  const auto function = RESOLVE(NumericArrayResize);
  return function ? function(type, dimensions, handle, elements) : kHostBadArgument;
}

i32 StrLen(const char* text, tStatus2& status) {
  const auto function = RESOLVE(StrLen);
  return function ? function(text) : 0;
}

void MoveBlock(const void* source, void* destination, std::size_t size, tStatus2& status) {
  if (const auto function = RESOLVE(MoveBlock)) function(source, destination, size);
}

}  // namespace nRELVO100::nHost

void SetGXRTModule(void* module) {
  nRELVO100::nHost::givenModule = module;
  SetGXRTModuleHook(module);
}

void SetGXRTTLSIndex(u32 slot) {
  nRELVO100::nHost::givenSlot = slot;
  SetGXRTTLSIndexHook(slot);
}

void SetGXRTModuleHook(void*) {}
void SetGXRTTLSIndexHook(u32) {}
