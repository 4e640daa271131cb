// The names of the trigger lines in <sa X> and <wft X>. They match in either case.
#pragma once

#include <optional>

#include "common/names.h"
#include "relvo/parser/lexer.h"

namespace nRELVO100::nParser {

std::optional<u32> getSaTriggerID(tText name);
std::optional<u32> getWftTriggerID(tText name);

// A line without a name is a failure.
tText getSaTriggerName(u32 id, tStatus2& status);
tText getWftTriggerName(u32 id, tStatus2& status);

}  // namespace nRELVO100::nParser
