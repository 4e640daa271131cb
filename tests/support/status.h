// Matchers for a status, and printers that make failed expectations readable.
#pragma once

#include <gmock/gmock.h>

#include <ostream>
#include <string_view>

#include "platform/status/codes.h"
#include "platform/status/tGenericStatusDescription.h"
#include "platform/text/utf8.h"

namespace nQVTRAK100 {
inline void PrintTo(const tStatus2& status, std::ostream* out) { *out << status.toText(); }
}  // namespace nQVTRAK100

namespace nQVTQXS100 {
inline void PrintTo(const tCaseInsensitiveBasicString& text, std::ostream* out) { *out << '"' << toUTF8(text) << '"'; }
}  // namespace nQVTQXS100

namespace nQVVANT100 {
inline void PrintTo(const tGUID& guid, std::ostream* out) { *out << guid.toString(); }
}  // namespace nQVVANT100

MATCHER(IsOk, "") { return arg.getCode() == 0; }
MATCHER_P(HasCode, code, "") { return arg.getCode() == code; }

// For a round of an allocation sweep: a success, or -50352 where an allocation failed.
MATCHER_P(IsOkOrOutOfMemory, allocationFailed, "") {
  return arg.getCode() == 0 || (allocationFailed && arg.getCode() == kStatusOutOfMemory);
}

// The end of the file's name is enough.
MATCHER_P3(FailedAt, code, file, line, "") {
  return arg.getCode() == code && std::string_view(arg.getFile()).ends_with(file) && arg.getLine() == u32(line);
}

// The description's text, such as: device: "Dev1", channel: "ch0"
MATCHER_P(IsDescribedAs, text, "") { return arg.getDescription() && arg.getDescription()->toText() == text; }

#define EXPECT_OK(status) EXPECT_THAT(status, IsOk())
#define ASSERT_OK(status) ASSERT_THAT(status, IsOk())

inline nQVTRAK100::tStatus2 statusWith(i32 code) {
  nQVTRAK100::tStatus2 status;
  status.setCode(code);
  return status;
}
