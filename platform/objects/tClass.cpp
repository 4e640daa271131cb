#include "platform/objects/tClass.h"

#include <algorithm>
#include <mutex>

#include "platform/os/tRecursiveMutex.h"
#include "platform/status/guarded.h"

namespace nQVVANT100 {
namespace {

// The registrations form a list through themselves, so that registering at load cannot fail.
struct tRegistry {
  nOS::tRecursiveMutex mutex;
  tClassImplementation* first = nullptr;
};

tRegistry& registry() {
  static tRegistry instance;
  return instance;
}

}  // namespace

tClassImplementation::tClassImplementation(const tClass& record) noexcept : record(record) {
  const std::lock_guard lock(registry().mutex);
  tClassImplementation** link = &registry().first;
  while (*link) link = &(*link)->next;
  *link = this;
}

tClassImplementation::~tClassImplementation() {
  const std::lock_guard lock(registry().mutex);
  tClassImplementation** link = &registry().first;
  while (*link != this) link = &(*link)->next;
  *link = next;
}

const tClass* tClass::forName(std::string_view name, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const std::lock_guard lock(registry().mutex);
  for (const tClassImplementation* entry = registry().first; entry; entry = entry->next) {
    if (entry->record.name == name) return &entry->record;
  }
  status.setCode(kStatusUnknownClass);
  return nullptr;
}

std::vector<std::string> tClass::getRegisteredNames(tStatus2& status) {
  return guarded(status, [] {
    std::vector<std::string> names;
    const std::lock_guard lock(registry().mutex);
    for (const tClassImplementation* entry = registry().first; entry; entry = entry->next) {
      names.emplace_back(entry->record.name);
    }
    std::sort(names.begin(), names.end());
    return names;
  });
}

}  // namespace nQVVANT100
