// Short names for the platform's types that the whole library uses.
#pragma once

#include <vector>

#include "platform/objects/tGUID.h"
#include "platform/status/tStatus2.h"
#include "platform/text/tCaseInsensitiveBasicString.h"

namespace nRELVO100 {

// Of a channel, relay, terminal, device or topology.
using tName = nQVTQXS100::tCaseInsensitiveBasicString;
using tNames = std::vector<tName>;

using nQVTRAK100::tStatus2;
using nQVVANT100::iCloneable;
using nQVVANT100::iCloneableExternalizable;
using nQVVANT100::iObjectReader;
using nQVVANT100::iObjectWriter;
using nQVVANT100::tGUID;

}  // namespace nRELVO100
