// Loads the real library with the system's loader.

#include <fstream>
#include <thread>

#include "platform/os/modules.h"
#include "support/status.h"
#include "support/tRecordingSink.h"

namespace {

using namespace nQVVANT100;
using testing::ElementsAre;

// The returned tModule owns the library: it is unloaded by reset or at the end of the scope.
nOS::tModule loadLibrary() { return nOS::tModule(nOS::loadModule(nQVTQXS100::fromUTF8(RELVOU_LIBRARY_PATH))); }

std::vector<std::string> getClassNames() {
  tStatus2 status;
  return tClass::getRegisteredNames(status);
}

std::size_t countClasses() { return getClassNames().size(); }

// A file that cannot be opened gives an empty list, which the size checks of the tests catch.
std::vector<std::string> readList(const std::string& name) {
  std::ifstream file(RELVOU_TESTS_DIR "/package/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

void expectAbstract(const tClass& record) {
  // Two statuses show that creating and deleting each report the error by themselves.
  tStatus2 creating, destroying;
  EXPECT_EQ(record.newInstance(creating), nullptr);
  record.deleteInstance(nullptr, destroying);
  EXPECT_THAT((std::vector{creating, destroying}), testing::Each(HasCode(-88306)));
}

// Holds the platform's own casts against dynamic_cast. Both must give the same address, including
// any offset of a base class, or both null if the class lacks the interface.
void expectConcrete(const tClass& record) {
  tStatus2 status;
  tObject* const object = record.newInstance(status);
  ASSERT_NE(object, nullptr) << status.toText();
  EXPECT_EQ(&object->getClass(status), &record);
  // dynamic_cast to void* gives the start of the complete object, which is what a cast to its own
  // class must return.
  EXPECT_EQ(object->___CPPKRLDynamicCast(&record), dynamic_cast<void*>(object));
  EXPECT_EQ(objectCast<iCloneable>(object), dynamic_cast<iCloneable*>(object));
  EXPECT_EQ(objectCast<iExternalizable>(object), dynamic_cast<iExternalizable*>(object));
  record.deleteInstance(object, status);
  EXPECT_OK(status);
}

// Counts the classes at the moment of each event, when the library may be only partly loaded or
// unloaded.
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
    // Declared before the library, so it is destroyed after it and still receives the unload
    // events if an assertion leaves the test early.
    tClassCountingSink sink;
    nOS::tModule library = loadLibrary();
    ASSERT_TRUE(library);
    EXPECT_THAT(sink.lines, ElementsAre("event 0", "event 2"));
    const std::size_t classesWhileLoaded = countClasses();

    tStatus2 status;
    // Creates an object by name on a thread that starts and ends while the library is loaded. The
    // full list of lines below shows that this adds no package event.
    std::thread([&] {
      createByName<iCloneable>("nRELVO100::nQVDRIVERUTILS000::tCloneableExternalizableVector<u32 >", status);
    }).join();
    EXPECT_OK(status);

    library.reset();
    EXPECT_THAT(sink.lines, ElementsAre("event 0", "event 2", "event 3", "event 1"));
    // Covers the first event and the last one too: classes must be registered before event 0 and
    // stay until event 1.
    EXPECT_THAT(sink.classCounts, testing::Each(classesWhileLoaded));
    // A class left behind would show here, and the second round shows that registering again
    // works.
    EXPECT_EQ(countClasses(), classesOfPlatform);
  }
}

// Stores and streams name these classes, so none may go or be renamed.
TEST(Loading, RegistersExactlyTheListedClassesAndEachWorksByName) {
  constexpr std::string_view kAbstract = "abstract ";
  const std::vector<std::string> lines = readList("registered-classes.txt");
  ASSERT_EQ(lines.size(), 186u);
  // Must be read before the library is loaded, so that it holds only the platform's classes. The
  // listed ones are added in the loop.
  std::vector<std::string> expected = getClassNames();
  const nOS::tModule library = loadLibrary();

  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const bool isAbstract = line.starts_with(kAbstract);
    // The reference is valid only until the next emplace_back, which may move the strings.
    const std::string& name = expected.emplace_back(line.substr(isAbstract ? kAbstract.size() : 0));
    tStatus2 status;
    // A name that is not found is skipped here but stays in expected, so the final comparison
    // reports it.
    if (const tClass* const record = tClass::forName(name, status)) {
      isAbstract ? expectAbstract(*record) : expectConcrete(*record);
    }
  }
  EXPECT_THAT(getClassNames(), testing::UnorderedElementsAreArray(expected));
}

TEST(Loading, ExportsEachListedFunctionUnderItsPlainName) {
  const std::vector<std::string> names = readList("exports.txt");
  // Without the count, a missing or shortened list would let the loop pass with few names or none.
  ASSERT_EQ(names.size(), 90u);
  const nOS::tModule library = loadLibrary();
  ASSERT_TRUE(library);
  for (const std::string& name : names) EXPECT_TRUE(nOS::findSymbol(library.get(), name.c_str())) << name;
}

}  // namespace
