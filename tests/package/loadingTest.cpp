// Loads the real library with the system's loader.

#include <thread>

#include "platform/os/modules.h"
#include "support/status.h"
#include "support/tRecordingSink.h"

namespace {

using namespace nQVVANT100;
using testing::ElementsAre;

nOS::tModule loadLibrary() { return nOS::tModule(nOS::loadModule(nQVTQXS100::fromUTF8(RELVOU_LIBRARY_PATH))); }

std::size_t countClasses() {
  tStatus2 status;
  return tClass::getRegisteredNames(status).size();
}

struct tClassCountingSink : tRecordingSink {
  void onPackageEvent(u32 event, const char* module, const char* buildText, const char* mainName) override {
    tRecordingSink::onPackageEvent(event, module, buildText, mainName);
    classCounts.push_back(countClasses());
  }

  std::vector<std::size_t> classCounts;
};

TEST(Loading, EventsRunInOrderWhileAllClassesAreRegisteredAndASecondLoadWorks) {
  const std::size_t classesOfPlatform = countClasses();
  for (int round = 0; round < 2; ++round) {
    tClassCountingSink sink;
    nOS::tModule library = loadLibrary();
    ASSERT_TRUE(library);
    EXPECT_THAT(sink.lines, ElementsAre("event 0", "event 2"));
    const std::size_t classesWhileLoaded = countClasses();

    tStatus2 status;
    std::thread([&] {
      createByName<iCloneable>("nRELVO100::nQVDRIVERUTILS000::tCloneableExternalizableVector<u32 >", status);
    }).join();
    EXPECT_OK(status);

    library.reset();
    EXPECT_THAT(sink.lines, ElementsAre("event 0", "event 2", "event 3", "event 1"));
    EXPECT_THAT(sink.classCounts, testing::Each(classesWhileLoaded));
    EXPECT_EQ(countClasses(), classesOfPlatform);
  }
}

}  // namespace
