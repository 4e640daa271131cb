/*
 * Checks the byte streams of card, carrier and device records, then the rules by which cards form
 * a device and devices form a list. Stream tests spell the expected bytes as hex, which blockOf
 * turns into a block and expectStream compares, reads back and cuts short. The rule tests build
 * cards in memory and compare the code and place that the status reports. A status holds on to a
 * failure, so a test clears it or takes a fresh one before it checks the next.
 */
#include "qvbrannet/carrierFixture.h"
#include "qvbrannet/utility/tCarrierInfo.h"
#include "qvbrannet/utility/tDeviceInfoManager.h"
#include "support/allocations.h"

namespace nQVBRANNET100 {
namespace {

using testing::ElementsAre;
using tBlock = nQVBROD100::tGrowableControlParameterBlock;

constexpr tYZGUID kGUID{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
// The first three fields are written low byte first, so 0x01020304 becomes 04030201 and 0x0506
// becomes 0605; the last eight bytes keep their order.
const std::string kGUIDStream = "04030201 0605 0807 090a0b0c0d0e0f10";

tBlock blockOf(const std::string& hex) {
  tStatus2 status;
  tBlock block;
  writeHex(block, hex, status);
  return block;
}

// Also that the stream reads back as an equal record, through a clone, and that no shorter one is accepted.
template <typename tRecord>
void expectStream(const tRecord& record, const std::string& hex) {
  tStatus2 status;
  tBlock written;
  // Writing the clone instead of the record makes a value lost in cloning show up as wrong bytes.
  nQVVANT100::adoptAs<tRecord>(record.clone(status), status)->writeExternal(written, status);
  EXPECT_EQ(toHex(written.getBuffer()), toHex(blockOf(hex).getBuffer()));

  tRecord read;
  read.readExternal(written, status);
  EXPECT_OK(status);
  EXPECT_TRUE(read == record);

  // Tries each length from 0 to one byte short of the full stream, so a record may not treat its
  // last fields as optional.
  for (std::size_t size = 0; size < written.getBufferSize(); ++size) {
    tStatus2 cutShort;
    tBlock start;
    start.writeBytes(written.getBuffer().first(size), cutShort);
    read.readExternal(start, cutShort);
    EXPECT_THAT(cutShort, HasCode(kStatusBlockExhausted)) << size;
  }
}

struct Records : testing::Test {
  tCarrierRack rack;
  tStatus2 status;
};

TEST_F(Records, Streams) {
  expectStream(tCardInfo(), "ffffffff 00000000 ffffffff ffffffff 00000000 00000000 00000000 ffffffff");

  tCarrierInfo carrier;
  expectStream(carrier, "00000000 ffff ffffffff 00000000 00000000 ffff ffff 00000000");
  // Without a GUID the stream opens with the word 0 and goes straight on to the fields; with one,
  // it opens with 1 and the object follows.
  carrier.guid = kGUID;
  EXPECT_NE(carrier, tCarrierInfo());
  // Distinct values expose swapped fields and wrong widths: value10003 takes two bytes, 0100,
  // while productId takes four, 02000000.
  std::tie(carrier.value10003, carrier.productId, carrier.leftFlag, carrier.rightFlag, carrier.value10007,
           carrier.value10008, carrier.simulated) = std::tuple(1, 2, 3, 4, 5, 6, 7);
  expectStream(carrier, "01000000 14000000 6e51564252414e4e45543130303a3a7447554944" + kGUIDStream +
                            "0100 02000000 03000000 04000000 0500 0600 07000000");

  tGUIDVector list;
  list.assign(2, kGUID);
  expectStream(list, "02000000" + kGUIDStream + kGUIDStream);
  tGUIDMap map;
  map[7] = kGUID;
  expectStream(map, "01000000 07000000" + kGUIDStream);

  tDeviceInfoMap devices;
  u32 result = kBrannetNone;
  (devices[5] = tDeviceInfo(kGUID)).setCards(cardsOf({{5, kWide}}), false, false, result, status);
  // In the stream, d4760000 is the card's product, 30420, and 0b770000 is 30475, the device model
  // that belongs to it.
  expectStream(devices,
               "01000000 05000000 "
               "01000000 05000000 05000000 00000000 d4760000 05000000 01000000 01000000 01000000 03000000 "
               "0b770000" +
                   kGUIDStream + "0c000000 4272616e6e65742037333638");  // Brannet 7368
}

TEST_F(Records, OddStreams) {
  tGUIDMap map;
  // Key 7 comes twice, and the first entry wins.
  tBlock keyTwice = blockOf("02000000 07000000" + kGUIDStream + "07000000" + std::string(32, '0'));
  map.readExternal(keyTwice, status);
  EXPECT_TRUE(map.size() == 1 && map.at(7) == tGUID(kGUID));

  tBlock hugeCount = blockOf("ffffffff 07000000" + kGUIDStream);
  // Started after the block is built, so that it watches just the read. The count claims
  // 4294967295 entries where one follows; memory must not be set aside on its word, and the failed
  // read must leave the map empty.
  const tAllocationWatch watch;
  map.readExternal(hugeCount, status);
  EXPECT_LT(watch.largest, 1000u);
  EXPECT_THAT(status, HasCode(kStatusBlockExhausted));
  EXPECT_TRUE(map.empty());

  // Drops the exhausted code, so that the one checked below comes from the class check.
  status.clear();
  tBlock wrongClass;
  wrongClass.writeU32(1, status);
  wrongClass.writeObject(nQVVANT100::tGUID(kGUID), status);
  tCarrierInfo().readExternal(wrongClass, status);
  EXPECT_THAT(status, HasCode(-89000));
}

TEST_F(Records, AssignmentChecksTheClass) {
  tCardInfo card;
  card.assign(cardsOf({{3, k7317}}).at(3), status);
  // A refused assignment leaves the card as it was.
  card.assign(tCarrierInfo(), status);
  EXPECT_THAT(status, HasCode(-89000));
  EXPECT_EQ(card.productId, k7317);
}

TEST_F(Records, CardsMapToDeviceModels) {
  // Card and model numbers overlap: 29968 is the model of card 29811, but as a card it belongs to
  // model 29929.
  const std::map<u32, std::vector<u32>> kCardsOfModel{
      {29968, {29811, 29963}}, {29969, {29812, 29965}},   {29970, {29813, 29966}}, {29971, {29814, 29967}},
      {30075, {30073, 30074}}, {30078, {30076, 30077}},   {30081, {30079, 30080}}, {30084, {30082, 30083}},
      {30087, {30085, 30086}}, {30090, {30088, 30089}},   {30475, {0, 30420}},     {29896, {29896}},
      {29931, {29931}},        {29929, {1, 29929, 29968}}};
  for (const auto& [model, cards] : kCardsOfModel) {
    for (const u32 card : cards) EXPECT_EQ(getDeviceProductIdForCard(card, status), model) << card;
  }
}

TEST_F(Records, WhichCardsMakeADevice) {
  enum tTwist { kPlain, kUnsupported, kMixedAllowed, kSecondSimulated, kFirstNotCombinable };
  // A result of 1 means a single card model, and k7316 with k7316B counts as one. Two different
  // models give 1000 whether they are refused or, with mixing allowed, accepted.
  const struct {
    std::map<u32, u32> cards;
    tTwist twist;
    i32 code;
    u32 line, result;
  } kCases[] = {
      {{}, kPlain, -225400, 133, 2060},
      {{{1, k7316}, {4, k7316B}}, kPlain, 0, 0, 1},
      {{{1, 29929}}, kUnsupported, 0, 0, 1},
      {{{1, k7316}, {2, k7316}}, kUnsupported, -225400, 172, 2030},
      {{{1, k7316}, {2, k7316}}, kSecondSimulated, -225400, 178, 3000},
      {{{1, k7316}, {2, k7316}}, kFirstNotCombinable, -225400, 166, 2020},
      {{{1, k7316}, {2, k7317}}, kPlain, -201354, 187, 1000},
      {{{1, k7316}, {2, k7317}}, kMixedAllowed, 0, 0, 1000},
      {{{1, k7316}, {2, k7317}}, kFirstNotCombinable, -225400, 166, 1000},  // the first failure, the last result
  };
  for (const auto& test : kCases) {
    // The row's index comes from its address, so the loop must take rows by reference.
    SCOPED_TRACE(&test - kCases);
    tCardInfoMap cards = cardsOf(test.cards);
    if (test.twist == kSecondSimulated) cards.at(2).simulated = 1;
    if (test.twist == kFirstNotCombinable) cards.at(1).combinable = 0;
    tDeviceInfo device;
    u32 result = kBrannetNone;
    status.clear();
    device.setCards(cards, test.twist == kUnsupported, test.twist == kMixedAllowed, result, status);
    EXPECT_THAT(status, FailedAt(test.code, "", test.line));
    EXPECT_EQ(result, test.result);

    status.clear();
    EXPECT_EQ(device.hasSingleCardModel(status), test.result == 1);
    // After a refused setCards the device has no model to report, so this query fails too.
    EXPECT_EQ(status.getLine(), test.code == 0 ? 0u : 379u);
    status.clear();
    if (test.code != 0) continue;
    // A device takes its cards once; a second call is refused even with the same cards and mixing
    // allowed.
    device.setCards(cards, false, true, result, status);
    EXPECT_THAT(status, FailedAt(-225400, "tDeviceInfo", 140));
  }
}

TEST_F(Records, NoTwoListedDevicesShareASlot) {
  tDeviceInfoManager list;
  list.addDeviceInfo(deviceOf({{5, k7316}, {2, k7316}}), status);
  list.addDeviceInfo(deviceOf({{4, k7317}}), status);
  tCardInfoMap cards;
  list.getAllCardInfos(cards, status);
  EXPECT_THAT(cards.getKeys(), ElementsAre(2, 4, 5));

  tStatus2 overlap;
  // Slot 3 is free but slot 5 is taken, so the whole device is refused and slot 3 is not listed
  // either.
  list.addDeviceInfo(deviceOf({{3, k7316}, {5, k7316}}), overlap);
  EXPECT_THAT(overlap, FailedAt(-225422, "tDeviceInfoManager", 95));
  tStatus2 notAnIndex;
  // A device is listed under its lowest slot: the one with cards 2 and 5 is found at 2, not at 5.
  list.removeDeviceInfo(5, notAnIndex);
  EXPECT_THAT(notAnIndex, FailedAt(-225402, "tDeviceInfoManager", 121));

  EXPECT_THAT(list.removeDeviceInfo(2, status).getKeys(), ElementsAre(2, 5));
  EXPECT_THAT(list.getDeviceInfoMap().getKeys(), ElementsAre(4));
  EXPECT_OK(status);
}

}  // namespace
}  // namespace nQVBRANNET100
