#include "platform/os/modules.h"
#include "platform/text/utf8.h"

std::u16string nOS::getModuleDirectory(const void* address) {
  char buffer[4096];
  if (!getModuleFileName(address, buffer, sizeof buffer)) return {};
  const std::u16string path = nQVTQXS100::fromUTF8(buffer);
  return path.substr(0, path.find_last_of(u"/\\") + 1);
}
