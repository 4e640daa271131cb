#pragma once

#include <atomic>
#include <span>

#include "common/names.h"
#include "platform/sync/iSync.h"
#include "platform/topography/topography.h"

namespace nRELVO100 {

// The trigger bus of a topography, as the code that the platform knows it by.
enum class tTriggerBus : u32 { kKESK = 0x74736364, kPXI = 0x74707869 };

// Keeps one topography decompressed while references to it are held. Any thread may use it.
class tTopographyHolder {
 public:
  tTopographyHolder(std::span<const u8> compressed, u32 inflatedLength, tTriggerBus bus) noexcept;
  ~tTopographyHolder();

  // Null while no reference is held, and when the first reference failed to decompress.
  const nQVGIRN210::tTopographyInformation* getInformation() const { return information; }

  // A reference whose decompression fails is held all the same.
  void addReference(tStatus2& status);
  void removeReference(tStatus2& status);

 private:
  void decompress(tStatus2& status);
  void release(tStatus2& status);

  const std::span<const u8> compressed;
  const u32 inflatedLength;
  const tTriggerBus bus;

  tStatus2 creationStatus;
  const tSyncHandle sync;
  std::atomic<nQVGIRN210::tTopographyInformation*> information = nullptr;
  void* buffer = nullptr;
  u64 referenceCount = 0;
};

}  // namespace nRELVO100
