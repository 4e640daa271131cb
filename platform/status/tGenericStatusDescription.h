#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/objects/tGUID.h"
#include "platform/status/tStatus2.h"
#include "platform/text/tCaseInsensitiveBasicString.h"

namespace nQVSTOVTS100 {

// What an item of a description stands for.
enum tUsageType : u32 {
  kUsageChannel = 0,  // or terminal
  kUsageDevice = 1,   // its GUID, or its name where only that is known
  kUsageLine = 8,
  kUsageColumn = 9,
  kUsageRepeatCount = 24,
  kUsageOffendingText = 27,
  kUsageTriggerName = 28,
  kUsageLengthLimit = 29,
  kUsageAttribute = 43,
  kUsageDeviceName = 53,
  kUsageTopology = 74,
  kUsageRelay = 76,
  kUsageChannels = 80,
  kUsageTerminalBlock = 107,
  kUsageFilePath = 137,
  kUsageSources = 192,
  kUsageConflictingAttribute = 304,
  kUsageAnalogBusLine = 401,
  kUsageRequestedValue = 1001,
  kUsageMinimumValue = 1002,
  kUsageMaximumValue = 1003,
};

// In the order of tGenericStatusDescription::tValue.
enum class tDataType : u32 { kString, kStringList, kGUID, kU32, kI32, kF64, kAttributeID };

// A list of typed items, each under a usage type, in the order in which they were set.
class PLATFORM_API tGenericStatusDescription : public nQVTRAK100::iStatusDescription {
  OBJECT_CLASS(tGenericStatusDescription)

 public:
  using tString = nQVTQXS100::tCaseInsensitiveBasicString;
  enum class tAttribute : u32 {};
  using tValue = std::variant<tString, std::vector<tString>, nQVVANT100::tGUID, u32, i32, f64, tAttribute>;

  // These replace an item of the same usage, return this description for chaining, and may throw std::bad_alloc.
  tGenericStatusDescription& set(tUsageType usage, tValue value);
  tGenericStatusDescription& setWithAttributeID(tUsageType usage, u32 attributeID);

  // The same, but keeps the items of that usage. The lookups below find the first.
  tGenericStatusDescription& add(tUsageType usage, tValue value);

  // Null when there is no item of that usage and type.
  template <typename T>
  const T* get(tUsageType usage) const {
    return std::get_if<T>(find(usage));
  }
  const tValue* find(tUsageType usage) const;

  std::vector<std::pair<tUsageType, tDataType>> getUsageAndDataTypeVector() const;

  std::unique_ptr<iStatusDescription> copy() const override;
  std::string toText() const override;

 private:
  std::vector<std::pair<tUsageType, tValue>> items;
};

// The status's description; null when it has none, or one of another class.
inline const tGenericStatusDescription* getGenericDescription(const nQVTRAK100::tStatus2& status) {
  return nQVVANT100::objectCast<tGenericStatusDescription>(status.getDescription());
}

}  // namespace nQVSTOVTS100
