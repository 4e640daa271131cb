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

// Null when the text is not JSON; the fault then says where it stops being so. May throw std::bad_alloc.
inline tDocument parse(const std::string& text, std::string& fault) {
  const char* end = text.c_str();
  errno = 0;
  tDocument document(cJSON_ParseWithLengthOpts(text.c_str(), text.size() + 1, &end, true));
  if (!document) {
    // cJSON itself does not tell a failed allocation from bad text.
    if (errno == ENOMEM) throw std::bad_alloc();
    const std::string_view before(text.c_str(), end);
    fault = "line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) + ", column " +
            std::to_string(before.size() - before.rfind('\n')) + ": this is not JSON";
  }
  return document;
}

}  // namespace nJSON
