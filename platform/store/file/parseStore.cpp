#include <cmath>
#include <limits>

#include "platform/store/file/storeText.h"
#include "platform/text/json.h"
#include "platform/text/utf8.h"

namespace nStore {
namespace {

using nQVTQXS100::fromUTF8;
using nQVTQXS100::toUTF8;

struct tDamage {
  std::string text;
};

// A JSON value that knows the way to itself, for the message about its fault.
class tItem {
 public:
  explicit tItem(const cJSON* json, const tItem* outer = nullptr) : json(json), outer(outer) {}

  [[noreturn]] void fail(const std::string& fault) const {
    throw tDamage{(outer ? describePlace() : "the top level") + ": " + fault};
  }
  void expect(bool condition, const char* fault) const {
    if (!condition) fail(fault);
  }

  std::string_view getKey() const { return json->string; }

  std::optional<tItem> findMember(const char* key) const {
    expect(cJSON_IsObject(json), "an object is expected");
    const cJSON* const member = cJSON_GetObjectItemCaseSensitive(json, key);
    return member ? std::optional(tItem(member, this)) : std::nullopt;
  }

  tItem getMember(const char* key) const {
    const std::optional<tItem> member = findMember(key);
    if (!member) fail(std::string("\"") + key + "\" is missing");
    return *member;
  }

  template <typename tVisit>
  void forEachMember(tVisit visit) const {
    expect(cJSON_IsObject(json), "an object is expected");
    for (const cJSON* member = json->child; member; member = member->next) {
      const tItem item(member, this);
      item.expect(cJSON_GetObjectItemCaseSensitive(json, member->string) == member, "it is given twice");
      visit(item);
    }
  }

  template <typename tVisit>
  void forEachElement(tVisit visit) const {
    expect(cJSON_IsArray(json), "a list is expected");
    for (const cJSON* element = json->child; element; element = element->next) visit(tItem(element, this));
  }

  template <typename T>
  T as() const {
    if constexpr (std::is_same_v<T, tName>) {
      expect(cJSON_IsString(json), "a text is expected");
      return fromUTF8(json->valuestring);
    } else if constexpr (std::is_integral_v<T>) {
      if (cJSON_IsBool(json)) return cJSON_IsTrue(json) ? 1 : 0;
      const f64 number = as<f64>();
      expect(number == std::floor(number), "a whole number is expected");
      expect(number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max(), "it is out of range");
      return static_cast<T>(number);
    } else {
      expect(cJSON_IsNumber(json) && std::isfinite(json->valuedouble), "a number is expected");
      return json->valuedouble;
    }
  }

  template <typename T>
  std::vector<T> asListOf() const {
    std::vector<T> list;
    forEachElement([&](const tItem& element) { list.push_back(element.as<T>()); });
    return list;
  }

 private:
  // Such as classes["PXI-6421"].switch.topologies[1].rows
  std::string describePlace() const {
    if (!outer->outer) return json->string;
    if (json->string) return outer->describePlace() + '.' + json->string;
    if (const char* const name = cJSON_GetStringValue(cJSON_GetObjectItemCaseSensitive(json, "name"))) {
      return outer->describePlace() + "[\"" + name + "\"]";
    }
    int index = 0;
    for (const cJSON* element = outer->json->child; element != json; element = element->next) ++index;
    return outer->describePlace() + '[' + std::to_string(index) + ']';
  }

