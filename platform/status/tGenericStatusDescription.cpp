#include "platform/status/tGenericStatusDescription.h"

#include <cstdio>

#include "platform/objects/registration.h"
#include "platform/text/utf8.h"

REGISTER_CLASS(nQVSTOVTS100::tGenericStatusDescription)

namespace nQVSTOVTS100 {
namespace {

std::string labelOf(tUsageType usage) {
  switch (usage) {
    case kUsageChannel: return "channel";
    case kUsageDevice: return "device";
    case kUsageLine: return "line";
    case kUsageColumn: return "column";
    case kUsageRepeatCount: return "repeat count";
    case kUsageOffendingText: return "text";
    case kUsageTriggerName: return "trigger";
    case kUsageLengthLimit: return "limit";
    case kUsageDeviceName: return "device name";
    case kUsageTopology: return "topology";
    case kUsageTerminalBlock: return "terminal block";
    case kUsageFilePath: return "file";
    case kUsageAttribute: return "attribute";
    case kUsageRelay: return "relay";
    case kUsageChannels: return "channels";
    case kUsageSources: return "sources";
    case kUsageConflictingAttribute: return "conflicting attribute";
    case kUsageAnalogBusLine: return "analog-bus line";
    case kUsageRequestedValue: return "requested";
    case kUsageMinimumValue: return "minimum";
    case kUsageMaximumValue: return "maximum";
  }
  return "item " + std::to_string(usage);
}

struct tPrinter {
  using tString = tGenericStatusDescription::tString;

  std::string operator()(const tString& text) const { return '"' + nQVTQXS100::toUTF8(text) + '"'; }
  std::string operator()(const nQVVANT100::tGUID& guid) const { return guid.toString(); }
  std::string operator()(u32 number) const { return std::to_string(number); }
  std::string operator()(i32 number) const { return std::to_string(number); }
  std::string operator()(tGenericStatusDescription::tAttribute id) const { return (*this)(static_cast<u32>(id)); }

  std::string operator()(f64 number) const {
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
  }

  std::string operator()(const std::vector<tString>& texts) const {
    std::string list;
    for (const tString& text : texts) list += (list.empty() ? "" : ", ") + (*this)(text);
    return '[' + list + ']';
  }
};

}  // namespace

tGenericStatusDescription& tGenericStatusDescription::set(tUsageType usage, tValue value) {
  std::erase_if(items, [&](const auto& item) { return item.first == usage; });
  items.emplace_back(usage, std::move(value));
  return *this;
}

tGenericStatusDescription& tGenericStatusDescription::add(tUsageType usage, tValue value) {
  items.emplace_back(usage, std::move(value));
  return *this;
}

tGenericStatusDescription& tGenericStatusDescription::setWithAttributeID(tUsageType usage, u32 attributeID) {
  return set(usage, tAttribute{attributeID});
}

const tGenericStatusDescription::tValue* tGenericStatusDescription::find(tUsageType usage) const {
  for (const auto& [itemUsage, value] : items) {
    if (itemUsage == usage) return &value;
  }
  return nullptr;
}

std::vector<std::pair<tUsageType, tDataType>> tGenericStatusDescription::getUsageAndDataTypeVector() const {
  std::vector<std::pair<tUsageType, tDataType>> types;
  for (const auto& [usage, value] : items) types.emplace_back(usage, static_cast<tDataType>(value.index()));
  return types;
}

std::unique_ptr<nQVTRAK100::iStatusDescription> tGenericStatusDescription::copy() const {
  return std::make_unique<tGenericStatusDescription>(*this);
}

std::string tGenericStatusDescription::toText() const {
  std::string text;
  for (const auto& [usage, value] : items) {
    text += (text.empty() ? "" : ", ") + labelOf(usage) + ": " + std::visit(tPrinter{}, value);
  }
  return text;
}

}  // namespace nQVSTOVTS100
