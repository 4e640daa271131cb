/*
 * Answers from two constant tables what an id can hold, what the file calls it and what it reads
 * as when it is absent. The queries about a field go through lookUp, except that findField
 * searches by name. A property's type comes from the bits of its id, so a property without a row
 * can still be stored, while an attribute needs a row to have a type. Nothing here changes at run
 * time, so the functions need no lock and no order of calls.
 */
#include "platform/store/file/schema.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace nStore {
namespace {

using namespace nQVHOLM100;
using enum tType;

// The rule decides more than the fallback: kFlag also makes the file spell 0 and 1 as false and
// true, and kDerived hides the field from getType and findField.
enum tRule {
  kRequired,
  kOptional,  // zero or empty
  kOne,       // optional, and 1
  kMinusOne,  // optional, and -1
  kFlag,      // optional, and false
  kDerived,   // tContent works it out; it cannot be stored
};

struct tField {
  u32 id;
  const char* name;
  tRule rule;
  // Read only where the id itself does not tell the type, so the rows of properties leave it out.
  tType attributeType = kU32;
};

// Each id and each name may stand here once, since the searches stop at the first match. A name is
// part of the file format: once it is changed, findField no longer knows the old spelling. Derived
// fields have no name because they are never looked up by one.
constexpr tField kFields[] = {
    {kAttributeComment, "comment", kOptional, kString},
    {kAttributeModelName, "modelName", kRequired, kString},
    {kAttributeStateCheckClassName, "stateCheckClass", kOptional, kString},
    {kAttributeDriverClassName, "driverClass", kOptional, kString},
    {kAttributeInitializerClassName, "initializerClass", kOptional, kString},
    {kAttributeClientClassName, "clientClass", kOptional, kString},
    {kAttributeFinalizerClassName, "finalizerClass", kOptional, kString},
    {kAttributeIsSupported, "supported", kFlag},
    {kAttributeTerminalBlockNames, "terminalBlocks", kOptional, kStringList},
    {kAttributeConfigurationPanelPaths, "configurationPanels", kOptional, kStringList},
    {kAttributeDeviceProductID, "deviceProductID", kRequired},
    {kAttributeCardIsLegacy, "legacy", kFlag},
    {kAttributeCarrierSlotCount, "slotCount", kRequired},
    {kAttributeCardTopologies, "cardTopologies", kOptional, kStringList},
    {kAttributeCardProductID, "cardProductID", kOptional},
    {kAttributeCardModelFlag, "cardModelFlag", kFlag},
    {kAttributeCardClassCode, "cardClassCode", kRequired},
    {kAttributeCardModelValue, "cardModelValue", kOptional},
    {kAttributeCardSlotWidth, "slotWidth", kOne},
    {kAttributeTopologyName, "topology", kRequired, kString},
    {kAttributeLeftRight, "leftRight", kOptional, kStringList},
    {kAttributeParentName, "parent", kOptional, kString},
    {kAttributeCarrierName, "carrier", kRequired, kString},
    {kAttributeSlot, "slot", kRequired},
    {kAttributeIsIVISimulated, "iviSimulated", kFlag},
    {kAttributeObjectModelName, "", kDerived},
    {kAttributeReportedValue, "reportedValue", kOptional},
    {kAttributeIsSimulated, "simulated", kFlag},
    {kAttributeIsMissing, "missing", kFlag},
    {kAttributeObjectName, "", kDerived},

    {kPropertyIsPresent, "", kDerived},
    {kPropertyProductNumber, "productNumber", kOptional},
    {kPropertyIsEnabled, "enabled", kOne},
    {kPropertySupportedTopologyIDs, "supportedTopologyIDs", kOptional},
    {kPropertyDisplayName, "displayName", kRequired},
    {kPropertyIsPhantom, "phantom", kFlag},
    {kPropertyDeviceIdentifier, "", kDerived},
    {kPropertyModuleID, "moduleID", kRequired},

    {kPropertyTopologyDeviceID, "deviceID", kOptional},
    {kPropertyTopologyID, "topologyID", kRequired},
    {kPropertyTopologyFullName, "fullTopologyName", kRequired},
    {kPropertyTopologyDisplayName, "topologyName", kRequired},
    {kPropertyTopologyFileName, "topologyFile", kRequired},
    {kPropertySupportsScanning, "supportsScanning", kFlag},
    {kPropertySourceChannels, "sourceChannels", kOptional},
    {kPropertyReservedForRoutingChannels, "reservedForRoutingChannels", kOptional},
    {kPropertyLoadChannels, "loadChannels", kOptional},
    {kPropertyAccessoryReservedChannels, "accessoryReservedChannels", kOptional},
    {kPropertyAccessoryDestinationChannel, "accessoryDestinationChannel", kOptional},
    {kPropertyWiresPerChannel, "wires", kRequired},
    {kPropertyRows, "rows", kRequired},
    {kPropertyColumns, "columns", kRequired},
    {kPropertyBanks, "banks", kRequired},

    {kPropertyCommandClassName, "commandClass", kRequired},
    {kPropertyCommandTimingClassName, "commandTimingClass", kRequired},
    {kPropertyDefaultTopologyIndex, "defaultTopologyIndex", kOptional},
    {kPropertyTopologySwitchDevice, "topologyFolder", kRequired},
    {kPropertyBandwidth, "bandwidth", kRequired},
    {kPropertyImpedance, "impedance", kRequired},
    {kPropertyMaxACCarryCurrent, "maxACCarryCurrent", kRequired},
    {kPropertyMaxACCarryPower, "maxACCarryPower", kRequired},
    {kPropertyMaxACSwitchingCurrent, "maxACSwitchingCurrent", kRequired},
    {kPropertyMaxACSwitchingPower, "maxACSwitchingPower", kRequired},
    {kPropertyMaxACVoltage, "maxACVoltage", kRequired},
    {kPropertyMaxDCCarryCurrent, "maxDCCarryCurrent", kRequired},
    {kPropertyMaxDCCarryPower, "maxDCCarryPower", kRequired},
    {kPropertyMaxDCSwitchingCurrent, "maxDCSwitchingCurrent", kRequired},
    {kPropertyMaxDCSwitchingPower, "maxDCSwitchingPower", kRequired},
    {kPropertyMaxDCVoltage, "maxDCVoltage", kRequired},
    {kPropertySettlingTime, "settlingTime", kRequired},
    {kPropertySettlingTimeValidationType, "settlingTimeValidationType", kOptional},
    {kPropertySettlingTimeMinimum, "settlingTimeMinimum", kRequired},
    {kPropertySettlingTimeMaximum, "settlingTimeMaximum", kRequired},
    {kPropertySettlingTimeInterval, "settlingTimeInterval", kRequired},
    {kPropertySettlingTimeValues, "settlingTimeValues", kOptional},
    {kPropertyHasFrontTriggerLines, "hasFrontTriggerLines", kFlag},
    {kPropertyHardFPGAReset, "hardFPGAReset", kFlag},
    {kPropertyRelayNames, "relayNames", kRequired},
    {kPropertyHasOverTempSensor, "hasOverTempSensor", kFlag},
    {kPropertyOpenSettlingTime, "openSettlingTime", kMinusOne},
    {kPropertyFirstDriverWord, "firstDriverWord", kOptional},
    {kPropertySecondDriverWord, "secondDriverWord", kOptional},

    {kPropertyAdvancePulseMinimum, "advancePulseMinimum", kRequired},
    {kPropertyAdvancePulseMaximum, "advancePulseMaximum", kRequired},
    {kPropertyAdvancePulseInterval, "advancePulseInterval", kRequired},
    {kPropertyAdvanceDelayMinimum, "advanceDelayMinimum", kRequired},
    {kPropertyAdvanceDelayMaximum, "advanceDelayMaximum", kRequired},
    {kPropertyAdvanceDelayInterval, "advanceDelayInterval", kRequired},
    {kPropertyDelayTimerMinimum, "delayTimerMinimum", kRequired},
    {kPropertyDelayTimerMaximum, "delayTimerMaximum", kRequired},
    {kPropertyDelayTimerInterval, "delayTimerInterval", kRequired},
    {kPropertyDelayTimerValues, "delayTimerValues", kOptional},
    {kPropertyMaxBusReleaseTime, "maxBusReleaseTime", kRequired},
    {kPropertyUsesScanCon, "usesScanCon", kFlag},
    {kPropertySingleWFSTime, "singleWFSTime", kOptional},

    {kPropertyAutoConnectAnalogBus, "autoConnectWhenScanning", kFlag},
    {kPropertySupportsDigitalFiltering, "supportsDigitalFiltering", kFlag},
    {kPropertyDigitalSubdeviceNumber, "subdeviceNumber", kOptional},
    {kPropertyDigitalPortWidth, "portWidth", kRequired},
};

// Only a kind that has a list of parts gives the last two members; for the others elementsName
// stays null and elementsID 0.
constexpr tCapabilityKind kCapabilityKinds[] = {
    {"switch", kSwitchCapabilitiesClass, "topologies", kPropertyTopologies},
    {"scanning", kScanningCapabilitiesClass},
    {"analogBus", kAnalogBusCapabilitiesClass},
    {"digitalFiltering", kDigitalFilteringCapabilitiesClass},
    {"digitalIO", kDIOCapabilitiesClass, "subdevices", kPropertyDigitalSubdevices},
    {"chassis", kKESKChassisCapabilitiesClass},
};

// Null means that the id has no row, which is no error for a property. Otherwise the pointer leads
// into the constant table and stays valid.
const tField* lookUp(u32 id) {
  const auto field = std::find_if(std::begin(kFields), std::end(kFields), [&](const tField& f) { return f.id == id; });
  return field == std::end(kFields) ? nullptr : field;
}

std::optional<tType> getPropertyType(u32 id) {
  // The low 12 bits tell properties of one type apart and are masked off: 0x58C00999 becomes
  // 0x58C00000, which is kU32. The rest must match exactly, so 0x58C01000 has no type.
  constexpr u32 kTypeBits = 0xFFFFF000;
  constexpr std::pair<u32, tType> kTypes[] = {{0x58C00000, kU32},       {0x5AC00000, kI32},     {0x68C00000, kF64},
                                              {0xB8C00000, kString},    {0xE2C02000, kI32List}, {0xE2C06000, kF64List},
                                              {0xE2C08000, kStringList}};
  for (const auto& [bits, type] : kTypes) {
    if ((id & kTypeBits) == bits) return type;
  }
  return std::nullopt;
}

// JSON has no spelling for the others.
bool isFinite(const tValue& value) {
  const auto finite = [](f64 number) { return std::isfinite(number); };
  if (const auto* numbers = std::get_if<std::vector<f64>>(&value)) {
    // An empty list passes, since all_of holds for no elements.
    return std::all_of(numbers->begin(), numbers->end(), finite);
  }
  return !std::holds_alternative<f64>(value) || finite(std::get<f64>(value));
}

}  // namespace

