/*
 * Builds a JSON tree whose root deletes everything below it, and turns the tree into wide text;
 * adding and printing do nothing once the status is fatal.
 */
#include "relvo/immediateAPI/tAutoJSON.h"

#include "common/status.h"
#include "common/stringConversions.h"

namespace nRELVO100 {

tAutoJSON::tAutoJSON(cJSON* item, tStatus2& status) : item(item, cJSON_Delete) {
  if (!item) status.setCode(kStatusOutOfMemory);
}

void tAutoJSON::addMember(const char* key, tAutoJSON value, tStatus2& status) {
  if (status.isFatal()) return;
  if (!cJSON_AddItemToObject(item.get(), key, value.item.get())) return status.setCode(kStatusOutOfMemory);
  // The object owns the item now; without this release both would delete it.
  value.item.release();
}

void tAutoJSON::print(tName& text, tStatus2& status) const {
  if (status.isFatal()) return;
  const std::unique_ptr<char, decltype(&cJSON_free)> printed(cJSON_PrintUnformatted(item.get()), cJSON_free);
  if (!printed) return status.setCode(kStatusOutOfMemory);
  nQVRUNE::narrowToWideDefault(printed.get(), text, status);
}

}  // namespace nRELVO100
