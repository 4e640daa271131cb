#include "platform/store/tURL.h"

#include "platform/status/guarded.h"

namespace nQVSTOV100 {

tURL::tURL(const tName& host, tStatus2& status) : host(guarded(status, [&] { return host; })) {}

bool tURL::isLocal() const { return host.empty() || host == u"localhost" || host == u"127.0.0.1"; }

}  // namespace nQVSTOV100
