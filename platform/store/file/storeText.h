// The text of store.json:
//
//   {"version": 1,
//    "classes": [{"name": "PXI switch", "guid": "FC9F7110-...", "clientClass": "nRELVO100::tDriverClient"},
//                {"name": "PXI-6421", "base": "PXI switch", "switch": {"impedance": 50, "topologies": [{...}]}}],
//    "objects": [{"name": "Mux1", "class": "PXI-6421", "switch": {"defaultTopologyIndex": 1}}]}
//
// schema.cpp lists the names of the values and capabilities. A name that is not there is a fault, so that a misspelt
// one does not pass unseen. A record without a "guid" has one that follows from its name.
#pragma once

#include "platform/store/file/tContent.h"

namespace nStore {

inline constexpr int kStoreVersion = 1;

// Null when the text is damaged; the fault then says what is wrong and where.
tContentPtr parseStore(const std::string& text, std::string& fault);

std::string printStore(const tContent& content);

tYZGUID getGUIDOfName(bool isClass, const tName& name);

}  // namespace nStore
