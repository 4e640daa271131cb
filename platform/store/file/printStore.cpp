/*
 * Turns the store's content into the JSON text of its file. printStore sorts each record into the
 * classes or the objects of one cJSON tree and prints the tree once it is complete. A record's
 * nodes are keyed by path: findOrAddPart finds or makes the JSON object for a path, and addValues
 * fills it. A tDocument owns an item until its container takes it over, and a failed allocation
 * ends the whole print with std::bad_alloc.
 */
#include <charconv>
#include <new>

#include "platform/store/file/storeText.h"
#include "platform/text/json.h"
#include "platform/text/utf8.h"

namespace nStore {
namespace {

using nJSON::tDocument;

tDocument own(cJSON* item) {
  if (!item) throw std::bad_alloc();
  return tDocument(item);
}

// Both give the item, which then belongs to its container.
cJSON* addMember(cJSON* object, const std::string& key, tDocument item) {
  // The item is released only after cJSON has taken it, so a throw here still frees it.
  if (!cJSON_AddItemToObject(object, key.c_str(), item.get())) throw std::bad_alloc();
  return item.release();
}

cJSON* addElement(cJSON* list, tDocument item) {
  cJSON_AddItemToArray(list, item.get());
  return item.release();
}

// The shortest text that reads back as the same number, which cJSON's own printing does not promise.
template <typename tNumber>
tDocument toJSON(tNumber number) {
  char text[32] = "";
  // to_chars writes no terminator: the last byte, kept out of its range, stays zero and ends the
  // text. The number must be finite, as canStore checks, since infinity and NaN would come out as
  // words that are not JSON.
  std::to_chars(text, text + sizeof text - 1, number);
  return own(cJSON_CreateRaw(text));
}

tDocument toJSON(const tName& text) { return own(cJSON_CreateString(nQVTQXS100::toUTF8(text).c_str())); }

template <typename T>
tDocument toJSON(const std::vector<T>& elements) {
  tDocument list = own(cJSON_CreateArray());
  for (const T& element : elements) addElement(list.get(), toJSON(element));
  return list;
}

void addValues(cJSON* object, const tValues& values) {
  for (const auto& [id, value] : values) {
    // A flag that holds 2, say, is printed as a number, since true would lose the value.
    const bool isBoolean = isFlag(id) && std::get<u32>(*value) <= 1;
    addMember(object, getFieldName(id),
              isBoolean ? own(cJSON_CreateBool(std::get<u32>(*value)))
                        : std::visit([](const auto& typed) { return toJSON(typed); }, *value));
  }
}

cJSON* findOrAddMember(cJSON* object, const char* key, cJSON* (*create)()) {
  cJSON* const member = cJSON_GetObjectItemCaseSensitive(object, key);
  return member ? member : addMember(object, key, own(create()));
}

// Elements are known by their position, so those that the record says nothing about are kept as {}.
cJSON* findOrAddPart(cJSON* record, tPath path) {
  if (path.capability == 0) return record;
  cJSON* const capability = findOrAddMember(record, path.getKind().name, cJSON_CreateObject);
  if (path.element == 0) return capability;
  cJSON* const list = findOrAddMember(capability, path.getKind().elementsName, cJSON_CreateArray);
  // Elements count from 1. For element 3 of an empty list the index is 2, so three {} are added
  // and the last is returned; a later path to element 1 finds its {} already there.
  const int index = static_cast<int>(path.element - 1);
  while (cJSON_GetArraySize(list) <= index) addElement(list, own(cJSON_CreateObject()));
  return cJSON_GetArrayItem(list, index);
}

tDocument toJSON(const tRecord& record, const tContent& content) {
  tDocument json = own(cJSON_CreateObject());
  addMember(json.get(), "name", toJSON(record.name));
  // The GUID is written only where it differs from the one that the name gives.
  if (record.guid != getGUIDOfName(record.isClass, record.name)) {
    addMember(json.get(), "guid", own(cJSON_CreateString(nQVVANT100::tGUID(record.guid).toString().c_str())));
  }
  if (const tRecord* const base = content.find(record.inheritsFrom)) {
    addMember(json.get(), record.isClass ? "base" : "class", toJSON(base->name));
  }
  for (const auto& [path, values] : record.nodes) addValues(findOrAddPart(json.get(), path), values);
  return json;
}

}  // namespace

std::string printStore(const tContent& content) {
  const tDocument top = own(cJSON_CreateObject());
  addMember(top.get(), "version", toJSON(kStoreVersion));
  cJSON* const classes = addMember(top.get(), "classes", own(cJSON_CreateArray()));
  cJSON* const objects = addMember(top.get(), "objects", own(cJSON_CreateArray()));
  for (const auto& record : content.getRecords()) {
    addElement(record->isClass ? classes : objects, toJSON(*record, content));
  }

  const std::unique_ptr<char, void (*)(void*)> text(cJSON_Print(top.get()), cJSON_free);
  if (!text) throw std::bad_alloc();
  return std::string(text.get()) + '\n';
}

}  // namespace nStore
