#pragma once

#include "platform/status/tStatus2.h"
#include "platform/text/tCaseInsensitiveBasicString.h"

namespace nQVPELO100 {

// Where the data-acquisition software keeps its files: the platform's directory, with a separator at the end.
PLATFORM_API nQVTQXS100::tCaseInsensitiveBasicString getQuendra32DirectoryName(nQVTRAK100::tStatus2& status);

}  // namespace nQVPELO100
