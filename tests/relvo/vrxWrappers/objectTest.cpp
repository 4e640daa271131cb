#include <optional>

#include "platform/os/systemRegistry.h"
#include "platform/store/storageSessions.h"
#include "relvo/vrxWrappers/tVRXSwitch.h"
#include "relvo/vrxWrappers/vrxClient.h"
#include "support/status.h"
#include "support/tChildProcess.h"
#include "support/tRack.h"
#include "support/tRecordingSink.h"

namespace nRELVO100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr i32 kOtherFailure = static_cast<i32>(0x80040200);

// Tries twice, the second time with a sound registry.
CHILD_ROLE(getsAConfiguration) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    tStatus2 status;
    const bool isThere = static_cast<bool>(getVRXConfiguration(nullptr, 0, status));
    std::printf("%s %X;", isThere ? "loaded" : "failed", static_cast<unsigned>(status.getCode()));
    nOS::setEnvironmentVariable(nOS::kPlatformDirectoryVariable, arguments.at(0).c_str());
  }
  return 0;
}

// Asks twice, and says what was logged, and then "end".
CHILD_ROLE(logsWhyThereIsNoConfiguration) {
  const tRecordingSink sink;
  for (int attempt = 0; attempt < 2; ++attempt) {
    tStatus2 status;
    getVRXConfiguration(nullptr, 0, status);
  }
  for (const std::string& line : sink.lines) std::printf("%s", line.c_str());
  std::printf("end\n");
  return 0;
}

TEST(ClientLoader, LogsOnceWhyItLoadsNoLibraries) {
  if (nOS::hasSystemRegistry())
    GTEST_SKIP() << "the test programs that run beside this one share the machine's registry";
  const tRack rack;
  rack.write("half/vrx.dll", readFile(RELVOU_BUILD_DIR "/bin/vrx.dll"));
  const std::string half = (rack.path() / "half/").generic_string();
  const std::string prefix = "The store's client libraries are not loaded: ";
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::nullopt,
       R"(no value of the registry key Software\Valdrex\Quorrex in the platform directory's registry.json names )"
       "their folder"},
      {"/nowhere/", "/nowhere/vrx.dll does not load"},
      {"nowhere/", "nowhere/ is not a full path"},
      {half, half + "vrxutils.dll does not load"},
      {"/" + std::string(255, 'n') + "/",
       "/" + std::string(255, 'n') + "/vrx.dll is too long"},  // as a value, not too long
  };
  for (const auto& [folder, logged] : cases) {
    std::filesystem::remove(rack.path() / "registry.json");
    if (folder)
      rack.write("registry.json", R"({"Software\\Valdrex\\Quorrex": {"CurrentVrxPath": ")" + *folder + "\"}}");
    tChildProcess child("logsWhyThereIsNoConfiguration");
    EXPECT_EQ(child.readLine(), prefix + logged);
    EXPECT_EQ(child.readLine(), "end") << "logged once";
  }
  const tScopedVariable unset(nOS::kPlatformDirectoryVariable, nullptr);
  tChildProcess child("logsWhyThereIsNoConfiguration");
  EXPECT_EQ(child.readLine(), prefix + "RELVOU_PLATFORM_DIR, whose registry.json names their folder, is not set");
  EXPECT_EQ(child.readLine(), "end");
}

