#include "platform/sync/tLifeMark.h"

#include <cstdio>

#include "platform/os/files.h"
#include "platform/sync/namedObjects.h"

using nQVTRAK100::tStatus2;
using enum nOS::tSharedFile::tLockKind;

namespace {

struct tOpenedMark {
  std::unique_ptr<nOS::tSharedFile> file;
  std::string path;
};

tOpenedMark openMark(const std::string& name, tStatus2& status) {
  tOpenedMark mark;
  openNamedObject(status, [&](const std::string& folder) {
    mark.path = nOS::toNativePath(folder + '/' + name + ".mark");
    mark.file = std::make_unique<nOS::tSharedFile>(folder, name + ".mark");
    return mark.file.get();
  });
  return mark;
}

}  // namespace

std::unique_ptr<tLifeMark> tLifeMark::hold(const std::string& name, tStatus2& status) {
  tOpenedMark opened = openMark(name, status);
  if (status.isFatal()) return nullptr;
  if (!opened.file->isOpen() || !opened.file->tryLock(kExclusive)) {
    status.setCode(kStatusNamedObjectUnavailable);
    return nullptr;
  }
  return guarded(status, [&] {
    std::unique_ptr<tLifeMark> mark(new tLifeMark);
    mark->file = std::move(opened.file);
    mark->path = std::move(opened.path);
    return mark;
  });
}

bool tLifeMark::isHeld(const std::string& name, tStatus2& status) {
  tOpenedMark opened = openMark(name, status);
  if (status.isFatal()) return true;
  if (!opened.file->isOpen()) return false;
  if (!opened.file->tryLock(kExclusive)) return true;
  opened.file.reset();
  std::remove(opened.path.c_str());
  return false;
}

// Removed while still locked, so that nobody finds it free before it is gone.
tLifeMark::~tLifeMark() { std::remove(path.c_str()); }
