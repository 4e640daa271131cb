// Text as the wide functions of Windows take it: the library's paths are UTF-8 and wchar_t is 16 bits here.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "platform/text/utf8.h"

namespace nOS {

inline std::wstring toWide(std::string_view text) {
  const std::u16string wide = nQVTQXS100::fromUTF8(text);
  return std::wstring(wide.begin(), wide.end());
}

inline std::string fromWide(std::wstring_view text) {
  return nQVTQXS100::toUTF8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// With backslashes only.
inline std::wstring toWidePath(const std::string& path) { return toWide(toNativePath(path)); }

}  // namespace nOS
