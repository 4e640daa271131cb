#pragma once

#include <string>
#include <vector>

#include "common/names.h"

namespace nRELVO100::nQVDRIVERUTILS000 {

// A vector that is also an object of the framework. Its stream is the count as a u64, then the elements.
template <typename T>
class RELVOU_API tCloneableExternalizableVector : public std::vector<T>, public virtual iCloneableExternalizable {
  OBJECT_CLASS(tCloneableExternalizableVector, iCloneableExternalizable)

 public:
  iCloneable* clone(tStatus2& status) const override;
  void writeExternal(iObjectWriter& writer, tStatus2& status) const override;

  // Replaces the elements. After a failure those read so far are left.
  void readExternal(iObjectReader& reader, tStatus2& status) override;
};

extern template class tCloneableExternalizableVector<std::string>;
extern template class RELVOU_API tCloneableExternalizableVector<tName>;  // or it would be as hidden as tName
extern template class tCloneableExternalizableVector<i8>;
extern template class tCloneableExternalizableVector<u8>;
extern template class tCloneableExternalizableVector<i16>;
extern template class tCloneableExternalizableVector<u16>;
extern template class tCloneableExternalizableVector<i32>;
extern template class tCloneableExternalizableVector<u32>;
extern template class tCloneableExternalizableVector<i64>;
extern template class tCloneableExternalizableVector<u64>;
extern template class tCloneableExternalizableVector<f32>;
extern template class tCloneableExternalizableVector<f64>;

}  // namespace nRELVO100::nQVDRIVERUTILS000
