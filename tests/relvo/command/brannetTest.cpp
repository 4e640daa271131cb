/*
 * Encodes action lists and switch transitions for Brannet cards and compares the words as readable
 * text. The encoder asks the card interface for each word and, for non-latching relays under the
 * default limit, to change the load; tRecordingCards answers with text indexes and logs the loads.
 * The fixture connects the two in SetUp, and text() joins the words of the last encoding. Relay
 * state stays in the device, so successive calls within a test build on each other.
 */
#include "relvo/command/tBrannetDeviceCommand.h"
#include "relvo/command/tTestSwitch.h"

namespace nRELVO100 {
namespace {

using std::to_string;
using testing::ElementsAre;
using testing::IsEmpty;

// A word is the index of a text: "2.1=3133" sets bank 1 of card 2 to those codes, and "d50" is a delay. The load is
// logged as card, then +, - or "=0", then the amount.
struct tRecordingCards : iBrannetCardInterface {
  // The four codes belong to relays 0 to 3 of the bank: 1 closes, 3 leaves alone, and 0 opens a
  // non-latching relay or takes the drive off a latching one, which needs 2 to open. Relay 0x405
  // is place 1 of bank 1 on card 2, so closing it reads 2.1=3133.
  u32 getBankCommand(u32 card, u32 bank, u32 code0, u32 code1, u32 code2, u32 code3, tStatus2&) override {
    return word(to_string(card) + "." + to_string(bank) + "=" + to_string(code0) + to_string(code1) + to_string(code2) +
                to_string(code3));
  }
  u32 getApplyCommand(tStatus2&) override { return word("apply"); }
  u32 getSettleCommand(tStatus2&) override { return word("settle"); }
  u32 getDelayCommand(u32 microseconds, tStatus2&) override { return word("d" + to_string(microseconds)); }
  u32 getProductID(tStatus2&) override { return productID; }
  void getOperateTimes(u32& closeTime, u32& openTime, tStatus2&) override { closeTime = 700, openTime = 600; }
  u32 increaseLoad(u32 card, u32, u32 amount, tStatus2&) override { return changeLoad(card, "+", amount); }
  u32 decreaseLoad(u32 card, u32, u32 amount, tStatus2&) override { return changeLoad(card, "-", amount); }
  u32 clearLoad(u32 card, u32, tStatus2&) override { return changeLoad(card, "=", 0); }

  u32 word(std::string text) {
    texts.push_back(std::move(text));
    return static_cast<u32>(texts.size() - 1);
  }

  u32 changeLoad(u32 card, const char* sign, u32 amount) {
    loads.push_back(to_string(card) + sign + to_string(amount));
    // Each call uses up one acceptance, decreases and clears included. With acceptedLoads at 1 the
    // first call answers 1 and later ones 0, a refusal.
    return acceptedLoads-- > 0;
  }

  u32 productID = 29968;  // a load of 50 for each closed relay
  int acceptedLoads = 100;
  std::vector<std::string> texts;
  std::vector<std::string> loads;
};

struct Brannet : testing::Test {
  void SetUp() override { encoder.setCardInterface(&cards, device.status); }

  std::string text() const {
    std::string joined;
    for (const u32 word : device.words) joined += (joined.empty() ? "" : " ") + cards.texts.at(word);
    return joined;
  }

  std::string immediate(const std::string& actions, bool counted = false) {
    device.immediate(encoder, actions, counted);
    return text();
  }

  u32 closuresOf(u32 id) { return device.relays().findRelay(id / 4, id % 4)->useCount; }

