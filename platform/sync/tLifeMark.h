#pragma once

#include <memory>
#include <string>

#include "platform/os/tSharedFile.h"
#include "platform/status/tStatus2.h"

// Shows the processes of a platform directory that its holder lives. A mark is a file of the directory that its holder
// keeps locked, and the system lets go of the lock when the holder ends, however that happens. So a process that
// inherits a dead holder's id, or any other process that is alive but holds no such lock, is never taken for it.
// Two holders cannot share a mark, nor can two objects of one process. Callers make, test and remove marks under a
// lock of their own, so that a mark found free stays free until it is gone.
class PLATFORM_API tLifeMark {
 public:
  // Null on a failure; that is kStatusNamedObjectUnavailable too when the mark is held already.
  static std::unique_ptr<tLifeMark> hold(const std::string& name, nQVTRAK100::tStatus2& status);

  // Whether any process holds the mark, this one included. A mark that nobody holds is removed, and what cannot be
  // opened as a mark is held by nobody. True after a failure, so that nothing is taken for dead on a guess.
  static bool isHeld(const std::string& name, nQVTRAK100::tStatus2& status);

  tLifeMark(const tLifeMark&) = delete;
  tLifeMark& operator=(const tLifeMark&) = delete;
  ~tLifeMark();  // lets go and removes the mark

 private:
  tLifeMark() = default;

  std::unique_ptr<nOS::tSharedFile> file;
  std::string path;
};
