// What the bodies of the wrappers share.
#pragma once

#include "relvo/vrxWrappers/tVRXObject.h"

// These two define an operation that is no more than one property. The kind is that of a get...Property operation.
#define PROPERTY_GETTER(name, kind, id)                                                                     \
  auto name(tStatus2& status) const->decltype(std::declval<tVRXObject>().get##kind##Property(id, status)) { \
    return get##kind##Property(id, status);                                                                 \
  }

#define PROPERTY_SETTER(name, tArgument, kind, id) \
  void name(tArgument value, tStatus2& status) { set##kind##Property(id, value, status); }

namespace nRELVO100 {

// Empty unless every object could be bound.
template <typename tWrapper>
std::vector<tWrapper> wrapEach(const std::vector<IvrxObjectEZPtr>& objects, tStatus2& status) {
  std::vector<tWrapper> wrappers(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) wrappers[i].initialize(objects[i], status);
  if (status.isFatal()) wrappers.clear();
  return wrappers;
}

// The wrappers of a cache, as their owner hands them out.
template <typename tWrappers>
auto addressesOf(tWrappers& wrappers) {
  std::vector<typename tWrappers::pointer> addresses;
  for (auto& wrapper : wrappers) addresses.push_back(&wrapper);
  return addresses;
}

}  // namespace nRELVO100
