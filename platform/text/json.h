// Private to the platform: the JSON files in its directory.
#pragma once

#include <cjson/cJSON.h>

#include <algorithm>
#include <memory>
#include <string>

namespace nJSON {

struct tDeleter {
  void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using tDocument = std::unique_ptr<cJSON, tDeleter>;

// Null when the text is not JSON; the fault then says where it stops being so.
inline tDocument parse(const std::string& text, std::string& fault) {
  const char* end = text.c_str();
  tDocument document(cJSON_ParseWithLengthOpts(text.c_str(), text.size() + 1, &end, true));
  if (!document) {
    const std::string_view before(text.c_str(), end);
    fault = "line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) + ", column " +
            std::to_string(before.size() - before.rfind('\n')) + ": this is not JSON";
  }
  return document;
}

}  // namespace nJSON
