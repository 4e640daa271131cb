// The encoders whose words carry a module's whole relay state: 342X and KESKA1.
#include "relvo/command/tTestSwitch.h"

namespace nRELVO100 {
namespace {

using testing::ElementsAre;

std::unique_ptr<iCommand> encoderNamed(const std::string& name) {
  tStatus2 status;
  auto encoder = nQVVANT100::createByName<iCommand>("nRELVO100::t" + name + "Command", status);
  // Not an ASSERT, which cannot be used in a function that returns a value.
  EXPECT_OK(status);
  return encoder;
}

struct tCase {
  const char* encoder;
  std::vector<u32> closedBefore;
  const char* actions;  // null for a transition
  const char* words;
  // Defaults to no change. It reads closedBefore, so it must be declared after it.
  std::vector<u32> closedAfter = closedBefore;
  i32 code = 0;
};

void run(std::initializer_list<tCase> cases) {
  for (const tCase& test : cases) {
    SCOPED_TRACE(test.encoder + std::string(": ") + (test.actions ? test.actions : "transition"));
    const auto encoder = encoderNamed(test.encoder);
    tTestSwitch device(firstRelays(16));
    device.close(test.closedBefore);
    // No expected text contains this word, so immediate actions and transitions alike must replace
    // what they are handed.
    device.words = {0xFFFFFFFF};
    EXPECT_EQ(test.actions ? device.immediate(*encoder, test.actions) : device.transition(*encoder), test.words);
    // Set by immediate() alone; for a transition this is just the initial value.
    EXPECT_EQ(device.result, 0u);
    EXPECT_EQ(device.closed(), test.closedAfter);
    EXPECT_THAT(device.status, HasCode(test.code));
  }
}

TEST(Encoders342X, WriteAMaskAndADataWord) {
  // The mask has a bit for each relay acted on since the last settle: 3 and 5 give 28. In the data
  // word 342X shows a closed relay as 1 and 3427R as 0, so with 0, 7 and 9 closed their
  // transitions give 0281 and its complement.
  run({
      {"342X", {5}, "+3 -5 && +9", "00000028 00000008 00000200 00000200", {3, 9}},
      {"3427R", {5}, "+3 -5 && +9", "00000028 FFFFFFF7 00000200 00000000", {3, 9}},
      {"3427R", {9}, "&& -9", "00000000 FFFFFFFF 00000200 00000200", {}},
      {"342X", {}, "+3 -3", "00000008 00000000"},
      {"342X", {}, "&&", "00000000 00000000"},
      {"342X", {}, "& sa wft d5", ""},
      {"342X", {}, "+3 +16 +4", "00000008 00000008", {3}, -200202},
      {"342X", {0, 7, 9}, nullptr, "0000FFFF 00000281"},
      {"3427R", {0, 7, 9}, nullptr, "0000FFFF FFFFFD7E"},
  });
}

TEST(Encoders342X, TransitionPacksTheBanksThatArePresent) {
  // Relays 8 and 25 lie in banks 1 and 3 of eight. Absent banks take no room, so bank 3 fills the
  // second byte and relay 25, its index 1, becomes bit 9.
  tTestSwitch device({8, 25});
  device.close({25});
  EXPECT_EQ(device.transition(*encoderNamed("342X")), "0000FFFF 00000200");
}

TEST(Encoders342X, ScanningDoesNothing) {
  tTestSwitch device(firstRelays(8));
  device.words = {1};
  EXPECT_EQ(device.scan(*encoderNamed("3427R"), "+3 sa wft"), "00000001");
  EXPECT_OK(device.status);
}

TEST(EncodersKESKA1, CodeTheClosedRelayOfEachGroup) {
  // Relays form groups of four with exactly one closed in each. Closing 5 therefore opens 4, while
  // opening a relay directly is refused with -200193. A group with none or two closed cannot be
  // coded and gives -223100.
  run({
      {"KESKA13446", {1, 4, 8, 12}, "+5", "FFFF6021", {1, 5, 8, 12}},
      {"KESKA13447", {1, 4, 8, 12}, "+5", "FFFF8142", {1, 5, 8, 12}},
      {"KESKA13446", {0, 4, 8, 12}, "+1 & +9", "FFFF6161", {1, 4, 9, 12}},
      {"KESKA13446", {0, 4, 8, 12}, "+1 && +9", "FFFF6061 00000000 FFFF6161", {1, 4, 9, 12}},
      {"KESKA13446", {2, 6, 11, 15}, nullptr, "FFFF0612 00000000"},
      {"KESKA13447", {2, 6, 11, 15}, nullptr, "FFFF1824 00000000"},
      {"KESKA13446", {0, 4, 8}, nullptr, "", {0, 4, 8}, -223100},
      {"KESKA13447", {0, 1, 8, 12}, "+4", "", {0, 1, 4, 8, 12}, -223100},
      {"KESKA13446", {0, 4, 8, 12}, "&& -4 +1", "00000000", {0, 4, 8, 12}, -200193},
      {"KESKA13446", {0, 4, 8, 12}, "+16 &&", "", {0, 4, 8, 12}, -200202},
  });
}

TEST(EncodersKESKA1, The3448WritesEightRelaysAndTheirComplement) {
  // The low byte shows relays 0 to 7 and the next byte its complement: 1 and 5 give 22 and DD.
  // Relay 9 changes the model but not the word.
  run({
      {"KESKA13448", {1, 5}, nullptr, "FFFFDD22 00000000"},
      {"KESKA13448", {2}, "+0", "FFFFFA05", {0, 2}},
      {"KESKA13448", {2}, "+0 -2 && +9", "FFFFFE01 00000000 FFFFFE01", {0, 9}},
      {"KESKA13448", {}, "+0 +16 && +1", "FFFFFE01", {0}, -200202},
  });

  tTestSwitch device(firstRelays(40));
  device.close({1, 2});
  EXPECT_EQ(device.group(*encoderNamed("KESKA13448"), 0, 0x3, 0x9), "FFFFFA05");
  // This closes relay 33, outside the eight shown, so the word repeats the previous one.
  EXPECT_EQ(device.group(*encoderNamed("KESKA13448"), 1, 0x2, 0x2), "FFFFFA05");
  EXPECT_THAT(device.closed(), ElementsAre(0, 2, 33));
}

TEST(ModuleEncoders, RefuseWhatTheirHardwareCannotDo) {
  // KESKA13448 is absent because it does accept groups, as tested above.
  for (const char* name : {"342X", "3427R", "KESKA13446", "KESKA13447", "KESKA2"}) {
    tTestSwitch device(firstRelays(8));
    EXPECT_EQ(encoderNamed(name)->getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(device.status), 0u);
    device.group(*encoderNamed(name), 0, 1, 1);
    EXPECT_THAT(device.status, HasCode(-223100)) << name;
  }
  // These refuse to scan, whereas 342X and 3427R accept a scan or, as tested for 3427R, leave the
  // words alone.
  for (const char* name : {"KESKA13446", "KESKA13447", "KESKA13448"}) {
    tTestSwitch device(firstRelays(8));
    device.scan(*encoderNamed(name), "+1");
    EXPECT_THAT(device.status, HasCode(-223100)) << name;
  }
}

}  // namespace
}  // namespace nRELVO100
