#pragma once

#include <string>

#include "platform/objects/tGUID.h"

namespace nQVBROD120 {

// The names of the classes that serve a device; empty for one that it does not have.
struct tDriverClasses {
  std::string driver;
  std::string initializer;
  std::string client;
  std::string finalizer;
};

// From the store. May throw std::bad_alloc.
tDriverClasses readDriverClasses(const nQVVANT100::tGUID& device, nQVTRAK100::tStatus2& status);

}  // namespace nQVBROD120
