#pragma once

#include <cjson/cJSON.h>

#include <memory>

#include "common/names.h"

namespace nRELVO100 {

// Owns a cJSON item, and with it the item's members.
class tAutoJSON {
 public:
  // Takes what a cJSON_Create function returned. Null, which those give only when memory runs out, is -50352.
  tAutoJSON(cJSON* item, tStatus2& status);

  void addMember(const char* key, tAutoJSON value, tStatus2& status);

  // Without white space. A failure leaves the text as it was.
  void print(tName& text, tStatus2& status) const;

 private:
  std::unique_ptr<cJSON, decltype(&cJSON_Delete)> item;
};

}  // namespace nRELVO100
