// Private to the platform: the JSON files in its directory.
#pragma once

#include <cjson/cJSON.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>

namespace nJSON {

struct tDeleter {
  void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using tDocument = std::unique_ptr<cJSON, tDeleter>;

// Where a control character stands that JSON does not allow, in a text or between values, or where a text holds an
// escaped zero, which would cut it short. Null where there is none. cJSON takes both: a zero would end a text there.
inline const char* findControlCharacter(const std::string& text) {
  bool isInText = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 && (isInText || (c != '\t' && c != '\n' && c != '\r'))) return &text[at];
    if (isInText && c == '\\') {
      if (text.compare(at + 1, 5, "u0000") == 0) return &text[at];
      ++at;
    } else if (c == '"') {
      isInText = !isInText;
    }
  }
  return nullptr;
}

// Null when the text is not JSON; the fault then says where it stops being so. May throw std::bad_alloc.
inline tDocument parse(const std::string& text, std::string& fault) {
  const char* end = findControlCharacter(text);
  const char* const why = end ? ": a control character or an escaped zero; this is not JSON" : ": this is not JSON";
  tDocument document;
  if (!end) {
    end = text.c_str();
    errno = 0;
    document.reset(cJSON_ParseWithLengthOpts(text.c_str(), text.size() + 1, &end, true));
    // cJSON itself does not tell a failed allocation from bad text.
    if (!document && errno == ENOMEM) throw std::bad_alloc();
  }
  if (!document) {
    const std::string_view before(text.c_str(), end);
    fault = "line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) + ", column " +
            std::to_string(before.size() - before.rfind('\n')) + why;
  }
  return document;
}

}  // namespace nJSON
