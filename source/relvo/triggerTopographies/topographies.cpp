// One class for each command architecture. Other components create them by name, so no header declares them.
#include "platform/objects/registration.h"
#include "relvo/triggerTopographies/compressedTopographies.h"
#include "relvo/triggerTopographies/tTopographyHolder.h"

namespace nRELVO100 {

// An instance has no state of its own: all those of a class share its holder.
template <typename tSelf, tTopographyHolder& holder>
class tSharedTopography : public nQVGIRN230::iReferenceCountingTopography,
                          public virtual iCloneable,
                          public virtual nQVVANT100::iExternalizable {
 public:
  const nQVGIRN210::tTopographyInformation* getTopographyInformation() const override {
    return holder.getInformation();
  }
  void addReference(tStatus2& status) override { holder.addReference(status); }
  void removeReference(tStatus2& status) override { holder.removeReference(status); }

  iCloneable* clone(tStatus2& status) const override { return nQVVANT100::cloneOf(tSelf(), status); }
  void writeExternal(iObjectWriter&, tStatus2&) const override {}
  void readExternal(iObjectReader&, tStatus2&) override {}

  // Each base has these, so this class must choose; tSelf then replaces them.
  void* ___CPPKRLDynamicCast(nQVVANT100::tClassID) override = 0;
  const nQVVANT100::tClass& getClass(tStatus2&) const override = 0;
};

}  // namespace nRELVO100

#define TOPOGRAPHY(nArchitecture, bus)                                                            \
  namespace nArchitecture {                                                                       \
  nRELVO100::tTopographyHolder holder(kCompressed, kInflatedLength, nRELVO100::tTriggerBus::bus); \
  class tTopography final : public nRELVO100::tSharedTopography<tTopography, holder> {            \
    OBJECT_CLASS(tTopography, iReferenceCountingTopography, iCloneable, iExternalizable)          \
  };                                                                                              \
  }                                                                                               \
  REGISTER_CLASS(nArchitecture::tTopography)

TOPOGRAPHY(nKESKCA1, kKESK)
TOPOGRAPHY(nKESKCA2, kKESK)
TOPOGRAPHY(nPXICA2, kPXI)
TOPOGRAPHY(nKESKCA2NOFRONTTRIG, kKESK)
TOPOGRAPHY(nPXICA2NOFRONTTRIG, kPXI)
TOPOGRAPHY(nKESKA2, kKESK)
TOPOGRAPHY(nPXIA1, kPXI)
TOPOGRAPHY(nPXIA1NOFRONTTRIG, kPXI)
