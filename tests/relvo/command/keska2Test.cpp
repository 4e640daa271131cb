/*
 * Checks the command words and status codes one encoder gives for lists of relay actions, whether
 * applied at once, as a transition to the modelled state, or as a scan. tModule joins a 64-relay
 * tTestSwitch to an encoder that lives as long as it does, and its scan() swaps the short letters
 * for relay numbers first. Words pile up over successive scans, and an entry begun in one list is
 * still open in the next, so tests that need a clean start build a new tModule.
 */
#include "relvo/command/tKESKA2Command.h"
#include "relvo/command/tTestSwitch.h"

namespace nRELVO100 {
namespace {

using nQVTQXA100::kBreakAfterMake;
using nQVTQXA100::kBreakBeforeMake;
using nQVTQXA100::kNoBreak;

constexpr char16_t k1Wire[] = u"3406/1-Wire 64x1 Mux";
constexpr char16_t k2Wire[] = u"3407/2-wire 32X1 MUX";
constexpr char16_t k4Wire[] = u"3406/4-Wire 16x1 Mux";

// In a scan list, C stands for "cjtemp", H for "hlselect" and W for "1wire".
struct tModule : tTestSwitch {
  explicit tModule(const tName& topology = u"3406/Independent") : tTestSwitch(firstRelays(64)) {
    state.getTopologyNameRef(status) = topology;
    // The base class has already added these ids as k48, k56 and k57, so this gives them a second
    // name. Scan lists use the k names, and without the second names a scan fails with -200202.
    state.getRelayNamesAndIDRef(status).addRelayName(u"cjtemp", 48, status);
    state.getRelayNamesAndIDRef(status).addRelayName(u"hlselect", 56, status);
    state.getRelayNamesAndIDRef(status).addRelayName(u"1wire", 57, status);
  }

  std::string scan(const std::string& list, tActionTableSpecification* table = nullptr) {
    std::string numbered;
    for (const char c : list) numbered += c == 'C' ? "48" : c == 'H' ? "56" : c == 'W' ? "57" : std::string(1, c);
    return tTestSwitch::scan(encoder, numbered, table);
  }

