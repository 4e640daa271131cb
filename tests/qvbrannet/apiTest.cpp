// The configuration API on the rack's simulated carrier, which starts with Carrier1Dev1 in slots 1 and 2.

#include <fstream>
#include <functional>
#include <thread>

#include "platform/store/tHOLConfiguration.h"
#include "qvbrannet/loadedLibrary.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "support/allocations.h"

namespace {

using testing::ElementsAre;

// The library is declared after the rack, so it is loaded once the rack stands and unloaded before
// the rack goes.
struct Configuration : testing::Test {
  tRack rack;
  tLoadedLibrary library;
};

TEST_F(Configuration, Opening) {
  // The 5 in both outputs is a marker that shows whether a refused call wrote to them. A null
  // argument is refused before either is touched.
  tBrannetSession handle = 5;
  u32 reason = 5;
  EXPECT_EQ(API(Open)("Carrier1", "", 1, &handle, nullptr), -225427);
  EXPECT_EQ(API(Open)("Carrier1", nullptr, 1, &handle, &reason), -225427);
  EXPECT_EQ(reason, 5u);
  EXPECT_EQ(API(Open)("Carrier1", "elsewhere", 1, &handle, &reason), kStatusRemoteHost);
  EXPECT_EQ(tSession("Mux1").opened, tOutcome(kStatusNoSuchStoreObject, 0xFFFFFFFF));
  EXPECT_EQ(handle, 5u);
  // Unlike the refusals above, this one does write its outputs: the handle becomes 0 and the
  // reason 501.
  EXPECT_EQ(API(Open)("Carrier1", "localhost", 2, &handle, &reason), -225421);
  EXPECT_TRUE(handle == 0 && reason == 501);

  {
    // A reader does not stand in the way of a writer, but a second writer gets -225408 while the
    // first is open. The lower-case name finds the same carrier.
    const tSession reader("Carrier1", 0);
    const tSession writer("carrier1");
    EXPECT_EQ(writer.opened, tOutcome(0, 11));
    EXPECT_EQ(tSession("Carrier1").opened, tOutcome(-225408, 21));
    EXPECT_EQ(tSession("Carrier1", 2).opened, tOutcome(-225400, 0xFFFFFFFF));
    // Keeps the number of a session that ends with this block. A handle that has been closed gives
    // -225406, whereas 0 is refused as an argument with -225427.
    handle = writer;
  }
  EXPECT_EQ(API(SelfTest)(handle), -225406);
  EXPECT_EQ(API(Close)(handle), -225406);
  EXPECT_EQ(API(Close)(0), -225427);

  rack.edit("nQVBRANNET100::tCarrierDriverClient", "nRELVO100::tDriverClient");
  EXPECT_EQ(tSession("Carrier1").opened, tOutcome(-89000, 501));
}

TEST_F(Configuration, AReadOnlySessionOnlyReads) {
  const tSession session("Carrier1", 0);
  u32 word = 3;
  char name[254];
  // The calls run one after another while the list is built, and the loop only compares their
  // codes. The check of the session's mode has to come first: slot 3 has no card, so a writing
  // session would refuse InsertDevice with -225426 instead of -225420.
  for (const i32 code :
       {API(Reset)(session), API(ResetConfiguration)(session), API(SelfTest)(session),
        API(IsIntegratedRelayTestPathDetected)(session, &word), API(InsertDevice)(session, &word, 1, "", &word),
        API(InsertDeviceWithUniqueName)(session, &word, 1, "", name, &word), API(RemoveDevice)(session, 1),
        API(Commit)(session), API(ReserveAnalogBusLine)(session, 1, 0, 1), API(UnreserveAnalogBusLine)(session, 1, 0),
        API(IsAnalogBusLineReservable)(session, 1, 0, 1, &word), API(InsertSimulatedCard)(session, 3, k7316),
        API(RemoveSimulatedCard)(session, 3)}) {
    EXPECT_EQ(code, -225420);
  }
  EXPECT_EQ(session.devices(), "Carrier1Dev1 1 2");
}

TEST_F(Configuration, Attributes) {
  const tSession session("Carrier1");
  session.insertCards({5, 3}, 30085);
  session.insertCards({6}, 29931);
  // The slots are given out of order. The device is then addressed by its lowest slot, 3, and its
  // slots are listed as 3 and 5.
  session.insert({5, 3}, "Pair");

  // Scope 0 is the carrier, scope 1 a device addressed by its lowest slot, and scope 2 a card
  // addressed by its own slot.
  const struct {
    u32 scope, index;
    std::map<u32, u32> values;
  } kNumbers[] = {
      {0,
       kCarrierIndex,
       {{10001, 2},
        {10002, 1},
        {10003, 3},
        {10004, 29810},
        {10005, 0},
        {10006, 1},
        {10007, 1},
        {10008, 4},
        {10009, 7304001},
        {10010, 35},
        {10011, 0x0102}}},
      {1, 1, {{20000, 2}, {20001, 1}, {20002, 1}, {20003, 29968}, {20004, 1}, {20006, 2}}},
      {1, 3, {{20003, 30087}, {20006, 0}}},
      {2,
       2,
       {{30000, 29811},
        {30001, 0},
        {30002, 1},
        {30003, 1},
        {30004, 1},
        {30006, 602},
        {30007, 702},
        {30008, 8800},
        {30009, 902}}},
      {2, 5, {{30008, 3900}}},
      {2, 6, {{30004, 0}}},
  };
  for (const auto& object : kNumbers) {
    for (const auto& [id, value] : object.values)
      EXPECT_EQ(session.number(object.scope, object.index, id), value) << id;
  }
  // The three lists are the devices by their lowest slots, the slots that have a card, and the
  // cards that no device uses. Slot 4 is empty, and slot 6 has a card without a device.
  EXPECT_THAT(session.array(0, kCarrierIndex, 10100), ElementsAre(1, 3));
  EXPECT_THAT(session.array(0, kCarrierIndex, 10101), ElementsAre(1, 2, 3, 5, 6));
  EXPECT_THAT(session.array(0, kCarrierIndex, 10102), ElementsAre(6));
  EXPECT_THAT(session.array(1, 3, 20100), ElementsAre(3, 5));
  EXPECT_EQ(session.text(0, kCarrierIndex, 10202), "Carrier1");
  EXPECT_EQ(session.text(1, 3, 20200), "7339(2)/2-Wire 4x142 Matrix");
  EXPECT_EQ(session.text(2, 5, 30200), "7339/2-Wire 4x71 Matrix");
  EXPECT_EQ(session.text(2, 5, 30203), "B");

  // An outcome with kUntouched means that the call left the output alone; the others write
  // 0xFFFFFFFF or 0 although they fail. Slot 2 belongs to the device in slots 1 and 2 but is not
  // its lowest, hence -225402, and slot 4 has no card, hence -225419.
  constexpr u32 kUntouched = 7;
  const struct {
    u32 scope, index, id;
    tOutcome outcome;
  } kRefusals[] = {
      {0, 0, 10004, {-225426, kUntouched}}, {0, kCarrierIndex, 10100, {-225428, 0xFFFFFFFF}},
      {1, 2, 20000, {-225402, kUntouched}}, {1, 1, 20005, {-225428, 0xFFFFFFFF}},
      {2, 4, 30000, {-225419, kUntouched}}, {2, 1, 30005, {-225428, kUntouched}},
      {2, 6, 30008, {-225433, 0}},          {3, 1, 30000, {-225428, kUntouched}},
  };
  for (const auto& test : kRefusals) {
    u32 value = kUntouched;
    const i32 code = API(GetAttributeU32)(session, test.scope, test.index, test.id, &value);
    EXPECT_EQ(tOutcome(code, value), test.outcome) << test.id;
  }
  EXPECT_EQ(API(GetAttributeU32)(session, 2, 1, 30000, nullptr), -225427);
}

TEST_F(Configuration, OutputsGetWhatFitsAndNoTerminator) {
  const tSession session("Carrier1", 0);
  u32 length = 0;
  char text[] = "..........";
  // With a null buffer the call succeeds and reports the length alone, 8 for Carrier1, whatever
  // size is passed.
  EXPECT_EQ(API(GetAttributeString)(session, 0, kCarrierIndex, 10202, nullptr, 9, &length), 0);
  EXPECT_EQ(length, 8u);
  // Room for three gives Car and no terminator, so the dots after it survive. The array's own
  // terminator, behind its ten dots, keeps the comparison within bounds.
  API(GetAttributeString)(session, 0, kCarrierIndex, 10202, text, 3, &length);
  EXPECT_STREQ(text, "Car.......");
  API(GetAttributeString)(session, 0, kCarrierIndex, 10202, text, 10, &length);
  EXPECT_STREQ(text, "Carrier1..");

  u32 words[] = {9, 9};
  // The device has slots 1 and 2 but there is room for one word, so the second 9 stays. The length
  // is the full count, 2, and not the number copied.
  API(GetAttributeU32Array)(session, 1, 1, 20100, words, 1, &length);
  EXPECT_THAT(words, ElementsAre(1, 9));
  EXPECT_EQ(API(GetAttributeU32Array)(session, 2, 1, 20100, words, 2, &length), -225428);
  EXPECT_EQ(API(GetAttributeString)(session, 1, 1, 20100, text, 2, &length), -225428);
  EXPECT_EQ(length, 2u);

  // Two of the null outputs are noticed before the unknown handle.
  EXPECT_EQ(API(GetAttributeU32Array)(1, 1, 1, 20100, words, 2, nullptr), -225427);
  EXPECT_EQ(API(GetAttributeString)(1, 1, 1, 20202, text, 2, nullptr), -225427);
  EXPECT_EQ(API(IsAnalogBusLineReservable)(1, 1, 0, 1, nullptr), -225406);
}

TEST_F(Configuration, StaticAttributesNeedNoSession) {
  // These edits give the results below something to come from: the 77 is what 60004 returns, and
  // the two topologies appear in 60200 with a line break after each.
  rack.edit(R"("cardProductID": 30420,)", R"("cardProductID": 30420, "slotWidth": 2, "cardModelValue": 77,)");
  rack.edit(R"(["7368/1-Wire 4x84 Matrix"])", R"(["one", "two"])");
  const struct {
    u32 scope, productId, id;
    tOutcome outcome;
  } kNumbers[] = {
      {0, 29810, 40000, {0, 6}},
      {0, 1, 40000, {-225400, 9}},
      {1, 29968, 50000, {0, 1}},
      {1, 29929, 50000, {0, 0}},
      {1, k7316, 50000, {0, 0}},
      {2, 30420, 60000, {0, 1}},
      {2, 29931, 60000, {0, 0}},
      {2, 30420, 60001, {0, 3}},
      {2, 30420, 60002, {0, 0}},
      {2, 30420, 60003, {0, 2}},
      {2, 30420, 60004, {0, 77}},
      {2, 30420, 60005, {0, 1}},
      {2, 1, 60003, {-225414, 0xFFFFFFFF}},
      {1, 30420, 60000, {-225428, 9}},
      {3, 30420, 60000, {-225428, 9}},
  };
  for (const auto& test : kNumbers) {
    // The 9 survives where a refusal leaves the output alone, as for an unknown carrier product,
    // while an unknown card product overwrites it with 0xFFFFFFFF.
    u32 value = 9;
    const i32 code = API(GetStaticAttributeU32)(test.scope, test.productId, test.id, &value);
    EXPECT_EQ(tOutcome(code, value), test.outcome) << test.id;
  }

  u32 ids[4];
  u32 count = 0;
  EXPECT_EQ(API(GetStaticAttributeU32Array)(0, 0, 40100, ids, 4, &count), 0);
  EXPECT_THAT(ids, ElementsAre(29931, 29811, 29963, 29812));  // Empty slot, QV-7316, QV-7316B, QV-7317
  // Only four of the ids fit, but the count is of all 24, so a caller can tell how large its array
  // has to be.
  EXPECT_EQ(count, 24u);

  // Builds the string from the reported length because the buffer gets no terminator. A refusal
  // comes back as its code in digits, so one comparison covers both.
  const auto text = [](u32 scope, u32 productId, u32 id) {
    char buffer[64];
    u32 length = 0;
    const i32 code = API(GetStaticAttributeString)(scope, productId, id, buffer, sizeof buffer, &length);
    return code < 0 ? std::to_string(code) : std::string(buffer, length);
  };
  EXPECT_EQ(text(1, 29968, 50200), "Brannet 7316");
  EXPECT_EQ(text(1, 1, 50200), "-225414");
  EXPECT_EQ(text(2, 30420, 60200), "one\ntwo\n");
  EXPECT_EQ(text(2, 1, 60201), "Unsupported card");
  EXPECT_EQ(text(0, 29810, 60201), "-225428");
}

TEST_F(Configuration, RefusedInsertionsChangeNothing) {
  // Takes the topologies away from the model that slot 5 gets, which leads to the refusal with
  // 3000.
  rack.edit(R"(["7317/1-Wire 8x21 Matrix"])", "[]");
  const tSession session("Carrier1");
  session.insertCards({3});
  session.insertCards({4}, 29929);
  session.insertCards({5}, k7317);
  // The second number of an outcome tells which rule was broken. Slot 2 belongs to Carrier1Dev1,
  // slot 6 has no card, and the cards in slots 3 and 4 are of different models. MUX1 is refused
  // because Mux1 is taken, whatever the case, and seven entries are more than the carrier's six
  // slots.
  const struct {
    tWords slots;
    const char* name;
    tOutcome outcome;
  } kCases[] = {
      {{}, "", {-225400, 2060}},
      {{3}, "MUX1", {-225431, 2040}},
      {{3, 2}, "", {-225418, 2000}},
      {{3, 6}, "", {-225426, 2010}},
      {{3, 3, 3, 3, 3, 3, 3}, "", {-225426, 2050}},
      {{3, 4}, "", {-225400, 2030}},
      {{5}, "", {-225400, 3000}},                             // a model without a topology
      {{3}, "Carrier1/Card3", {kStatusStoreConflict, 3000}},  // the name that its own card is to get
  };
  for (const auto& test : kCases) EXPECT_EQ(session.insert(test.slots, test.name), test.outcome) << test.outcome.second;
  u32 result = 0;
  EXPECT_EQ(API(InsertDevice)(session, nullptr, 1, "", &result), -225427);
  EXPECT_EQ(API(InsertDevice)(session, &result, 1, "", nullptr), -225427);

  EXPECT_EQ(session.devices(), "Carrier1Dev1 1 2");
  // While a device waits for a commit, ResetConfiguration refuses with -225430, so the 0 shows
  // that none of the refused insertions left one behind.
  EXPECT_EQ(API(ResetConfiguration)(session), 0);
}

TEST_F(Configuration, ChosenNames) {
  const tSession session("Carrier1");
  session.insertCards({3, 4, 5, 6});
  const auto insert = [&](u32 slot, const char* name) {
    char chosen[254] = "untouched";
    u32 result = 0;
    const i32 code = API(InsertDeviceWithUniqueName)(session, &slot, 1, name, chosen, &result);
    return std::tuple(code, result, std::string(chosen));
  };
  // With its terminator, a name of 253 characters exactly fills the 254 bytes of the buffer.
  const std::string longest(253, 'x');
  // Without a name the device is called after the carrier, with the next free number: Carrier1Dev1
  // exists, so this is Carrier1Dev2. In the same way Mux1 is taken and becomes Mux2.
  EXPECT_EQ(insert(3, nullptr), std::tuple(0, 1u, "Carrier1Dev2"));
  EXPECT_EQ(insert(4, "Mux1"), std::tuple(0, 1u, "Mux2"));
  EXPECT_EQ(insert(5, longest.c_str()), std::tuple(0, 1u, longest));
  // The name is taken by now, so a 2 is added. That makes 254 characters, which leaves no room for
  // the terminator, and the buffer is not written. The device is inserted nevertheless, as the
  // next line shows by reading its name.
  EXPECT_EQ(insert(6, longest.c_str()), std::tuple(-225439, 2040u, "untouched"));
  EXPECT_EQ(session.text(1, 6, 20202), longest + '2');
}

TEST_F(Configuration, SimulatedCards) {
  const tSession session("Carrier1");
  session.insertCards({3});
  // The carrier's slots run from 1 to 6, so 0 and 7 are out of range. Slots 2 and 3 already have a
  // card, and 29968 is the product of a device, not of a card.
  EXPECT_EQ(API(InsertSimulatedCard)(session, 0, k7316), -225426);
  EXPECT_EQ(API(InsertSimulatedCard)(session, 7, k7316), -225426);
  EXPECT_EQ(API(InsertSimulatedCard)(session, 2, k7316), -225410);
  EXPECT_EQ(API(InsertSimulatedCard)(session, 3, k7316), -225410);
  EXPECT_EQ(API(InsertSimulatedCard)(session, 4, 29968), -225414);
  // A card that a device uses cannot be removed. The device has to go first, and it is addressed
  // by its lowest slot, so 2 is refused and 1 accepted.
  EXPECT_EQ(API(RemoveSimulatedCard)(session, 2), -225410);
  EXPECT_EQ(API(RemoveSimulatedCard)(session, 4), -225426);
  EXPECT_EQ(API(RemoveDevice)(session, 2), -225426);
  EXPECT_EQ(API(RemoveDevice)(session, 1), 0);
  EXPECT_EQ(API(RemoveSimulatedCard)(session, 2), 0);
  EXPECT_THAT(session.array(0, kCarrierIndex, 10102), ElementsAre(1, 3));
}

TEST_F(Configuration, NothingIsSeenBeforeTheCommitAndAllAfterIt) {
  const tSession session("Carrier1");
  const std::string before = readFile(rack.storePath());
  API(RemoveDevice)(session, 1);
  session.insertCards({3});
  session.insertCards({4}, k7317);
  // The name of the device removed above can be used again before the commit.
  session.insert({1}, "Carrier1Dev1");
  // The cards in slots 2, 3 and 4 belong to no device yet, and a commit refuses to leave any over.
  EXPECT_EQ(API(Commit)(session), -225413);
  // Cards of different models are accepted here with 1000 in place of 1, and it is the commit that
  // turns the device down.
  EXPECT_EQ(session.insert({2, 3, 4}, "Mixed"), tOutcome(0, 1000));
  EXPECT_EQ(API(Commit)(session), -201354);
  EXPECT_EQ(API(ResetConfiguration)(session), -225430);
  // Slot 2 is the lowest of Mixed. With that device gone, its three cards are shared out between
  // Pair and Other, so each card has a device again and the commit can succeed.
  API(RemoveDevice)(session, 2);
  EXPECT_EQ(session.insert({3, 2}, "Pair"), tOutcome(0, 1));
  session.insert({4}, "Other");
  // The file is compared as a whole, so not even a partial write of the pending changes would go
  // unnoticed. The reader opened next still gets the old configuration.
  EXPECT_EQ(readFile(rack.storePath()), before);
  EXPECT_EQ(tSession("Carrier1", 0).devices(), "Carrier1Dev1 1 2");

  EXPECT_EQ(API(Commit)(session), 0);
  // The second round shows that Reset leaves the committed devices in place.
  for (const bool afterReset : {false, true}) {
    EXPECT_EQ(afterReset ? API(Reset)(session) : 0, 0);
    const tSession other("Carrier1", 0);
    EXPECT_EQ(other.devices(), "Carrier1Dev1 1, Pair 2 3, Other 4");
    EXPECT_EQ(other.devicesOnCarrier(), "Carrier1Dev1\nPair\nOther");
  }

  session.insertCards({6});
  session.insert({6}, "Undone");
  // The device is taken out again because a pending one would make ResetConfiguration refuse. The
  // call then clears the committed devices as well, and the joined texts are empty only if both
  // are.
  API(RemoveDevice)(session, 6);
  EXPECT_EQ(API(ResetConfiguration)(session), 0);
  EXPECT_EQ(session.devices() + session.devicesOnCarrier(), "");
}

TEST_F(Configuration, ACommittedDeviceCanBeSwitchedAtOnce) {
  // Looks the function up in the loaded library itself, so the switching goes through the same
  // module as the session does.
  const auto connect = [](const char16_t* from, const char16_t* to) {
    nQVTRAK100::tStatus2 status;
    nOS::findFunction<decltype(nRELVO100::connectSingle)>(tLoadedLibrary::module, "connectSingle")(from, to, 0, status);
    return status.getCode();
  };
  const tSession session("Carrier1");
  session.insertCards({3, 4});
  session.insert({3, 4}, "Bench");
  // Until the commit, Bench exists in this session alone, so switching does not find it.
  EXPECT_EQ(connect(u"/Bench/c50", u"c60"), -200220);
  EXPECT_EQ(API(Commit)(session), 0);
  EXPECT_EQ(connect(u"/Bench/c50", u"c60"), 0);

  // The name now leads to another device, which has no second card.
  API(RemoveDevice)(session, 3);
  session.insert({3}, "Bench");
  API(RemoveSimulatedCard)(session, 4);
  EXPECT_EQ(API(Commit)(session), 0);
  // Channels c51 and c61 were on the second card. Had the library kept the old device under this
  // name, the call would still succeed; c0 and c1 show that the new one works.
  EXPECT_EQ(connect(u"/Bench/c51", u"c61"), -200181);
  EXPECT_EQ(connect(u"/Bench/c0", u"c1"), 0);
}

TEST_F(Configuration, ACommitThatTheStoreRefusesStaysPending) {
  // A card of this model now takes two slots, so one in slot 6, the carrier's last, would reach
  // into a seventh.
  rack.edit(R"("cardProductID": 29812,)", R"("cardProductID": 29812, "slotWidth": 2,)");
  const tSession session("Carrier1");
  session.insertCards({3});
  session.insertCards({6}, k7317);
  session.insert({3}, "Fits");
  session.insert({6}, "Overhangs");
  EXPECT_EQ(API(Commit)(session), -201454);
  // The second attempt gives the same code, which shows that the refused changes are still pending
  // and were neither dropped nor partly stored.
  EXPECT_EQ(API(Commit)(session), -201454);
  EXPECT_EQ(tSession("Carrier1", 0).devices(), "Carrier1Dev1 1 2");

  API(RemoveDevice)(session, 6);
  API(RemoveSimulatedCard)(session, 6);
  // Only the device and the card that did not fit had to go. Fits was not inserted again and is
  // stored by this commit.
  EXPECT_EQ(API(Commit)(session), 0);
  EXPECT_EQ(session.devicesOnCarrier(), "Carrier1Dev1\nFits");
}

TEST_F(Configuration, AnalogBusLines) {
  const tSession session("Carrier1");
  const auto isReservable = [&](u32 holder, u32 line) {
    u32 answer = 9;
    EXPECT_EQ(API(IsAnalogBusLineReservable)(session, holder, line, 1, &answer), 0);
    return answer;
  };
  EXPECT_EQ(API(ReserveAnalogBusLine)(session, 0, 2, 1), -225426);
  EXPECT_EQ(API(UnreserveAnalogBusLine)(session, 7, 2), -225426);
  EXPECT_EQ(API(ReserveAnalogBusLine)(session, 1, 2, 1), 0);
  EXPECT_EQ(API(ReserveAnalogBusLine)(session, 6, 2, 1), -201352);
  EXPECT_THAT((tWords{isReservable(1, 2), isReservable(6, 2), isReservable(6, 3)}), ElementsAre(1, 0, 1));
  EXPECT_EQ(API(UnreserveAnalogBusLine)(session, 1, 2), 0);
  EXPECT_EQ(isReservable(6, 2), 1u);
}

// Most of a session's allocations go into reading and writing the store, so this one has no more than it takes.
constexpr char kSmallStore[] = R"({"version": 1,
  "classes": [
    {"name": "Device", "guid": "C1B74069-2108-3D9C-6DBD-F106BC02CA2E", "supported": true,
     "stateCheckClass": "nRELVO100::tBrannetTopologyValidator"},
    {"name": "Card", "guid": "BD95268D-8AF7-3AC4-9697-9FED9A8DC51F"},
    {"name": "Carrier", "guid": "5E0C7A31-94D2-3B67-8A1F-2C60D37B49E5", "productNumber": 29810, "slotCount": 6,
     "driverClass": "nSimulator::tCarrierDriver", "initializerClass": "nQVBRANNET100::tCarrierDriverInitializer",
     "clientClass": "nQVBRANNET100::tCarrierDriverClient"},
    {"name": "QV-7316", "base": "Card", "cardProductID": 29811, "cardClassCode": 1,
     "cardTopologies": ["7316/1-Wire 4x43 Matrix"]},
    {"name": "7316", "base": "Device", "productNumber": 29968, "deviceProductID": 29968}],
  "objects": [
    {"name": "Carrier1", "class": "Carrier", "simulated": true},
    {"name": "Single", "class": "7316", "parent": "Carrier1", "simulated": true, "topology": "7316/1-Wire 4x43 Matrix"},
    {"name": "Carrier1/Card1", "class": "QV-7316", "parent": "Single", "carrier": "Carrier1", "slot": 1,
     "simulated": true, "topology": "7316/1-Wire 4x43 Matrix"}]})";

