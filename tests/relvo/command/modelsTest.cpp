// The models as the driver side meets them: by name, through the shared library.
#include <sstream>

#include "relvo/command/encoderModels.h"
#include "relvo/command/tCA1Command.h"
#include "relvo/command/tCommon3453And6473Command.h"
#include "relvo/command/timingModels.h"
#include "tTestSwitch.h"

namespace nRELVO100 {
namespace {

using nQVVANT100::createByName;
using nQVVANT100::objectCast;
using nQVVANT100::tClass;

// The largest u32, so no relay count can exceed it when it stands as the group limit.
constexpr u32 kAny = 0xFFFFFFFF;
constexpr bool kCA2 = false;
constexpr bool kCA3 = true;

struct tConstants {
  bool isCA3;
  u32 group, t1, t2, templateWord;
};

// Asks the class record found by name instead of using a C++ cast, so what gets tested is the
// registered hierarchy, including classes known here only by their names.
bool isA(const nQVVANT100::tObject& object, const char* className) {
  tStatus2 status;
  return object.___CPPKRLDynamicCast(tClass::forName(className, status)) != nullptr;
}

// Compares just the three timing values. isCA3 and templateWord are ignored, so callers that have
// no use for them may pass anything there.
void expectConstants(const tTimingConstants& actual, const tConstants& expected) {
  EXPECT_EQ(std::tie(actual.maxRelaysPerGroup, actual.t1, actual.t2),
            std::tie(expected.group, expected.t1, expected.t2));
}

// The encoder and the timing model of one device agree.
void expectModel(const std::string& encoderName, const std::string& model, const tConstants& expected) {
  SCOPED_TRACE(model);
  tStatus2 status;
  const auto encoder = createByName<tCA2Command>("nRELVO100::" + encoderName, status);
  const auto timing = createByName<tCommonCA1And2And3CommandTiming>(
      "nRELVO100::nCA1And2CommandTimingSeeds::t" + model + "CommandTiming", status);
  // Must come before the pointers are used. A failure returns from this helper only, so the
  // caller's loop still goes on to the next model.
  ASSERT_OK(status);

  expectConstants(encoder->getTimingConstants(), expected);
  EXPECT_EQ(encoder->getCommandConstants().templateWord, expected.templateWord);
  // The typical execution time is the model's t2, for example 52 for XX13.
  EXPECT_EQ(objectCast<iCommand>(encoder.get())->getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(status),
            expected.t2);
  // The encoder was created as a tCA2Command whichever kind is expected, so a CA3 encoder has to
  // be usable as a CA2 one too.
  EXPECT_EQ(isA(*encoder, "nRELVO100::tCA3Command"), expected.isCA3);

  expectConstants(timing->getTimingConstants(), expected);
  EXPECT_EQ(isA(*timing, "nRELVO100::tCA3CommandTiming"), expected.isCA3);
  // Unlike the encoders, the timing classes exclude each other: a timing model is either a
  // tCA3CommandTiming or a tCA1And2CommandTiming, so the two answers must differ.
  EXPECT_NE(isA(*timing, "nRELVO100::tCA1And2CommandTiming"), expected.isCA3);
  EXPECT_TRUE(isA(*timing, "nRELVO100::iCommandTiming"));
}

TEST(Models, ShowTheirConstants) {
  // Models with equal constants share a row, their names parted by blanks. "6467 6462" is split
  // below into two calls, the first for nCA2CommandSeeds::t6467Command with the timing model of
  // 6467.
  const std::pair<const char*, tConstants> kSeeds[] = {
      {"XX13", {kCA2, kAny, 4000, 52, 0x2A070000}},
      {"XX14", {kCA2, kAny, 0, 52, 0x2A1F0000}},
      {"XX41", {kCA2, 64, 500, 4, 0x2A480000}},
      {"6421", {kCA2, 48, 4000, 416, 0x2A480000}},
      {"6451 6448", {kCA2, kAny, 3000, 416, 0x2A1A0000}},
      {"3425", {kCA2, 24, 3000, 416, 0x2A1A0000}},
      {"6449 6455 XX22", {kCA2, 40, 3000, 416, 0x2A1A0000}},
      {"6423", {kCA2, 40, 209, 35, 0x2A480000}},
      {"6467 6462", {kCA2, kAny, 15000, 416, 0x2A070000}},
      {"6446", {kCA2, kAny, 10000, 416, 0x2A070000}},
      {"6419", {kCA2, 8, 3000, 416, 0x2A1A0000}},
      {"3431", {kCA2, 32, 3000, 416, 0x2A1A0000}},
      {"XX58 XX59 Wren", {kCA2, kAny, 10000, 416, 0x2A0F0000}},
      {"XX61", {kCA2, 4, 10000, 416, 0x2A1F0000}},
      {"XX62", {kCA2, 4, 15000, 416, 0x2A1F0000}},
      {"XX37", {kCA2, 2, 750, 52, 0x2A070000}},
      {"6425And6", {kCA3, kAny, 1800, 52, 0}},
      {"6427And8", {kCA3, kAny, 2, 4, 0}},
      {"6423PXIe", {kCA2, 64, 209, 4, 0x2A480000}},
      {"6407", {kCA3, 48, 250, 52, 0}},
      {"6402", {kCA3, 38, 3000, 35, 0}},
      {"6404And06", {kCA3, kAny, 9, 4, 0}},
      {"6452", {kCA2, 40, 3000, 416, 0}},
      {"6434", {kCA3, 16, 84, 35, 0}},
      {"6709 6707", {kCA3, 161, 200, 416, 0}},
      {"6704 6702", {kCA3, 89, 200, 416, 0}},
      {"6785", {kCA3, 4, 10000, 416, 0}},
      {"6786", {kCA3, 4, 15000, 416, 0}},
      {"6787", {kCA3, 8, 15000, 416, 0}},
      {"6788", {kCA3, 8, 10000, 416, 0}},
      {"6781", {kCA3, 4, 84, 35, 0}},
      {"6431 6432", {kCA3, 40, 209, 416, 0}},
      {"6411 6412 6413", {kCA3, 40, 3000, 416, 0}},
      {"6414", {kCA3, 26, 3000, 416, 0}},
      {"6433", {kCA3, 16, 46, 35, 0}},
      {"6435", {kCA3, 16, 53, 35, 0}},
  };
  for (const auto& [names, constants] : kSeeds) {
    std::istringstream models(names);
    for (std::string model; models >> model;) expectModel("nCA2CommandSeeds::t" + model + "Command", model, constants);
  }
  // These four encoders sit directly in nRELVO100, outside the seeds namespace, so their names are
  // passed whole. Their timing models are still looked up among the seeds.
  expectModel("tXX63Command", "XX63", {kCA2, 8, 15000, 416, 0x2A1F0000});
  expectModel("tXX64Command", "XX64", {kCA2, 8, 10000, 416, 0x2A1F0000});
  expectModel("tCA23453Command", "3453", {kCA2, 24, 4000, 416, 0x2A1F0000});
  expectModel("tCA26473Command", "6473", {kCA2, kAny, 4000, 416, 0x2A1F0000});
  // Only the timing model is checked here, built directly; the first and last values of the
  // expectation play no part.
  expectConstants(nCA1And2CommandTimingSeeds::t3412CommandTiming().getTimingConstants(), {kCA2, 24, 4000, 416, 0});
}

TEST(Models, OnlyConcreteClassesHaveInstances) {
  for (const std::string name : {"tCA1Command", "tPXIA1Command", "tPXIA1CommandTiming", "tKESKA2CommandTiming",
                                 "nCA1And2CommandTimingSeeds::t3412CommandTiming"}) {
    tStatus2 status;
    const tClass* const record = tClass::forName("nRELVO100::" + name, status);
    // Stops before the record is used, as a failed lookup leaves nothing to create an instance
    // from.
    ASSERT_OK(status) << name;
    nQVVANT100::tObject* const object = record->newInstance(status);
    ASSERT_OK(status) << name;
    EXPECT_TRUE(isA(*object, name.ends_with("Timing") ? "nRELVO100::iCommandTiming" : "nRELVO100::iCommand")) << name;
    // newInstance() hands out a raw pointer, so the object goes back to the record that made it.
    record->deleteInstance(object, status);
  }
  for (const std::string name : {"iCommand", "tCA2Command", "tCA3Command", "iCommandTiming",
                                 "tCommonCA1And2And3CommandTiming", "tCA1And2CommandTiming", "tCA3CommandTiming"}) {
    tStatus2 status;
    // The lookup itself has to succeed, since its result is used at once. It is the creation that
    // fails, giving null and -88306.
    EXPECT_EQ(tClass::forName("nRELVO100::" + name, status)->newInstance(status), nullptr);
    EXPECT_THAT(status, HasCode(-88306)) << name;
  }
}

TEST(Models, ExportedOnesCanBeUsedDirectly) {
  tTestSwitch device(firstRelays(16));
  nCA2CommandSeeds::t6421Command ca2;
  tXX63Command microwave;
  tCA23453Command fixedOrder;
  tCA1Command ca1;
  // The encoders are passed through their common interface, and only the first word is compared,
  // which leaves open what may follow it.
  for (iCommand* const encoder : std::initializer_list<iCommand*>{&ca2, &microwave, &fixedOrder}) {
    EXPECT_THAT(device.immediate(*encoder, "+9"), testing::StartsWith("0001FFF7"));
  }
  // Full equality also shows that the call drops the words the encoders above left in the device.
  EXPECT_EQ(device.immediate(ca1, "+9"), "0100AAA6");

  // Constants given to the constructor replace the model's own, which for 6423 are 40, 209 and 35.
  nCA1And2CommandTimingSeeds::t6423CommandTiming timing(tTimingConstants{1, 2, 3});
  expectConstants(timing.getTimingConstants(), {kCA2, 1, 2, 3, 0});
}

}  // namespace
}  // namespace nRELVO100