  // Card 1 has relays 0-2 of bank 0 and relay 0 of bank 255; card 2 has relays 0 and 1 of bank 1.
  tTestSwitch device{{0, 1, 2, 0x3FC, 0x404, 0x405}, true, "nRELVO100::tBrannetRelayState"};
  tRecordingCards cards;
  tBrannetDeviceCommand encoder;
};

TEST_F(Brannet, NonLatchingRelaysShareAWordForEachRunOnOneBank) {
  device.setNonLatching();
  EXPECT_EQ(immediate("+0x405"), "2.1=3133 apply");
  EXPECT_EQ(immediate("+0 & +2 +0x3FC -0x405 && &&"), "1.0=1313 1.255=1333 2.1=3033 apply settle");
  EXPECT_EQ(immediate("&& +0"), "apply");
  EXPECT_EQ(immediate("-0 +1"), "1.0=0133 apply");
  // A run asks once for its net change: +0 & +2 closes two relays of card 1, 2 * 50 = 100. Neither
  // the +0 on a closed relay nor the balanced -0 +1 asks for a load.
  EXPECT_THAT(cards.loads, ElementsAre("2+50", "1+100", "1+50", "2-50"));
  EXPECT_THAT(device.closed(), ElementsAre(1, 2, 0x3FC));
  EXPECT_EQ(device.result, 0u);
  EXPECT_OK(device.status);
}

TEST_F(Brannet, ARelayThatOtherClosuresHoldStaysClosedInTheWord) {
  device.setNonLatching();
  // Relay 0 has two closures and relay 1 has one. Each loses one, so relay 1 opens with code 0
  // while relay 0 is written as 1, still closed.
  device.close({0, 0, 1});
  EXPECT_EQ(immediate("-0 -1", true), "1.0=1033 apply");
  EXPECT_THAT(device.closed(), ElementsAre(0));
}

TEST_F(Brannet, ARefusedLoadEndsTheWalkAndUndoesItsGroup) {
  device.setNonLatching();
  cards.acceptedLoads = 1;
  // Card 1 takes the first load and card 2 is refused the second. The refused run leaves no word,
  // 0x3FC is not tried, and the run before it is still applied.
  EXPECT_EQ(immediate("+0 +0x405 +0x3FC &&"), "1.0=1333 apply");
  EXPECT_EQ(device.result, 1u);
  EXPECT_THAT(device.closed(), ElementsAre(0));
  EXPECT_OK(device.status);
}

TEST_F(Brannet, UndoingLeavesRelaysAndClosuresAsTheyWere) {
  device.setNonLatching();
  cards.acceptedLoads = 0;
  device.close({0});
  for (const bool counted : {false, true}) {
    immediate("+0 -1 +2 -2 +2 +2", counted);
    EXPECT_EQ(device.result, 1u);
    EXPECT_THAT(device.closed(), ElementsAre(0));
    EXPECT_THAT((std::array{closuresOf(0), closuresOf(1), closuresOf(2)}), ElementsAre(1, 0, 0));
  }
}

TEST_F(Brannet, DriveLimitOverrides) {
  device.setNonLatching(tSwitchState::kNoDriveLimit);
  EXPECT_EQ(immediate("+0"), "1.0=1333 apply");
  EXPECT_EQ(device.result, 0u);

  device.setNonLatching(40);
  EXPECT_EQ(immediate("+1"), "1.0=3133");
  EXPECT_EQ(device.result, 1u);
  EXPECT_THAT(device.status, HasCode(-200077));
  EXPECT_THAT(device.closed(), ElementsAre(0, 1));
  EXPECT_THAT(cards.loads, IsEmpty());
}

// A numeric limit, which the cards do not take, ends the walk at the first run that moves a relay, latching or not, and
// that run stays in the model and in the words.
TEST_F(Brannet, ANumericDriveLimitFailsAtTheFirstRunThatMovesARelay) {
  const struct {
    bool latching;
    const char* words;
  } kCases[] = {
      {false, "1.0=3133"},
      {true, "1.0=3133 apply d700 1.0=0000 apply d50"},
  };
  for (const auto& [latching, words] : kCases) {
    SCOPED_TRACE(latching);
    tTestSwitch own{{0, 1, 2, 0x3FC, 0x404, 0x405}, true, "nRELVO100::tBrannetRelayState"};
    own.state.getIsNonLatchingSwitchRef(own.status) = latching ? 0 : 1;
    own.state.getRelayDriveLimitOverrideRef(own.status) = 40;
    cards.texts.clear();
    // Relay 0x404 is open already, so its run moves nothing and passes; +1 is the run that fails,
    // and 0x405 is not reached.
    own.immediate(encoder, "-0x404 +1 +0x405");
    std::string text;
    for (const u32 word : own.words) text += (text.empty() ? "" : " ") + cards.texts.at(word);
    EXPECT_EQ(text, words);
    EXPECT_EQ(own.result, 1u);
    EXPECT_THAT(own.status, HasCode(-200077));
    EXPECT_THAT(own.closed(), ElementsAre(1));
    EXPECT_THAT(cards.loads, IsEmpty());
  }
}

TEST_F(Brannet, LatchingRelaysArePulsedOneByOneAndThenSettle) {
  device.setSettlingTimes(600 + 1677721 + 9, 700);
  EXPECT_EQ(immediate("&& &&"), "settle");
  EXPECT_EQ(immediate("+0 & +1 &&"), "1.0=1333 apply d700 1.0=0000 apply d50 1.0=3133 apply d700 1.0=0000 apply d50");
  // The opening time less the pulse of 600 leaves 1677730, which is split into delays of 1677721
  // and 9. The closing time equals its pulse of 700, so the closes above need no delay.
  EXPECT_EQ(immediate("-1 &&"), "1.0=3233 apply d600 1.0=0000 apply d50 d1677721 d9");

  device.setSettlingTimes(0, 1000);
  // Relay 1 is open and relay 0 closed already, so nothing is pulsed. The wait below is 1000 - 700
  // = 300, what the closing time leaves after the pulse.
  EXPECT_EQ(immediate("-1 && +0"), "");
  EXPECT_EQ(immediate("&&"), "d300");
  EXPECT_THAT(cards.loads, IsEmpty());
  EXPECT_OK(device.status);
}

TEST_F(Brannet, NonLatchingTransitionGivesEachCardTheLoadOfTheDevice) {
  device.setNonLatching();
  device.close({1, 0x404});
  device.transition(encoder);
  EXPECT_EQ(text(), "1.0=0103 1.255=0333 2.1=1033 apply");
  // Two closed relays make 2 * 50 = 100, and each card gets that total, not its own share of 50.
  EXPECT_THAT(cards.loads, ElementsAre("1=0", "1+100", "2=0", "2+100"));
}

TEST_F(Brannet, LatchingTransitionReleasesEveryBankAndPulsesEveryRelay) {
  tTestSwitch small({1, 0x406}, false, "nRELVO100::tBrannetRelayState");
  small.close({0x406});
  encoder.getSwitchStateTransitionCommands(device.words, small.state, kTransitionFromUnknownState,
                                           kOptimizationResetThenClose, device.status);
  // Every bank is first set to 0000 to take the drive off. Then each relay gets a word for the
  // opposite state and one for its own, with the apply after the second. The pulse follows the
  // target: 600 for the open relay 1, 700 for the closed 0x406.
  EXPECT_EQ(text(),
            "1.0=0000 2.1=0000 apply d50 "
            "1.0=3133 1.0=3233 apply d600 1.0=0000 apply d50 "
            "2.1=3323 2.1=3313 apply d700 2.1=0000 apply d50 apply");
  EXPECT_THAT(cards.loads, IsEmpty());
}

TEST_F(Brannet, Failures) {
  const auto takeCode = [&] { return std::exchange(device.status, {}).getCode(); };
  device.setNonLatching();
  const std::pair<const char*, i32> kCases[] = {{"d5", -200193}, {"sa", -200193}, {"wft", -200193},
                                                {"t0", -223100}, {"t8", -223100}, {"+0 +3", -200202}};
  for (const auto& [actions, code] : kCases) {
    EXPECT_EQ(immediate(actions + std::string(" +0x404")), "") << actions;
    EXPECT_EQ(takeCode(), code) << actions;
  }
  EXPECT_EQ(device.group(encoder, 0, 1, 1), "");
  EXPECT_EQ(takeCode(), -200193);
  EXPECT_EQ(device.scan(encoder, "+0"), "");
  EXPECT_EQ(takeCode(), -200193);
  EXPECT_EQ(encoder.getMaxTypicalImmediateCommandExecuteTimeInMicroseconds(device.status), 0xFFFFFFFF);
  EXPECT_EQ(takeCode(), -223100);

  // Created without setCardInterface, this encoder has no cards to ask and must refuse both kinds
  // of encoding.
  const auto withoutCards = nQVVANT100::createByName<iCommand>("nRELVO100::tBrannetDeviceCommand", device.status);
  device.immediate(*withoutCards, "+0");
  EXPECT_EQ(takeCode(), -223100);
  device.transition(*withoutCards);
  EXPECT_EQ(takeCode(), -223100);
  EXPECT_THAT(device.closed(), IsEmpty());
}

}  // namespace
}  // namespace nRELVO100
