// Looking things up in a loaded INI file.

#include "common/iniFile.h"

#include <algorithm>
#include <charconv>
#include <new>

#include "common/ascii.h"

namespace nRELVO100 {
namespace {

template <typename T>
const T* findByName(const tIniList<T>& list, std::string T::*member, bool sorted, bool exactNames,
                    std::string_view name) {
  const auto isBefore = [&](const T& item) { return iniNameLess(exactNames, item.*member, name); };
  const auto matches = [&](const T& item) { return !isBefore(item) && !iniNameLess(exactNames, name, item.*member); };
  const auto found = sorted ? std::partition_point(list.begin(), list.end(), isBefore)
                            : std::find_if(list.begin(), list.end(), matches);
  return found != list.end() && matches(*found) ? &*found : nullptr;
}

const tIniEntry* findEntry(const tIniFile& file, std::string_view sectionName, std::string_view key) {
  const tIniFileSection* const section = iniFindSection(file, sectionName);
  return section ? iniFindKey(*section, file.exactNames, key) : nullptr;
}

int hexDigitOrMinusOne(char c) { return static_cast<int>(std::string_view("0123456789ABCDEF").find(toAsciiUpper(c))); }

// Takes what follows a backslash. An "x" without two more characters is no escape, and stands for itself.
char takeEscape(std::string_view& text) {
  const char letter = text.front();
  text.remove_prefix(1);
  if (letter == 'n') return '\n';
  if (letter == 't') return '\t';
  if (letter != 'x' || text.size() < 2) return letter;
  const int byte = 16 * hexDigitOrMinusOne(text[0]) + hexDigitOrMinusOne(text[1]);
  text.remove_prefix(2);
  return static_cast<char>(byte);
}

void unescape(std::string_view text, std::string& result) {
  result.clear();
  while (!text.empty()) {
    const char c = text.front();
    text.remove_prefix(1);
    if (c != '\\') {
      result += c;
    } else if (!text.empty()) {
      result += takeEscape(text);
    }
  }
}

}  // namespace

tIniFile* iniCreate() { return new (std::nothrow) tIniFile; }

void iniDestroy(tIniFile* file) { delete file; }

i32 iniCompareNoCase(std::string_view a, std::string_view b) {
  a = trimmed(a);
  b = trimmed(b);
  const auto order = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(), [](u8 x, u8 y) { return toAsciiUpper(x) <=> toAsciiUpper(y); });
  return (order > 0) - (order < 0);
}

bool iniNameLess(bool exactNames, std::string_view a, std::string_view b) {
  return exactNames ? a < b : iniCompareNoCase(a, b) < 0;
}

const tIniFileSection* iniFindSection(const tIniFile& file, std::string_view name) {
  return findByName(file.sections, &tIniFileSection::name, file.sorted, file.exactNames, name);
}

const tIniEntry* iniFindKey(const tIniFileSection& section, bool exactNames, std::string_view key) {
  return findByName(section.entries, &tIniEntry::key, section.sorted, exactNames, key);
}

i32 iniGetString(tIniFile& file, std::string_view section, std::string_view key, const char*& text) {
  text = nullptr;
  const tIniEntry* const entry = findEntry(file, section, key);
  if (!entry) return kIniNotFound;
  try {
    unescape(entry->value, file.valueBuffer);
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
  text = file.valueBuffer.c_str();
  return kIniFound;
}

i32 iniGetInt32(const tIniFile& file, std::string_view section, std::string_view key, i32& value) {
  const tIniEntry* const entry = findEntry(file, section, key);
  if (!entry || trimmed<std::string_view>(entry->value).empty()) return kIniNotFound;

  u32 magnitude = 0;
  bool negative = false;
  if (!iniParseInt32(entry->value, magnitude, negative)) return kIniNotANumber;
  const i64 number = negative ? -i64{magnitude} : magnitude;
  if (number < INT32_MIN || number > INT32_MAX) return kIniNotANumber;
  value = static_cast<i32>(number);
  return kIniFound;
}

bool iniParseInt32(std::string_view text, u32& magnitude, bool& negative) {
  text = trimmed(text);
  negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace nRELVO100