  const cJSON* json;
  const tItem* outer;
};

tValue readValue(const tItem& item, tType type) {
  switch (type) {
    case tType::kU32: return item.as<u32>();
    case tType::kI32: return item.as<i32>();
    case tType::kF64: return item.as<f64>();
    case tType::kString: return item.as<tName>();
    case tType::kI32List: return item.asListOf<i32>();
    case tType::kF64List: return item.asListOf<f64>();
    case tType::kStringList: break;
  }
  return item.asListOf<tName>();
}

void readField(const tItem& member, tValues& values) {
  const std::optional<u32> id = findField(member.getKey());
  member.expect(id.has_value(), "the store knows nothing of that name");
  member.expect(values.emplace(*id, makeValue(readValue(member, *getType(*id)))).second, "it is given twice");
}

void readPart(const tItem& item, tPath path, tRecord& record) {
  tValues& values = record.nodes[path];
  const char* const elementsName = path.element == 0 ? path.getKind().elementsName : nullptr;
  item.forEachMember([&](const tItem& member) {
    if (!elementsName || member.getKey() != elementsName) return readField(member, values);
    u32 count = 0;
    member.forEachElement([&](const tItem& element) { readPart(element, {path.capability, ++count}, record); });
  });
}

tYZGUID readGUID(const tItem& item) {
  tStatus2 status;
  const auto guid = nQVVANT100::tGUID::fromString(toUTF8(item.as<tName>()), status);
  item.expect(!guid.isNull(), "a GUID is expected");
  return guid.getPlain();
}

void readRecord(const tItem& item, bool isClass, tContent& content) {
  tRecord record;
  record.isClass = isClass;
  record.name = item.getMember("name").as<tName>();
  item.expect(!record.name.empty(), "its name is empty");
  item.expect(!(isClass ? content.findClass(record.name) : content.findObject(record.name)), "its name is taken");

  const std::optional<tItem> guid = item.findMember("guid");
  record.guid = guid ? readGUID(*guid) : getGUIDOfName(isClass, record.name);
  item.expect(!content.find(record.guid), "its GUID is taken");

  const char* const classKey = isClass ? "base" : "class";
  if (const std::optional<tItem> className = isClass ? item.findMember(classKey) : item.getMember(classKey)) {
    const tRecord* const found = content.findClass(className->as<tName>());
    className->expect(found, "no class of that name comes before it");
    record.inheritsFrom = found->guid;
  }

  item.forEachMember([&](const tItem& member) {
    const std::string_view key = member.getKey();
    if (key == "name" || key == "guid" || key == classKey) return;
    for (tPath path{1, 0}; path.capability <= getCapabilityKinds().size(); ++path.capability) {
      if (key == path.getKind().name) return readPart(member, path, record);
    }
    readField(member, record.nodes[{}]);
  });
  content.put(std::move(record));
}

// A parent that is not there is no damage: it leaves the object in an illegal state, which its software can mend.
void linkToParent(const tItem& item, tContent& content) {
  const std::optional<tItem> parentName = item.findMember(getFieldName(kAttributeParentName).c_str());
  const tRecord* const parent = parentName ? content.findObject(parentName->as<tName>()) : nullptr;
  if (!parent) return;

  tRecord child = *content.findObject(item.getMember("name").as<tName>());
  for (const tRecord* holder = parent; holder; holder = content.find(holder->parent)) {
    parentName->expect(holder->guid != child.guid, "the object would hold itself");
  }
  child.parent = parent->guid;
  content.put(std::move(child));
}

tContent readStore(const tItem& top) {
  const tItem version = top.getMember("version");
  version.expect(version.as<i32>() == kStoreVersion, "this version cannot be read");
  top.forEachMember([](const tItem& member) {
    const std::string_view key = member.getKey();
    member.expect(key == "version" || key == "classes" || key == "objects", "the store knows nothing of that name");
  });

  tContent content;
  top.getMember("classes").forEachElement([&](const tItem& item) { readRecord(item, true, content); });
  const tItem objects = top.getMember("objects");
  objects.forEachElement([&](const tItem& item) { readRecord(item, false, content); });
  objects.forEachElement([&](const tItem& item) { linkToParent(item, content); });
  return content;
}

}  // namespace

tContentPtr parseStore(const std::string& text, std::string& fault) {
  const nJSON::tDocument document = nJSON::parse(text, fault);
  if (!document) return nullptr;
  try {
    return std::make_shared<const tContent>(readStore(tItem(document.get())));
  } catch (const tDamage& damage) {
    fault = damage.text;
    return nullptr;
  }
}

// Two rounds of FNV-1a. Stores rely on the result, so it must never change.
tYZGUID getGUIDOfName(bool isClass, const tName& name) {
  u64 hash = 0xCBF29CE484222325 + isClass;
  const auto hashName = [&] {
    for (const char16_t unit : name) hash = (hash ^ unit) * 0x100000001B3;
    return hash;
  };
  const u64 first = hashName();
  const u64 second = hashName();
  tYZGUID guid{static_cast<u32>(first), static_cast<u16>(first >> 32), static_cast<u16>(first >> 48)};
  for (std::size_t i = 0; i < guid.data4.size(); ++i) guid.data4[i] = static_cast<u8>(second >> 8 * i);
  return guid;
}

}  // namespace nStore