// The quotes on both sides make this a search for a whole JSON string, so a longer name that
// merely contains the device's does not count.
bool isStored(const tRack& rack, std::string_view device) {
  std::ifstream file(rack.storePath());
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  return text.find('"' + std::string(device) + '"') != std::string::npos;
}

// The call that fails is made again by another thread, so it must have left the session, the store and the locks fit
// for use.
TEST(ConfigurationSession, SurvivesRunningOutOfMemory) {
  const tRack rack;
  tBrannetSession session = 0;
  const u32 slots[] = {1, 2};
  u32 word = 0;
  // The index of Commit in kCalls, which has to follow if a call is added before it.
  constexpr std::size_t kCommit = 4;
  // The store begins with Single on the card in slot 1. The calls add a card in slot 2, replace
  // Single with Double across both slots, and commit.
  const std::function<i32()> kCalls[] = {
      [&] { return API(Open)("Carrier1", "", 1, &session, &word); },
      [&] { return API(InsertSimulatedCard)(session, 2, k7316); },
      [&] { return API(RemoveDevice)(session, 1); },
      [&] { return API(InsertDevice)(session, slots, 2, "Double", &word); },
      [&] { return API(Commit)(session); },
      [&] { return API(Reset)(session); },
  };
  for (tAllocationSweep sweep(kSamplingWhenReloading); sweep.next();) {
    // Each round needs the same start: the file is written back first, then the store that is open
    // in this process is closed, so that the round works on the fresh file.
    rack.write("store.json", kSmallStore);
    nQVSTOVAI100::closeStore();
    const tLoadedLibrary library;  // anew, so that what it builds on first use is swept too

    std::size_t call = 0;
    // The index lives outside the lambda and moves on only after a call returns 0, so a second run
    // of it begins with the call that failed and not with Open.
    const auto proceed = [&] {
      for (; call < std::size(kCalls); ++call) {
        if (const i32 code = kCalls[call]()) return code;
      }
      return 0;
    };
    const i32 code = sweep.run(proceed);
    // Running out of memory is an acceptable result only if the sweep did make an allocation fail;
    // otherwise the calls must all succeed.
    EXPECT_THAT(code, testing::AnyOf(0, sweep.hasFailed() ? kStatusOutOfMemory : 0)) << "call " << call;
    // A commit that failed stored nothing, and one that reported success stored its device.
    EXPECT_EQ(isStored(rack, "Double"), call > kCommit) << "call " << call;
    // Another thread would be shut out by a lock that the failed call had left with the first one.
    // If no call failed, the index is already at the end and there is nothing left to do.
    std::thread([&] { EXPECT_EQ(proceed(), 0) << "call " << call; }).join();
    // The session has to be closed before the next one opens, as a carrier accepts one writer at a
    // time.
    ASSERT_EQ(API(Close)(session), 0);

    const tSession other("Carrier1");
    EXPECT_EQ(other.devices(), "Double 1 2");
    EXPECT_EQ(other.devicesOnCarrier(), "Double");
  }
}

}  // namespace
