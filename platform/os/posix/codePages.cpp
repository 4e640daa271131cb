#include "platform/os/codePages.h"

#include <iconv.h>

#include "platform/text/utf8.h"

namespace nOS {
namespace {

constexpr char kWide[] = "UTF-16LE";

const char* nameOf(u32 codePage) {
  switch (codePage) {
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 1252: return "CP1252";
    default: return nullptr;
  }
}

// In these code pages a byte gives one unit at most, and a unit two bytes.
template <typename tTo, typename tFrom>
std::optional<std::basic_string<tTo>> convert(const char* to, const char* from, std::basic_string_view<tFrom> text) {
  if (!to || !from) return std::nullopt;
  std::basic_string<tTo> result(2 * text.size(), tTo{});
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

  char* input = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  char* output = reinterpret_cast<char*>(result.data());
  std::size_t inputLeft = text.size() * sizeof(tFrom);
  std::size_t outputLeft = result.size() * sizeof(tTo);
  while (iconv(converter, &input, &inputLeft, &output, &outputLeft) == static_cast<std::size_t>(-1)) {
    *reinterpret_cast<tTo*>(output) = '?';
    output += sizeof(tTo);
    outputLeft -= sizeof(tTo);
    input += sizeof(tFrom);
    inputLeft -= sizeof(tFrom);
  }
  iconv_close(converter);
  result.resize(result.size() - outputLeft / sizeof(tTo));
  return result;
}

}  // namespace

std::optional<std::u16string> multiByteToWide(u32 codePage, std::string_view text) {
  if (codePage == kDefaultCodePage) return nQVTQXS100::fromUTF8(text);
  return convert<char16_t>(kWide, nameOf(codePage), text);
}

std::optional<std::string> wideToMultiByte(u32 codePage, std::u16string_view text) {
  if (codePage == kDefaultCodePage) return nQVTQXS100::toUTF8(text);
  return convert<char>(nameOf(codePage), kWide, text);
}

}  // namespace nOS
