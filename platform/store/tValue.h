#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "platform/text/tCaseInsensitiveBasicString.h"

namespace nQVPIRK100 {

// The value of an attribute or a property.
using tValue = std::variant<u32, i32, f64, nQVTQXS100::tCaseInsensitiveBasicString, std::vector<i32>, std::vector<f64>,
                            std::vector<nQVTQXS100::tCaseInsensitiveBasicString>>;

// Values never change, so copies of the store share them.
using tValuePtr = std::shared_ptr<const tValue>;

inline tValuePtr makeValue(tValue value) { return std::make_shared<const tValue>(std::move(value)); }

}  // namespace nQVPIRK100