TEST(ClientLoader, FindsTheLibrariesInTheRegistrysOrderAndTriesOnce) {
  if (nOS::hasSystemRegistry())
    GTEST_SKIP() << "the test programs that run beside this one share the machine's registry";
  const tRack sound;
  const tRack rack;
  rack.write("half/vrx.dll", readFile(RELVOU_BUILD_DIR "/bin/vrx.dll"));

  const auto value = [](const char* name, const std::string& text) { return '"' + (name + ("\":\"" + text)) + "\","; };
  const std::string good = RELVOU_BUILD_DIR "/bin/";
  const std::string bad = "/nowhere/";
  const std::string relative = std::filesystem::relative(good).generic_string() + '/';
  const auto padded = [&](std::size_t size) { return good + std::string(size - good.size(), '/'); };
  const char* const first = "SelfRegisteredVrxPath";
  const char* const second = "CurrentVrxPath";
  const char* const third = "SelfRegisteredPath";
  const char* const fourth = "CurrentPath";

  const struct {
    std::optional<std::string> defaultView;
    std::string secondView;
    bool loads;
  } cases[] = {
      {value(first, good) + value(second, bad), "", true},
      {value(first, bad) + value(second, good), "", false},
      {value(second, good) + value(third, bad), "", true},
      {value(first, "") + value(second, bad) + value(third, good) + value(fourth, bad), "", true},
      {value(fourth, good), "", true},
      {value(third, "") + value(fourth, good), "", false},
      {value(second, bad), value(first, good), true},
      {value(first, good), value(first, bad), true},
      {std::nullopt, value(first, good), false},
      {value(first, padded(260)) + value(second, good), "", true},   // too long a value counts as missing
      {value(first, padded(257)) + value(second, good), "", false},  // too long a path does not load
      {value(first, RELVOU_BUILD_DIR "/bin"), "", false},            // no separator is inserted
      {value(first, (rack.path() / "half/").generic_string()), "", false},
      {value(first, relative), "", false},  // it would be looked for from the current folder
  };
  for (const auto& each : cases) {
    const auto key = [](const char* view, const std::string& values) {
      return R"("Software\\)" + (view + (R"(Valdrex\\Quorrex": {)" + values)) + R"("": ""})";
    };
    rack.write("registry.json", '{' + (each.defaultView ? key("", *each.defaultView) + ',' : "") +
                                    key(R"(WOW6432Node\\)", each.secondView) + '}');
    EXPECT_EQ(tChildProcess("getsAConfiguration", {sound.path().string()}).readLine(),
              each.loads ? "loaded 0;loaded 0;" : "failed 80004005;failed 80004005;")
        << "case " << &each - cases;
  }
}

class ObjectWrapper : public testing::Test {
 protected:
  ObjectWrapper() { mux.initialize(tRack::guidOf(u"Mux1"), status); }
  void TearDown() override { EXPECT_OK(status); }

  tStatus2 failure() { return std::exchange(status, {}); }

  tRack rack;
  tStatus2 status;
  tVRXObject mux;
};

// Answers each lookup with a result, and never with an object.
struct tScriptedStorage final : IvrxStorage {
  tScriptedStorage(tVRXResult first, tVRXResult second) : first(first), second(second) {}

  u32 addRef() const override { return ++references; }
  u32 release() const override { return --references; }
  tVRXResult getName(char16_t**) const override { return kVRXFailed; }
  tVRXResult findInstance(const tYZGUID*, IvrxObject**) const override { return first; }
  tVRXResult findClass(const tYZGUID*, IvrxObject**) const override { return second; }

  tVRXResult first;
  tVRXResult second;
  mutable u32 references = 0;
};

TEST_F(ObjectWrapper, MapsTheFailuresOfALookup) {
  const std::pair<tScriptedStorage, i32> cases[] = {
      {{kVRXNotAnInstance, kVRXNoSuchObject}, -223116},
      {{kVRXNotAnInstance, kOtherFailure}, -223109},
      {{kVRXNotAnInstance, kVRXOk}, -223109},
      {{kVRXNoSuchObject, kVRXNoSuchObject}, -223109},
      {{kVRXNoSuchProperty, kVRXNoSuchObject}, -223109},
      {{kVRXOk, kVRXNoSuchObject}, -223109},
  };
  for (const auto& [storage, code] : cases) {
    tVRXObject wrapper = mux;
    wrapper.initialize(tGUID(), &storage, status);
    EXPECT_STREQ(status.getComponent(), "relvou");
    EXPECT_THAT(failure(), HasCode(code));
    EXPECT_TRUE(wrapper.isInvalid());
    EXPECT_EQ(storage.references, 0u);
  }
}

