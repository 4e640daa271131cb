#pragma once

#include "common/names.h"
#include "platform/store/ids.h"
#include "platform/store/wrapperInterfaces.h"

namespace nRELVO100 {

using enum nQVHOLM100::tPropertyID;

// One object of the configuration store, for one thread at a time. A wrapper that is bound to nothing is invalid, and
// reading or writing through it is kStatusCannotHandle. A failure of the store is recorded as its bare HRESULT.
class RELVOU_API tVRXObject : public virtual nQVHOLM100::iVRXObject {
  OBJECT_CLASS(tVRXObject, nQVHOLM100::iVRXObject)

 public:
  tVRXObject() = default;
  explicit tVRXObject(const IvrxObjectEZPtr& object);  // invalid when binding fails
  // Share the other's object and configuration, and ask the store for nothing, so that neither can fail.
  tVRXObject(const tVRXObject& other);
  virtual tVRXObject& operator=(const tVRXObject& other);

  // A failure leaves the wrapper invalid: kStatusStoreObjectNotFound for an unknown GUID, kStatusOutOfMemory or
  // kStatusTooManyOpenFiles where the system ran out of memory or descriptors, otherwise kStatusStoreUnavailable.
  void initialize(const IvrxObjectEZPtr& source, tStatus2& status) override;
  void initialize(const tGUID& guid, tStatus2& status) override;
  void initialize(const tGUID& guid, const IvrxStorage* storage, tStatus2& status) override;

  u32 isValid() const override { return static_cast<bool>(object); }
  u32 isInvalid() const override { return !object; }
  tYZGUID getGUID(tStatus2& status) const override;

  tNames getStringArrayProperty(u32 id, tStatus2& status) const override;
  void setStringArrayProperty(u32 id, const tNames& values, tStatus2& status) override;
  std::vector<std::string> getNarrowStringArrayProperty(u32 id, tStatus2& status) const override;
  void setNarrowStringArrayProperty(u32 id, const std::vector<std::string>& values, tStatus2& status) override;
  std::vector<f64> getF64ArrayProperty(u32 id, tStatus2& status) const override;
  void setF64ArrayProperty(u32 id, const std::vector<f64>& values, tStatus2& status) override;
  u32 getU32Property(u32 id, tStatus2& status) const override;
  void setU32Property(u32 id, u32 value, tStatus2& status) override;
  i32 getI32Property(u32 id, tStatus2& status) const override;
  void setI32Property(u32 id, i32 value, tStatus2& status) override;
  f64 getF64Property(u32 id, tStatus2& status) const override;
  void setF64Property(u32 id, f64 value, tStatus2& status) override;
  tName getStringProperty(u32 id, tStatus2& status) const override;
  void setStringProperty(u32 id, const tName& value, tStatus2& status) override;
  std::string getNarrowStringProperty(u32 id, tStatus2& status) const override;
  void setNarrowStringProperty(u32 id, const std::string& value, tStatus2& status) override;

  IvrxObjectEZPtr getObjectEZPtr() const { return object; }
  tYZGUID getClassGUID(tStatus2& status) const;

 protected:
  std::vector<i32> getI32ArrayProperty(u32 id, tStatus2& status) const;
  std::vector<IvrxObjectEZPtr> getObjectArrayProperty(u32 id, tStatus2& status) const;

  // Any value but 0 and 1 is kStatusNotAFlag.
  void setFlagProperty(u32 id, u32 value, tStatus2& status);

  IvrxStorageEZPtr getStorage(tStatus2& status) const;

 private:
  // Called when the wrapper lets go of its object, so that nothing read from that is taken for the next one's.
  virtual void forgetCaches() {}

  void bind(const tYZGUID& guid, const IvrxStorage* storage, tStatus2& status);
  void unbind();

  IvrxObjectEZPtr object;
  IvrxConfigurationEZPtr configuration;  // held when the object was found through the local configuration
};

}  // namespace nRELVO100
