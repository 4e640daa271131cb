#pragma once

#include <memory>

#include "platform/os/tSharedFile.h"
#include "platform/status/tStatus2.h"

// A reference to named memory that all processes of one platform directory share. The memory starts as zeros and
// exists for as long as any reference to it does; a process that is killed gives up its references too.
class PLATFORM_API tMemBlockReferenceBase {
 public:
  static constexpr u32 kOpenExisting = 0;
  static constexpr u32 kCreateNew = 3;

  // Creating memory that exists is kStatusAlreadyExists; opening memory that does not is kStatusNoSuchMemory.
  void openSharedMemory(const char* name, std::size_t size, u32 flags, nQVTRAK100::tStatus2& status);

  // Null, and kStatusNoSuchMemory, while no memory is open.
  void* getPointer(nQVTRAK100::tStatus2& status) const;

  // Works after a failure too, as does the destructor.
  void closeSharedMemory() noexcept;

 private:
  std::unique_ptr<nOS::tSharedFile> file;
  void* memory = nullptr;
};
