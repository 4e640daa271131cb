#pragma once

#include <string>
#include <vector>

#include "platform/objects/tClass.h"

// The names of the registered classes that can be created as a T, in ascending order.
template <typename T>
std::vector<std::string> findClassesOf() {
  nQVTRAK100::tStatus2 status;
  std::vector<std::string> names = nQVVANT100::tClass::getRegisteredNames(status);
  std::erase_if(names, [](const std::string& name) {
    nQVTRAK100::tStatus2 creation;
    return !nQVVANT100::createByName<T>(name, creation);
  });
  return names;
}
