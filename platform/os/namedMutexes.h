#pragma once

#include <memory>
#include <string>

#include "platform/os/files.h"

namespace nOS {

// Keeps out every other process of the machine that has opened the same name in the same folder. A holder that ends,
// however that happens, lets go of it. One thread at a time may use an object, and the one that locked it unlocks it.
class iNamedMutex {
 public:
  virtual ~iNamedMutex() = default;  // unlocks

  // Only for an object that does not hold the mutex.
  virtual bool lock() = 0;
  virtual bool tryLock() = 0;

  virtual void unlock() = 0;

  // Where lock gave false, which only a refusal of the system does: whether it ran out of memory, and what it refused,
  // with the file or the name and its own words, for a failure to name. The second may throw std::bad_alloc.
  virtual bool isRefusedForMemory() const = 0;
  virtual std::string describeRefusal() const = 0;
};

// Creates the folder where it is missing. Null on a failure, which the failure, if asked for, describes.
std::unique_ptr<iNamedMutex> openNamedMutex(const std::string& folder, const std::string& name,
                                            tOpenFailure* failure = nullptr);

}  // namespace nOS
