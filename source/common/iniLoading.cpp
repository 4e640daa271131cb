// From the bytes of an INI file to its sections.

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>
#include <unordered_map>

#include "common/ascii.h"
#include "common/iniFile.h"
#include "platform/os/files.h"

namespace nRELVO100 {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t npos = std::string_view::npos;

class tLineReader {
 public:
  explicit tLineReader(std::FILE* stream) : stream(stream) {}

  // False at the end of the stream and after a read error.
  bool read(std::string& line) {
    line.clear();
    int byte = nextByte();
    // The second half of CR LF or LF CR.
    if (isLineEnd(byte) && lastLineEnd != EOF && byte != lastLineEnd) byte = nextByte();
    if (byte == EOF) return false;
    for (; byte != EOF && !isLineEnd(byte); byte = nextByte()) line += static_cast<char>(byte);
    lastLineEnd = byte;
    return !std::ferror(stream);
  }

 private:
  static bool isLineEnd(int byte) { return byte == '\n' || byte == '\r' || byte == '\0'; }

  int nextByte() {
    if (position == filled) {
      filled = std::fread(chunk, 1, sizeof chunk, stream);
      position = 0;
    }
    return position < filled ? chunk[position++] : EOF;
  }

  std::FILE* stream;
  u8 chunk[2084];
  std::size_t filled = 0;
  std::size_t position = 0;
  int lastLineEnd = EOF;
};

struct tLine {
  enum { kIgnored, kHeader, kKey } kind = kIgnored;
  std::string_view name = {};
  std::string_view value = {};
};

tLine iniParseLine(std::string_view text, u32 syntax) {
  text = trimmed(text);
  if (text.starts_with(';')) return {};

  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    const std::string_view name = trimmed(text.substr(1, close - 1));
    return close == npos || name.empty() ? tLine{} : tLine{tLine::kHeader, name};
  }

  const std::size_t separator = text.find_first_of(syntax & kIniLenient ? ":=" : "=");
  if (separator == npos) return {};
  const std::size_t separatorLength = text.substr(separator).starts_with(":=") ? 2 : 1;
  const std::string_view key = trimmed(text.substr(0, separator));
  const std::string_view value = trimmed(text.substr(separator + separatorLength));
  if (key.empty() || (value.empty() && !(syntax & kIniKeepEmptyValues))) return {};
  return {tLine::kKey, key, value};
}

// Returns the quote that it removed, or 0.
char removeQuotes(std::string_view& value, u32 syntax) {
  if (value.size() < 2 || value.front() != value.back()) return 0;
  const char quote = value.front();
  if (!(quote == '"' && syntax & kIniRemoveDoubleQuotes) && !(quote == '\'' && syntax & kIniRemoveSingleQuotes))
    return 0;
  value = value.substr(1, value.size() - 2);
  return quote;
}

// Files lines under their sections. Its indexes find a repeated name without a search, which keeps loading linear.
class tSectionBuilder {
 public:
  explicit tSectionBuilder(tIniFile& file) : file(file) {}

  void openSection(std::string_view name, u32 line) {
    current = placeOf(name, sectionIndex, file.sections.size());
    if (current == file.sections.size()) {
      keyIndexes.emplace_back();
      file.sections.push_back({std::string(name), {}});
    }
    file.sections[current].line = line;
  }

  void addKey(std::string_view key, std::string_view value, u32 line) {
    if (file.sections.empty()) {
      if (!(file.syntax & kIniLenient)) return;
      openSection("(null)", line);
    }
    tIniList<tIniEntry>& entries = file.sections[current].entries;
    const std::size_t place = placeOf(key, keyIndexes[current], entries.size());
    if (place == entries.size()) entries.push_back({std::string(key), {}});
    tIniEntry& entry = entries[place];
    entry.quote = removeQuotes(value, file.syntax);
    entry.value = value;
    entry.line = line;
  }

 private:
  using tIndex = std::unordered_map<std::string, std::size_t>;

