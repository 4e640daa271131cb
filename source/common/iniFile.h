// The reader of INI-style files. Nothing here throws. One thread at a time may use a file object.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace nRELVO100 {

// The reader's own results, which are not status codes.
enum tIniResult : i32 {
  kIniFound = 1,
  kIniNotFound = 0,
  kIniLoaded = 0,
  kIniWrongEncoding = -3,  // UTF-16 or UTF-32
  kIniOutOfMemory = -12,
  kIniNoSuchFile = -22,
  kIniTooManyOpenFiles = -24,  // the system has no descriptor or handle left for the process
  kIniCannotOpen = -5001,
  kIniReadFailed = -5002,
  kIniNotANumber = -5021,
};

enum tIniSyntax : u32 {
  kIniKeepEmptyValues = 1 << 0,
  kIniRemoveDoubleQuotes = 1 << 1,
  kIniRemoveSingleQuotes = 1 << 2,
  kIniLenient = 1 << 3,  // ":" and ":=" separate too, and keys before the first header go to the section "(null)"
};

template <typename T>
using tIniList = std::vector<T>;

struct tIniEntry {
  std::string key;
  std::string value;  // with its escapes still in it
  u32 line = 0;
  char quote = 0;  // the one that was removed from around the value
};

struct tIniFileSection {
  std::string name;
  tIniList<tIniEntry> entries;
  bool sorted = false;
  u32 line = 0;  // of its last header
};

struct tIniFile {
  // The options. Set them before loading.
  bool sort = true;         // sections by name and entries by key, instead of in the order of the file
  bool merge = true;        // a repeated header continues its section, and a repeated key replaces the value
  bool exactNames = false;  // names compare as bytes instead of with iniCompareNoCase
  u32 syntax = kIniRemoveDoubleQuotes;

  tIniList<tIniFileSection> sections;
  bool sorted = false;
  std::string valueBuffer;
};

// Null when memory runs out. iniDestroy accepts null.
tIniFile* iniCreate();
void iniDestroy(tIniFile* file);

// These replace what the file object holds; after a failure it holds what was read so far. Malformed lines are passed
// over. The keys "A Line1", "A Line2", ... become one key "A" with their values joined.
i32 iniLoadFile(tIniFile& file, const char* path);
i32 iniLoadStream(tIniFile& file, std::FILE* stream);

// Null when there is none. What is found stays valid until the next load.
const tIniFileSection* iniFindSection(const tIniFile& file, std::string_view name);
const tIniEntry* iniFindKey(const tIniFileSection& section, bool exactNames, std::string_view key);

// Gives the value with its escapes resolved, valid until the next call on this file; null unless kIniFound.
i32 iniGetString(tIniFile& file, std::string_view section, std::string_view key, const char*& text);

// A blank value counts as not found.
i32 iniGetInt32(const tIniFile& file, std::string_view section, std::string_view key, i32& value);

// Whether the text is one decimal number with a magnitude of 32 bits at most.
bool iniParseInt32(std::string_view text, u32& magnitude, bool& negative);

// -1, 0 or 1, ignoring the case of ASCII letters and white space at both ends.
i32 iniCompareNoCase(std::string_view a, std::string_view b);

// The order of names under the exactNames option.
bool iniNameLess(bool exactNames, std::string_view a, std::string_view b);

}  // namespace nRELVO100
