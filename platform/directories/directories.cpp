#include "platform/directories/directories.h"

#include "platform/os/codePages.h"
#include "platform/os/environment.h"
#include "platform/status/guarded.h"

nQVTQXS100::tCaseInsensitiveBasicString nQVPELO100::getQuendra32DirectoryName(nQVTRAK100::tStatus2& status) {
  return guarded(status, [&] {
    const std::string narrow = nOS::getEnvironmentVariable(nOS::kPlatformDirectoryVariable).value_or("");
    const std::u16string wide = nOS::multiByteToWide(nOS::kDefaultCodePage, narrow).value_or(u"");
    if (wide.empty()) status.setCode(kStatusNoPlatformDirectory);
    return wide.empty() ? wide : wide + u'\\';
  });
}
