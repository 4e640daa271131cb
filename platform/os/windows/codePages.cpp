#include "platform/os/codePages.h"

#include <windows.h>

#include <climits>

namespace nOS {
namespace {

// The system's conversions are called once for the length and once to fill the result.
template <typename tResult, typename tConversion>
std::optional<tResult> convert(std::size_t inputLength, tConversion conversion) {
  if (inputLength == 0) return tResult{};
  const int length = inputLength <= INT_MAX ? conversion(nullptr, 0) : 0;
  if (length == 0) return std::nullopt;
  tResult result(length, 0);
  conversion(result.data(), length);
  return result;
}

}  // namespace

std::optional<std::u16string> multiByteToWide(u32 codePage, std::string_view text) {
  return convert<std::u16string>(text.size(), [&](char16_t* result, int length) {
    return MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                               reinterpret_cast<wchar_t*>(result), length);
  });
}

std::optional<std::string> wideToMultiByte(u32 codePage, std::u16string_view text) {
  return convert<std::string>(text.size(), [&](char* result, int length) {
    return WideCharToMultiByte(codePage, 0, reinterpret_cast<const wchar_t*>(text.data()),
                               static_cast<int>(text.size()), result, length, nullptr, nullptr);
  });
}

}  // namespace nOS
