#include "platform/directories/directories.h"

#include "platform/os/environment.h"
#include "platform/status/guarded.h"
#include "platform/text/utf8.h"

// Gives the platform directory as UTF-16 with a backslash added, or an empty name and
// kStatusNoPlatformDirectory if there is none.
nQVTQXS100::tCaseInsensitiveBasicString nQVPELO100::getQuendra32DirectoryName(nQVTRAK100::tStatus2& status) {
  return guarded(status, [&]() -> std::u16string {
    const std::optional<std::string> directory = nOS::getPlatformDirectory();
    if (!directory) {
      status.setCode(kStatusNoPlatformDirectory);
      return {};
    }
    return nQVTQXS100::fromUTF8(*directory) + u'\\';
  });
}