  // Where the name already stands, if it is to be merged; otherwise the end of its list.
  std::size_t placeOf(std::string_view name, tIndex& index, std::size_t end) const {
    if (!file.merge) return end;
    std::string canonical(name);
    if (!file.exactNames) std::transform(name.begin(), name.end(), canonical.begin(), toAsciiUpper<char>);
    return index.try_emplace(std::move(canonical), end).first->second;
  }

  tIniFile& file;
  tIndex sectionIndex;
  std::vector<tIndex> keyIndexes;
  std::size_t current = 0;
};

constexpr std::string_view kContinuationMark = " Line";

// The N of a key "... LineN".
std::optional<i32> continuationNumber(std::string_view key) {
  const std::size_t mark = key.find(kContinuationMark);
  if (mark == npos) return std::nullopt;
  const std::string_view digits = key.substr(mark + kContinuationMark.size());
  i32 number = 0;
  const bool valid = std::all_of(digits.begin(), digits.end(), isAsciiDigit) &&
                     std::from_chars(digits.data(), digits.data() + digits.size(), number).ec == std::errc{};
  return valid ? std::optional(number) : std::nullopt;
}

void iniJoinContinuationLines(tIniFileSection& section) {
  tIniList<tIniEntry> joined;
  joined.reserve(section.entries.size());
  bool inRun = false;
  for (tIniEntry& entry : section.entries) {
    const std::optional<i32> number = continuationNumber(entry.key);
    if (inRun && number && number != 1) {
      joined.back().value += entry.value;
      continue;
    }
    inRun = number == 1;
    if (inRun) entry.key.erase(entry.key.find(kContinuationMark));
    joined.push_back(std::move(entry));
  }
  section.entries = std::move(joined);
}

template <typename T>
void sortByName(tIniList<T>& list, std::string T::*name, bool exactNames) {
  std::stable_sort(list.begin(), list.end(),
                   [&](const T& a, const T& b) { return iniNameLess(exactNames, a.*name, b.*name); });
}

void sortFile(tIniFile& file) {
  for (tIniFileSection& section : file.sections) {
    sortByName(section.entries, &tIniEntry::key, file.exactNames);
    section.sorted = true;
  }
  sortByName(file.sections, &tIniFileSection::name, file.exactNames);
  file.sorted = true;
}

i32 iniParseStream(tIniFile& file, std::FILE* stream) {
  file.sections.clear();
  file.sorted = false;

  tSectionBuilder builder(file);
  tLineReader reader(stream);
  std::string text;
  for (u32 number = 1; reader.read(text); ++number) {
    const tLine line = iniParseLine(text, file.syntax);
    if (line.kind == tLine::kHeader) builder.openSection(line.name, number);
    if (line.kind == tLine::kKey) builder.addKey(line.name, line.value, number);
  }
  if (std::ferror(stream)) return kIniReadFailed;

  for (tIniFileSection& section : file.sections) iniJoinContinuationLines(section);
  if (file.sort) sortFile(file);
  return kIniLoaded;
}

}  // namespace

i32 iniLoadStream(tIniFile& file, std::FILE* stream) {
  constexpr std::string_view kUTF8Mark = "\xEF\xBB\xBF";

  char bytes[4];
  const std::string_view start(bytes, std::fread(bytes, 1, sizeof bytes, stream));
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF") || start == "\0\0\xFE\xFF"sv) {
    return kIniWrongEncoding;
  }
  const long textOffset = start.starts_with(kUTF8Mark) ? static_cast<long>(kUTF8Mark.size()) : 0;
  if (const int result = std::fseek(stream, textOffset, SEEK_SET); result < 0) return result;

  try {
    return iniParseStream(file, stream);
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

i32 iniLoadFile(tIniFile& file, const char* path) {
  if (!path) return kIniNoSuchFile;
  try {
    nOS::tOpenFailure failure;
    if (const nOS::tFile stream = nOS::openForReading(path, &failure)) return iniLoadStream(file, stream.get());
    switch (failure.outcome) {
      case nOS::tOpenOutcome::kMissing: return kIniNoSuchFile;
      case nOS::tOpenOutcome::kExhausted: return kIniTooManyOpenFiles;
      default: return kIniCannotOpen;
    }
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

}  // namespace nRELVO100
