#include "qvbrannet/config/tStaticAttributes.h"

#include <array>
#include <optional>

#include "common/stringConversions.h"
#include "qvbrannet/caps/tCapabilitiesManager.h"
#include "qvbrannet/tumbit/tStaticBrannetInformation.h"

namespace nQVBRANNET100 {
namespace {

constexpr tReportingUnit kUnit{R"(source\qvbrannet\config\tStaticAttributes)"};
constexpr tReportingUnit kDispatchUnit{R"(source\qvbrannet\config\tStaticAttributes.h)"};
constexpr tFailure kNullValue{kStatusNullArgument, kDispatchUnit, 88};
constexpr tFailure kUnknownScope{kStatusUnknownAttribute, kDispatchUnit, 138};

// Where an unknown id is reported, by scope.
using tLines = std::array<u32, 3>;
constexpr tLines kUnknownU32{49, 121, 211};
constexpr tLines kUnknownArray{76, 140, 232};
constexpr tLines kUnknownString{97, 165, 268};

void reportUnknown(const tLines& lines, u32 scope, tStatus2& status) {
  if (scope >= lines.size()) return kUnknownScope.record(status);
  tFailure{kStatusUnknownAttribute, kUnit, lines[scope]}.record(status);
}

// An id is known only in its own scope.
constexpr u64 inScope(u32 scope, u32 id) { return u64{scope} << 32 | id; }

std::optional<u32> readU32(const tStaticBrannetInformation& models, u32 scope, u32 productId, u32 id,
                           tStatus2& status) {
  switch (inScope(scope, id)) {
    case inScope(kBrannetScopeCarrier, kBrannetCarrierModelSlotCount): {
      const tCapabilities* const carrier = tCapabilitiesManager::getCapabilities(productId, status);
      return carrier ? std::optional(carrier->cardSlots) : std::nullopt;
    }
    case inScope(kBrannetScopeDevice, kBrannetDeviceModelIsSupported):
      return models.isKnownDeviceModel(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelIsSupported): return models.isKnownCardModel(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelClass): return models.getCardClassCode(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelValue60002):
      return models.getClassAttribute12264(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelSlotWidth): return models.getCardSlotWidth(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelValue60004):
      return models.getClassAttribute12312(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelValue60005):
      return models.isClassAttribute10811Zero(productId, status);
  }
  reportUnknown(kUnknownU32, scope, status);
  return std::nullopt;
}

tName readString(const tStaticBrannetInformation& models, u32 scope, u32 productId, u32 id, tStatus2& status) {
  switch (inScope(scope, id)) {
    case inScope(kBrannetScopeDevice, kBrannetDeviceModelName): return models.getDeviceModelName(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelName): return models.getCardModelName(productId, status);
    case inScope(kBrannetScopeCard, kBrannetCardModelTopologies): {
      tName lines;
      for (const tName& topology : models.getCardTopologies(productId, status)) lines += topology + u"\n";
      return lines;
    }
  }
  reportUnknown(kUnknownString, scope, status);
  return {};
}

}  // namespace

void tStaticAttributes::getAttributeU32(u32 scope, u32 productId, u32 id, u32* value, tStatus2& status) {
  if (!value) kNullValue.record(status);
  const auto& models = tStaticBrannetInformation::get(status);
  if (status.isFatal()) return;
  if (const std::optional<u32> known = readU32(models, scope, productId, id, status)) *value = *known;
}

void tStaticAttributes::getAttributeU32Array(u32 scope, u32, u32 id, std::vector<u32>& values, tStatus2& status) {
  const auto& models = tStaticBrannetInformation::get(status);
  if (scope != kBrannetScopeCarrier || id != kBrannetCarrierModelCardProductIds) {
    return reportUnknown(kUnknownArray, scope, status);
  }
  values = models.getCardProductIds(status);
}

void tStaticAttributes::getAttributeString(u32 scope, u32 productId, u32 id, std::string& text, tStatus2& status) {
  const auto& models = tStaticBrannetInformation::get(status);
  guarded(status,
          [&] { nQVRUNE::wideToNarrowDefault(readString(models, scope, productId, id, status), text, status); });
}

}  // namespace nQVBRANNET100
