#pragma once

#include "platform/attributes/storeAttributes.h"
#include "platform/objects/tGUID.h"
#include "platform/store/tURL.h"

namespace nQVSTOV100 {

using nQVTQXA100::tAttributeID;

// Reads the classes of the newest store, from any thread and without waiting for a writer. A class inherits what it
// does not say itself. A failure gives zero or an empty value: kStatusNoSuchStoreObject for an unknown class,
// kStatusNoSuchProperty for an attribute that it lacks or that is of another type.
class PLATFORM_API tCapabilitiesAccessor {
 public:
  static u32 getClassU32Attribute(const tURL& url, const tYZGUID& classID, tAttributeID id, tStatus2& status);
  static tName getClassStringAttribute(const tURL& url, const tYZGUID& classID, tAttributeID id, tStatus2& status);
  static tNames getClassStringVtrAttribute(const tURL& url, const tYZGUID& classID, tAttributeID id, tStatus2& status);

  // At any depth, in store order, without the base itself.
  static std::vector<tYZGUID> getSubClassGUIDsFromBaseClass(const tURL& url, const tYZGUID& base, tStatus2& status);
};

}  // namespace nQVSTOV100
