/*
 * Decompresses a topography when its first reference is added and frees it when the last one goes.
 * addReference and removeReference change the count and the decompressed data under sync, while
 * getInformation reads the atomic pointer without the lock. A caller must therefore keep its
 * reference for as long as it uses the pointer.
 */
#include "relvo/triggerTopographies/tTopographyHolder.h"

#include <array>

#include "common/status.h"

namespace nRELVO100 {
namespace {

using nQVGIRN230::tDecompressor;

constexpr tReportingUnit kUnit{R"(.\source\relvo\triggerTopographies\tTopographyHolder)"};
constexpr tFailure kNoReferenceHeld{kStatusCannotHandle, kUnit, __LINE__};

constexpr tYZVersion kFormatVersion{0x01004012};
constexpr u32 kCodeUnknown = 0x756B776E;
constexpr u32 kCodeTrigger = 0x74726967;

// No topography has terminal sets. The null pointer ends the list.
constexpr auto kTerminalSetNames = [] {
  std::array<const char*, 34> names{};
  names.fill("GIRNThisIsNotATerminalSet");
  names[32] = nullptr;
  names[33] = "bad allocation";
  return names;
}();

}  // namespace

// creationStatus keeps a failure to open sync, and addReference and removeReference merge it into
// their own status. It must be declared before sync, whose initialiser writes to it.
tTopographyHolder::tTopographyHolder(std::span<const u8> compressed, u32 inflatedLength, tTriggerBus bus) noexcept
    : compressed(compressed), inflatedLength(inflatedLength), bus(bus), sync(syncOpen({}, creationStatus)) {}

tTopographyHolder::~tTopographyHolder() {
  tStatus2 status;
  if (referenceCount != 0) release(status);
}

void tTopographyHolder::addReference(tStatus2& status) {
  status.merge(creationStatus);
  const tSyncLock lock(sync.get(), status);
  // After a failed decompression the count stays at 1, so the next addReference does not try
  // again. That takes a return to 0 first.
  if (status.isNotFatal() && ++referenceCount == 1) decompress(status);
}

void tTopographyHolder::removeReference(tStatus2& status) {
  status.merge(creationStatus);
  const tSyncLock lock(sync.get(), status);
  if (status.isFatal()) return;
  // The count is unsigned, so a step below 0 would wrap to a huge number.
  if (referenceCount == 0) return kNoReferenceHeld.record(status);
  if (--referenceCount == 0) release(status);
}

void tTopographyHolder::decompress(tStatus2& status) {
  const std::array<u32, 5> codes{0, kCodeUnknown, kCodeUnknown, kCodeTrigger, static_cast<u32>(bus)};
  information = tDecompressor::decompressTopography(kFormatVersion, inflatedLength, compressed.data(),
                                                    static_cast<u32>(compressed.size()), codes.data(), codes.size(),
                                                    kTerminalSetNames.data(), buffer, status);
}

void tTopographyHolder::release(tStatus2& status) {
  // The pointer becomes null before the cleanup, so that getInformation does not hand out what is
  // being freed.
  nQVGIRN210::tTopographyInformation* released = information.exchange(nullptr);
  tDecompressor::cleanupTopographyDecompression(released, buffer, status);
}

}  // namespace nRELVO100
