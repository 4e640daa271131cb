#include "platform/store/tCapabilitiesAccessor.h"

#include "platform/status/guarded.h"
#include "platform/store/file/storeFile.h"

namespace nQVSTOV100 {
namespace {

template <typename T>
T readClassAttribute(const tURL& url, const tYZGUID& classID, tAttributeID id, tStatus2& status) {
  const nStore::tContentPtr content = nStore::getContent(url, status);
  return guarded(status, [&] { return content->read<T>(content->requireClass(classID, status), id, status); });
}

}  // namespace

u32 tCapabilitiesAccessor::getClassU32Attribute(const tURL& url, const tYZGUID& classID, tAttributeID id,
                                                tStatus2& status) {
  return readClassAttribute<u32>(url, classID, id, status);
}

tName tCapabilitiesAccessor::getClassStringAttribute(const tURL& url, const tYZGUID& classID, tAttributeID id,
                                                     tStatus2& status) {
  return readClassAttribute<tName>(url, classID, id, status);
}

tNames tCapabilitiesAccessor::getClassStringVtrAttribute(const tURL& url, const tYZGUID& classID, tAttributeID id,
                                                         tStatus2& status) {
  return readClassAttribute<tNames>(url, classID, id, status);
}

std::vector<tYZGUID> tCapabilitiesAccessor::getSubClassGUIDsFromBaseClass(const tURL& url, const tYZGUID& base,
                                                                          tStatus2& status) {
  const nStore::tContentPtr content = nStore::getContent(url, status);
  return guarded(status, [&] { return content->getSubclasses(base); });
}

}  // namespace nQVSTOV100