std::optional<tType> getType(u32 id) {
  const tField* const field = lookUp(id);
  // This must come before the look at the id's bits, which could give a derived property a type
  // and so let it be stored.
  if (field && field->rule == kDerived) return std::nullopt;
  const std::optional<tType> propertyType = getPropertyType(id);
  // The id's own bits win over the row. An id with neither a known pattern nor a row ends up with
  // no type.
  return propertyType || !field ? propertyType : field->attributeType;
}

bool canStore(u32 id, const tValue& value) {
  // The cast relies on tType listing its types in the order of the variant's alternatives; if one
  // order changes alone, values are taken for the wrong type. An id without a type equals no
  // index, so it is refused.
  return getType(id) == static_cast<tType>(value.index()) && isFinite(value);
}

std::string getFieldName(u32 id) {
  if (const tField* const field = lookUp(id)) return field->name;
  // The literal gives the exact size: ten characters and the terminator. The fixed eight digits
  // keep leading zeros.
  char text[sizeof "0x12345678"];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(id));
  return text;
}

std::optional<u32> findField(std::string_view name) {
  for (const tField& field : kFields) {
    if (field.rule != kDerived && field.name == name) return field.id;
  }
  if (!name.starts_with("0x")) return std::nullopt;
  u32 id = 0;
  const char* const end = name.data() + name.size();
  // from_chars takes no 0x prefix, hence the + 2. It must also use up the text, so 0x58C0Z is
  // refused at the Z. Having no digits, or too many for 32 bits, leaves id at 0, which then has to
  // pass getType like any other. That check also keeps out derived fields and ids of unknown type.
  if (std::from_chars(name.data() + 2, end, id, 16).ptr != end || !getType(id)) return std::nullopt;
  return id;
}

