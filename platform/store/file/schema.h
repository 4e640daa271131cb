// What the store can hold, and what its file calls each thing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/attributes/storeAttributes.h"
#include "platform/store/ids.h"
#include "platform/store/tValue.h"

namespace nStore {

using enum nQVHOLM100::tPropertyID;
using enum nQVTQXA100::tAttributeID;
using nQVPIRK100::makeValue;
using nQVPIRK100::tValue;
using nQVPIRK100::tValuePtr;
using tName = nQVTQXS100::tCaseInsensitiveBasicString;
using tNames = std::vector<tName>;

// In the order of tValue.
enum class tType { kU32, kI32, kF64, kString, kI32List, kF64List, kStringList };

// Attributes and properties share one range of ids. These two know what can be stored: the attributes of the schema,
// and any property, since its id says its type.
std::optional<tType> getType(u32 id);
bool canStore(u32 id, const tValue& value);

// A property that has no name goes by its id: "0x58C00999".
std::string getFieldName(u32 id);
std::optional<u32> findField(std::string_view name);

// Whether the file spells the field's 0 and 1 as false and true.
bool isFlag(u32 id);

// What the field reads as where nothing gives it. Null for one that must be given, such as a rating.
tValuePtr getFallback(u32 id);

struct tCapabilityKind {
  const char* name;
  tYZGUID classGUID;
  const char* elementsName = nullptr;  // of the one list of parts that it may have
  u32 elementsID = 0;
};

std::span<const tCapabilityKind> getCapabilityKinds();

}  // namespace nStore
