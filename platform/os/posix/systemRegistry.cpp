#include "platform/os/systemRegistry.h"

namespace nOS {

bool hasSystemRegistry() { return false; }

std::optional<tRegistryKey> readSystemRegistryKey(const std::string&, tRegistryView) { return std::nullopt; }

}  // namespace nOS
