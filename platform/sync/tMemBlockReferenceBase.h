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

  // Copy the first size bytes of the memory out or in, for the caller's own lock to guard. The memory is never mapped,
  // so another process that cuts the file behind it short harms nobody: reading is then kStatusSharedMemoryCut,
  // writing makes the file whole again. kStatusNoSuchMemory while no memory is open.
  void read(void* copy, std::size_t size, nQVTRAK100::tStatus2& status) const;
  void write(const void* copy, std::size_t size, nQVTRAK100::tStatus2& status);

  // Whether the process closed the memory's file behind this object's back (see tSharedFile::isLost): reading and
  // writing then fail with kStatusNamedObjectUnavailable, and the memory is to be opened anew.
  bool isLost() const { return file && file->isLost(); }

  // Whether the memory's file is no longer the one that its name leads to (see tSharedFile::isMoved), so that other
  // processes that open the memory now share another.
  bool isMoved() const { return file && file->isMoved(); }

  // The memory's file, for a question such as tSharedFile::findPlace; null while no memory is open.
  const nOS::tSharedFile* getFile() const { return file.get(); }

  // Works after a failure too, as does the destructor.
  void closeSharedMemory() noexcept;

 private:
  std::unique_ptr<nOS::tSharedFile> file;
};
