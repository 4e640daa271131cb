// <repeat N> as text.
#pragma once

#include <optional>
#include <string>

#include "relvo/parser/tParseContext.h"

namespace nRELVO100::nParser {

// Nothing after a failure.
std::optional<u64> parseRepeatCount(const tParseContext& context, tText value);

// The scan list with each repeated step written out; for a counting pass, only until its copies are all alike. Failures
// are reported where the context stands.
std::u16string expandRepeatsInText(const tParseContext& context, tText text);

}  // namespace nRELVO100::nParser
