#pragma once

#include <string>
#include <vector>

#include "qvbrannet/names.h"

namespace nQVBRANNET100 {

// The attributes of carrier, device and card models, which need no session. Any thread may call.
class tStaticAttributes {
 public:
  static void getAttributeU32(u32 scope, u32 productId, u32 id, u32* value, tStatus2& status);
  static void getAttributeU32Array(u32 scope, u32 productId, u32 id, std::vector<u32>& values, tStatus2& status);
  static void getAttributeString(u32 scope, u32 productId, u32 id, std::string& text, tStatus2& status);
};

}  // namespace nQVBRANNET100
