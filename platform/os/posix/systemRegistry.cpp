#include "platform/os/systemRegistry.h"

namespace nOS {

std::optional<tRegistryKey> readSystemRegistryKey(const std::string&, tRegistryView) { return std::nullopt; }

}  // namespace nOS
