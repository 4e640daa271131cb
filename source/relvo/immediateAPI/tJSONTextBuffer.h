#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "common/names.h"
#include "relvo/connectionState/actions.h"

namespace nRELVO100 {

// One JSON text in the making, in the system's code page. Each append goes after the last item of the object or array
// that the buffer is in; one with a null key or without a key writes a bare value.
//
// A buffer that could not grow keeps what it has, and fails every later append too.
class tJSONTextBuffer {
 public:
  // The start text is "" or "{}"; with the latter, the buffer is in that object.
  tJSONTextBuffer(const char* startText, tStatus2& status);
  tJSONTextBuffer(const tJSONTextBuffer&) = delete;
  tJSONTextBuffer& operator=(const tJSONTextBuffer&) = delete;

  void appendBool(const char* key, bool value, tStatus2& status);
  void appendU32(const char* key, u32 value, tStatus2& status);
  void appendString(const tName& value, tStatus2& status);

  // These two step into what they append.
  void appendEmptyObject(const char* key, tStatus2& status);
  void appendEmptyArray(const char* key, tStatus2& status);
  void stepOut(tStatus2& status);

  void appendU32Array(std::span<const u32> values, tStatus2& status);
  void appendStringArray(std::span<const tName> values, tStatus2& status);

  // The member "Connections".
  void appendConnections(const tConnectionLists& connections, tStatus2& status);

  // One member a name. kStatusCannotHandle unless there is one count for each.
  void appendRelayCounts(const tNames& names, const std::vector<u32>& counts, tStatus2& status);

  std::string_view getText() const { return text.empty() ? "" : text.data(); }

 private:
  static char* grow(char* cursor, void* buffer);

  template <typename tAppend>
  void append(tStatus2& status, tAppend appendAt);
  void moveTo(char* place, tStatus2& status);

  std::vector<char> text;
  tStatus2 ownStatus;
  char* cursor = nullptr;
};

}  // namespace nRELVO100
