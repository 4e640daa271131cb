// A driver-side library for the broker's tests. Like a real one, it links the library and holds objects of it.

#include "platform/driver/interfaces.h"
#include "platform/objects/registration.h"
#include "relvo/connectionState/tSwitchState.h"

namespace nTest {

using namespace nQVBROD120;

class tLoadedDriver : public virtual iDriver {
  OBJECT_CLASS(tLoadedDriver, iDriver)

 public:
  void open(const nQVVANT100::tGUID&, tStatus2& status) override {
    state = std::make_unique<nRELVO100::tSwitchState>("nRELVO100::tBrannetRelayState", status);
  }
  void control(u32, iControlParameterBlock&, iControlParameterBlock&, tStatus2&) override {}

 private:
  std::unique_ptr<nRELVO100::tSwitchState> state;
};

}  // namespace nTest

REGISTER_CLASS(nTest::tLoadedDriver)
