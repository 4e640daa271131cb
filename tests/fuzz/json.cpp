// Scans any text, and has the scanner check what the writer makes of that text.

#include <string>
#include <vector>

#include "relvo/immediateAPI/jsonScanner.h"
#include "relvo/immediateAPI/jsonWriter.h"
#include "target.h"

using namespace nRELVO100;

void fuzzOne(std::string_view input) {
  const std::string text(input.substr(0, input.find('\0')));
  jsonScanInfo info;
  const char* const end = jsonScanValue(text.c_str(), &info);
  require((end == nullptr) == (info.type == jsonScanInfo::kError), "a failure has an error, and a success has none");
  require(info.position >= text.c_str() && info.position <= text.c_str() + text.size(), "the position is in the text");

  // {"text":"text"}, its terminator and the sentinel.
  std::vector<char> buffer(2 * jsonEscapedLength(text.c_str()) + 9);
  jsonInitBuffer(buffer.data(), buffer.size(), "{}");
  require(jsonAppendString(buffer.data(), text.c_str(), text.c_str()), "a member fits its exact room");
  require(jsonScanObject(buffer.data(), nullptr) == &buffer.back() - 1, "what is written scans to its end");
}
