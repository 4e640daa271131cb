#pragma once

#include <vector>

#include "platform/status/tStatus2.h"
#include "platform/text/tCaseInsensitiveBasicString.h"

namespace nQVSTOV100 {

using nQVTRAK100::tStatus2;
using tName = nQVTQXS100::tCaseInsensitiveBasicString;
using tNames = std::vector<tName>;

// Names the store of a host. Only the local one can be reached: any other is kStatusRemoteHost where it is used.
class PLATFORM_API tURL {
 public:
  tURL() = default;  // the local store
  tURL(const tName& host, tStatus2& status);

  const tName& getHost() const { return host; }

  // For an empty host, "localhost" and the loopback address.
  bool isLocal() const;

 private:
  tName host;
};

}  // namespace nQVSTOV100