TEST_F(ObjectWrapper, RecordsTheFailuresOfAPropertyAsBareCodes) {
  EXPECT_EQ(mux.getF64Property(kPropertyBandwidth, status), 0);
  EXPECT_THAT(failure(), FailedAt(-50401, "", 0));
  mux.setU32Property(kPropertyBandwidth, 1, status);
  EXPECT_THAT(failure(), FailedAt(static_cast<i32>(0x80070057), "", 0));

  rack.edit(R"("name": "Mux1")", R"("name": "Mux9")");
  EXPECT_THAT(mux.getStringArrayProperty(kPropertyLoadChannels, status), IsEmpty());
  EXPECT_THAT(failure(), FailedAt(static_cast<i32>(0x80040301), "", 0));

  tVRXObject().getStringProperty(kPropertyDisplayName, status);
  EXPECT_THAT(failure(), HasCode(-223100));
}

// A copy shares its source's object, and asks the store for nothing: the store's own failure comes with its first use.
TEST_F(ObjectWrapper, CannotBeBoundWithoutAStore) {
  const tRecordingSink sink;
  rack.edit("{", "[");
  const tVRXObject copy(mux);
  EXPECT_TRUE(copy.isValid());
  copy.getU32Property(kPropertyModuleID, status);
  EXPECT_THAT(failure(), HasCode(kStatusStoreDamaged));
  mux.initialize(tGUID(), status);
  EXPECT_THAT(failure(), HasCode(-223109));
  tVRXSwitch::getInstalledSwitches(status);
  EXPECT_THAT(failure(), HasCode(kStatusStoreDamaged));
  tVRXSwitch::getSupportedSwitches(status);
  EXPECT_THAT(failure(), HasCode(-223134));
}

TEST_F(ObjectWrapper, ReadsBackEveryKindOfProperty) {
  mux.setI32Property(0x5AC00900, -7, status);
  mux.setF64Property(0x68C00900, 2.5, status);
  mux.setNarrowStringProperty(0xB8C00900, "text", status);
  mux.setF64ArrayProperty(0xE2C06900, {1, 0.5}, status);
  mux.setNarrowStringArrayProperty(0xE2C08900, {"a", "", "b"}, status);
  EXPECT_EQ(mux.getI32Property(0x5AC00900, status), -7);
  EXPECT_EQ(mux.getF64Property(0x68C00900, status), 2.5);
  EXPECT_EQ(mux.getNarrowStringProperty(0xB8C00900, status), "text");
  EXPECT_THAT(mux.getF64ArrayProperty(0xE2C06900, status), ElementsAre(1, 0.5));
  EXPECT_THAT(mux.getNarrowStringArrayProperty(0xE2C08900, status), ElementsAre("a", "", "b"));

  mux.setStringArrayProperty(0xE2C08900, {}, status);
  EXPECT_THAT(mux.getStringArrayProperty(0xE2C08900, status), IsEmpty());
}

TEST_F(ObjectWrapper, SeesADeviceThatAStorageSessionHasAdded) {
  using namespace nQVSTOV100;
  using namespace nQVTQXA100;
  using nQVPIRK100::makeValue;

  const tScopedStorageSession session({}, status);
  tStorageSessionWriterWithLock writer(session.get(), status);
  const tPropertyBag device{{kAttributeObjectName, makeValue(u"New")},
                            {kAttributeObjectModelName, makeValue(u"Brannet 7317")}};
  const tPropertyBag card{{kAttributeObjectName, makeValue(u"Carrier1/Card3")},
                          {kAttributeObjectModelName, makeValue(u"QV-7317")},
                          {kAttributeParentName, makeValue(u"New")}};
  writer.addObject(kStorageClassDevice, device, status);
  writer.addObject(kStorageClassCard, card, status);
  writer.save(status);

  const tVRXSwitch added = tVRXSwitch::getInstalledSwitches(status).back();
  EXPECT_EQ(added.getGUID(status), tRack::guidOf(u"New").getPlain());
  EXPECT_EQ(added.getIDriverClientClassName(status), "nRELVO100::tBrannetDeviceDriverClient");
  EXPECT_EQ(added.getSwitchCapabilities(status).getTopologyDisplayName(status), u"7317/1-Wire 8x21 Matrix");
}

}  // namespace
}  // namespace nRELVO100
