#include "platform/os/codePages.h"
#include "platform/os/modules.h"

std::u16string nOS::getModuleDirectory(const void* address) {
  char buffer[4096];
  if (!getModuleFileName(address, buffer, sizeof buffer)) return {};
  const std::u16string path = multiByteToWide(kDefaultCodePage, buffer).value_or(u"");
  return path.substr(0, path.find_last_of(u"/\\") + 1);
}