bool isFlag(u32 id) {
  const tField* const field = lookUp(id);
  return field && field->rule == kFlag;
}

tValuePtr getFallback(u32 id) {
  const tField* const field = lookUp(id);
  // Null also goes to a property without a row: it can be stored, but no rule says what its
  // absence means.
  if (!field || field->rule == kRequired || field->rule == kDerived) return nullptr;
  // Only the numeric types use this number. A kOne field of type kU32 thus reads as 1u, while
  // strings and lists fall back to empty whatever the rule.
  const i32 number = field->rule == kOne ? 1 : field->rule == kMinusOne ? -1 : 0;
  // The type is there to dereference, since the field has a row and is not derived. Each case
  // builds exactly the type that getType names, so a fallback can be read in the same way as a
  // stored value.
  switch (*getType(id)) {
    case kU32: return makeValue(static_cast<u32>(number));
    case kI32: return makeValue(number);
    case kF64: return makeValue(static_cast<f64>(number));
    case kString: return makeValue(tName());
    case kI32List: return makeValue(std::vector<i32>());
    case kF64List: return makeValue(std::vector<f64>());
    case kStringList: return makeValue(tNames());
  }
  return nullptr;
}

// The span views the constant table, so callers may keep it.
std::span<const tCapabilityKind> getCapabilityKinds() { return kCapabilityKinds; }

}  // namespace nStore