  tKESKA2Command encoder;
};

TEST(KESKA2, ImmediateOperationsWriteWholeRegisters) {
  tModule mux;
  mux.close({8});
  // Relay id / 8 picks the register, numbered from bit 26 up, and id % 8 the bit. Relays 8 and 10
  // are bits 0 and 2 of register 1, hence 04000000 + 5; the word has to repeat relay 8, or the
  // write would open it.
  EXPECT_EQ(mux.immediate(mux.encoder, "+10"), "04000005");
  EXPECT_THAT(mux.closed(), testing::ElementsAre(8, 10));
  EXPECT_EQ(mux.immediate(mux.encoder, "-10 && sa wft d5 & t8 +63"), "04000001 A0000000 20000000 1C000080");
  EXPECT_OK(mux.status);
  // Actions ahead of the unknown relay 64 take effect, so 63 is opened in both word and model. +1
  // comes after it and reaches neither.
  EXPECT_EQ(mux.immediate(mux.encoder, "-63 +64 +1"), "1C000000");
  EXPECT_THAT(mux.status, HasCode(-200202));
  EXPECT_THAT(mux.closed(), testing::ElementsAre(8));
}

TEST(KESKA2, TransitionAppendsEveryRegister) {
  // Relays 56 and 57 are bits 0 and 1 of register 7. With exactly one closed, the register is
  // written once. With neither or both, it is first written with 57 alone of the two, settled, and
  // then given its final value. The 80 is relay 63.
  const std::pair<std::vector<u32>, std::string> kModeRegisterWords[] = {
      {{57}, "1C000082 A0000000"},
      {{56}, "1C000081 A0000000"},
      {{}, "1C000082 A0000000 1C000080"},
      {{56, 57}, "1C000082 A0000000 1C000083"},
  };
  for (const auto& [closed, words] : kModeRegisterWords) {
    tModule mux;
    // Relay 9n is bit n of register n, so a word shows both at once: 36 gives 10000010.
    mux.close({0, 9, 18, 27, 36, 45, 54, 63});
    mux.close(closed);
    // This word must survive, because a transition appends here, whereas immediate() starts
    // afresh.
    mux.words = {0xABC};
    EXPECT_EQ(mux.transition(mux.encoder),
              "00000ABC 18000000 " + words +
                  " 00000001 04000002 08000004 0C000008 A0000000 18000040 10000010 14000020 A0000000");
  }
}

TEST(KESKA2, ScanGrammar) {
  // A connect word is 40000000 plus the channel, in hex. Four-wire adds 100 and pairs n with n +
  // 16, so 15 and 31 give 4000010F. One-wire adds 80, and 20 more when H is closed, so 31 with H
  // gives 400000BF. The word is held back until an action follows the closes, which is why "+7"
  // alone writes nothing.
  const struct {
    const char16_t* topology;
    const char* list;
    const char* words;
    i32 code = 0;
    nQVTQXA100::tBreakMode breakMode = kBreakBeforeMake;
  } kCases[] = {
      {k2Wire, "+7 sa wft -7 && +8 sa wft", "40000007 80000000 A0000000 40000008 80000000"},
      {k2Wire, "wft wft d9 +C sa wft -C & wft", "80000000 80000000 60000000 40000040 80000000 A0000000 80000000"},
      {k2Wire, "-31 && +31 sa wft", "A0000000 4000001F 80000000"},
      {k2Wire, "wft d9", "80000000 60000000"},
      {k4Wire, "+3 +19 sa wft -3 -19 &&", "40000103 80000000 A0000000"},
      {k4Wire, "+31 +15 sa wft -15 -31 && +C sa wft -C &&", "4000010F 80000000 A0000000 40000040 80000000 A0000000"},
      {k4Wire, "-16 -0 && +0 +16 sa wft", "A0000000 40000100 80000000"},
      {k1Wire, "-H +5 +W sa wft", "40000085 80000000"},
      {k1Wire, "+5 +W +H sa wft", "400000A5 80000000"},
      {k1Wire, "-H -W +C sa wft -C && +W +H +31 sa wft", "40000040 80000000 A0000000 400000BF 80000000"},
      {k1Wire, "wft +H +0 +W sa wft", "80000000 400000A0 80000000"},
      {k1Wire, "-H +W +9 sa wft", "40000089 80000000"},
      {k1Wire, "-W -H +C sa wft", "40000040 80000000"},

      {u"3406/Independent", "+7 sa wft", "", -200205},
      {k2Wire, "", "", -223136},
      {k2Wire, "+7 sa wft -64", "40000007 80000000", -200202},
      {k1Wire, "+5 +W -H sa wft", "", -200202},

      // What may start an entry
      {k2Wire, "d9 +7", "", -223135},
      {k2Wire, "+H +7", "", -223135},
      {k2Wire, "-40 &&", "", -200377},
      {k2Wire, "wft -7", "80000000", -223135},
      {k2Wire, "wft +40", "80000000", -223135},
      {k2Wire, "wft d9 wft", "80000000 60000000", -223135},
      {k2Wire, "wft d9 +40", "80000000 60000000", -223135},
      {k2Wire, "-7 && +40", "A0000000", -200377},
      {k2Wire, "-7 && +W", "A0000000", -223135},
      {k2Wire, "-7 && d9", "A0000000", -223135},

      // Its closes and its trigger
      {k2Wire, "+7", "", -200196},
      {k2Wire, "+7 sa", "40000007", -200196},
      {k2Wire, "+7 +8 sa", "40000007", -200636},
      {k2Wire, "+7 sa &&", "40000007", -223135},
      {k4Wire, "+3 +20 sa", "", -223135},
      {k4Wire, "+3 sa", "", -223135},
      {k4Wire, "+3 +40 sa", "", -200377},
      {k4Wire, "+3 +19 wft", "40000103", -200636},
      {k1Wire, "+5 +W", "", -200196},
      {k1Wire, "+5 +H", "", -200196},
      {k1Wire, "+5 +W sa", "", -223135},
      {k1Wire, "+5 +W wft", "", -200636},
      {k1Wire, "+5 +W +W", "", -223135},
      {k1Wire, "+5 +H +6", "400000A5", -223135},
      {k1Wire, "+5 -W +H", "", -223135},
      {k1Wire, "+H -W +5 sa", "400000A5", -223135},
      {k1Wire, "+C +W +H", "", -223135},
      {k1Wire, "+C +H -W", "", -223135},
      {k1Wire, "+H +C -W", "", -223135},
      {k1Wire, "+W -5 +H", "", -223135},

      // Its opens and what follows them
      {k2Wire, "+7 sa wft +8", "40000007 80000000", -200639},
      {k2Wire, "+7 sa wft -23 &&", "40000007 80000000", -200639},
      {k2Wire, "+7 sa wft -H &&", "40000007 80000000", -223135},
      {k2Wire, "-7", "", -200196},
      {k4Wire, "+3 +19 sa wft -4 -20 &&", "40000103 80000000", -200639},
      {k4Wire, "-3 -20 &&", "", -223135},
      {k4Wire, "-3 &&", "", -223135},
      {k2Wire, "-7 sa", "", -200640},
      {k2Wire, "-7 wft", "", -200638},
      {k2Wire, "-7 +8", "", -223135},
      {k2Wire, "-7 sa", "", -200637, kNoBreak},
      {k2Wire, "-7 sa", "", -223138, kBreakAfterMake},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.list);
    // A new module for each case, since the encoder would carry an unfinished entry into the next
    // one.
    tModule mux(test.topology);
    mux.state.setBreakMode(test.breakMode, mux.status);
    EXPECT_EQ(mux.scan(test.list), test.words);
    EXPECT_THAT(mux.status, HasCode(test.code));
    // Integer division drops the last three digits, so -200639 counts as described and -223135
    // does not.
    EXPECT_EQ(mux.status.getDescription() != nullptr, test.code / 1000 == -200);
    // Scanning only encodes: the model stays as it was, even when a list fails halfway.
    EXPECT_THAT(mux.closed(), testing::IsEmpty());
  }
}

TEST(KESKA2, ScanningNamesWhatIsWrongWithTheTopology) {
  tModule mux;
  mux.scan("wft");
  EXPECT_THAT(mux.status, IsDescribedAs(R"(topology: "3406/Independent")"));

  tTestSwitch withoutNamedRelays(firstRelays(64));
  withoutNamedRelays.scan(mux.encoder, "wft");
  EXPECT_THAT(withoutNamedRelays.status, HasCode(-200202));
}

TEST(KESKA2, OnlyTheFirstDelaySetsTheScanConnectDelay) {
  tModule mux(k2Wire);
  mux.scan("wft d300");
  // d400 still writes its 60000000 word, although the stored delay stays at 300.
  EXPECT_EQ(mux.scan("wft d400"), "80000000 60000000 80000000 60000000");
  EXPECT_EQ(mux.timing().getScanConDelay(mux.status), 300u);
}

TEST(KESKA2, AnUnfinishedEntryCarriesOverToTheNextList) {
  tModule twoWire(k2Wire);
  twoWire.scan("+7 sa wft");
  twoWire.scan("-8 &&");
  EXPECT_THAT(twoWire.status, HasCode(-200639));

  tModule fourWire(k4Wire);
  fourWire.scan("+3 sa");
  // The first list already failed with -223135, so without clearing, the check below could pass on
  // the old code.
  fourWire.status.clear();
  fourWire.scan("-19 &&");
  EXPECT_THAT(fourWire.status, HasCode(-223135));

  // The pair that "-0" leaves pending is that of the last channel closed, so 16 does not complete it.
  tModule halfOpened(k4Wire);
  // Channel 3 is closed last and pairs with 19, while 0 pairs with 16.
  halfOpened.scan("+19 +3 sa wft -3 -19 &&");
  halfOpened.scan("-0 &&");
  halfOpened.status.clear();
  halfOpened.words.clear();
  EXPECT_EQ(halfOpened.scan("+16 sa wft"), "");
  EXPECT_THAT(halfOpened.status, HasCode(-223135));
}

TEST(KESKA2, FillsTheActionTable) {
  tModule mux(k2Wire);
  // The rows take "+7 sa wft", nothing, and "-7 && +8 sa wft", which write 2, 0 and 3 words.
  tActionTableSpecification table = actionTable({3, 0, 5});
  mux.scan("+7 sa wft -7 && +8 sa wft", &table);
  EXPECT_OK(mux.status);
  EXPECT_THAT(wordCountsOf(table), testing::ElementsAre(2, 0, 3));

  table = actionTable({1});
  // -8 rightly opens the channel closed last, so the failure comes from the table: two actions,
  // but room for one.
  mux.scan("-8 &&", &table);
  EXPECT_THAT(mux.status, HasCode(-223146));
}

}  // namespace
}  // namespace nRELVO100
