/*
 * Checks the byte streams of action vectors and connection lists in both directions. bytesOf
 * builds an expected stream by hand from numbers and strings, and expectStream holds it against
 * what the records write, what they read back and how they fail on a stream cut short. The
 * remaining tests give a reader counts that the data does not back, and make calls with a status
 * that has already failed.
 */
#include "relvo/connectionState/actions.h"

#include <variant>

#include "platform/blocks/controlParameterBlocks.h"
#include "support/status.h"

namespace nRELVO100 {
namespace {

using nQVBROD100::tGrowableControlParameterBlock;
using tBytes = std::vector<u8>;

tBytes bytesOf(std::initializer_list<std::variant<int, std::u16string>> items) {
  tStatus2 status;
  tGrowableControlParameterBlock block;
  for (const auto& item : items) {
    if (const int* const number = std::get_if<int>(&item)) {
      // The cast turns -1 into the count 0xFFFFFFFF.
      block.writeU32(static_cast<u32>(*number), status);
    } else {
      block.writeWideString(std::get<std::u16string>(item), status);
    }
  }
  // Copies the bytes out, since the block ends with this function.
  return {block.getBuffer().begin(), block.getBuffer().end()};
}

// Gives the lists the operations of the action vectors.
struct tLists : tConnectionLists {
  using tConnectionLists::tConnectionLists;
  void write(iObjectWriter& writer, tStatus2& status) const { writeConnectionLists(writer, *this, status); }
  void read(iObjectReader& reader, tStatus2& status) { readConnectionLists(reader, *this, status); }
};

// The records give these bytes, the bytes give these records, and fewer bytes give an error.
template <typename tRecords>
void expectStream(const tRecords& records, const tBytes& bytes) {
  tStatus2 status;
  tGrowableControlParameterBlock written;
  records.write(written, status);
  EXPECT_THAT(written.getBuffer(), testing::ElementsAreArray(bytes));

  // Starts with three records, so a read that appended to them instead of replacing them would not
  // compare equal.
  tRecords read(3);
  read.read(written, status);
  EXPECT_OK(status);
  EXPECT_TRUE(read == records);

  // Tries each length from 0 to one byte short, so the stream ends between two fields as well as
  // inside one.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    tStatus2 cut;
    tGrowableControlParameterBlock block;
    block.writeBytes({bytes.data(), size}, cut);
    read.read(block, cut);
    EXPECT_THAT(cut, HasCode(kStatusBlockExhausted)) << size;
  }
}

TEST(Actions, TravelInTheirFixedForms) {
  expectStream(tTerminalActions{}, bytesOf({0}));
  // After the count, a record is three numbers, two names and a counted route. The path fills the
  // names and has a route of 0, while the route leaves both names empty and counts 3. 111 and 0
  // appear where the action was given no values of its own.
  expectStream(tTerminalActions{{tAction::kConnectPath, u"a", u"b"},
                                {tAction::kConnectRoute, {u"a", u"r", u"b"}},
                                tTerminalAction(tAction(tAction::kSendTrigger, kTriggerLineTask))},
               bytesOf({3, 8, 111, 0, u"a", u"b", 0, 10, 111, 0, u"", u"", 3, u"a", u"r", u"b", 4, 1, 0, u"", u"", 0}));
  // A relay record has one name and no route. The delay shows the order of its numbers: 3 for the
  // kind, then 112 and 50 as passed.
  expectStream(tRelayActions{{tAction::kCloseRelay, u"k0"}, tRelayAction(tAction(tAction::kDelay, 112, 50))},
               bytesOf({2, 7, 111, 0, u"k0", 3, 112, 50, u""}));

  tRelayStateActions states{tRelayStateAction(u"k0"), tRelayStateAction(u"k1")};
  states[1].relayPosition = nQVTQXA100::kRelayPositionClosed;
  states[1].relayCount = 12;
  expectStream(states, bytesOf({2, u"k0", 10437, 0, u"k1", 10438, 12}));
  expectStream(tLists{{}, {4, 5, 6}}, bytesOf({2, 0, 3, 4, 5, 6}));
}

TEST(Actions, ACountIsOnlyAClaim) {
  tStatus2 status;
  tGrowableControlParameterBlock block;
  // Claims 0xFFFFFFFF lists, the first with 0xFFFFFFFF items, and supplies a single item. The
  // reader must run into the end of the data and report that, rather than fail on making room for
  // the claim.
  block.writeBytes(bytesOf({-1, -1, 7}), status);
  tConnectionLists lists;
  readConnectionLists(block, lists, status);
  EXPECT_THAT(status, HasCode(kStatusBlockExhausted));
}

TEST(Actions, AfterAFailureNothingTravels) {
  tStatus2 failed = statusWith(-1);
  tGrowableControlParameterBlock block;
  tTerminalActions terminals(1);
  tRelayStateActions states(1);
  terminals.write(block, failed);
  EXPECT_EQ(block.getBufferSize(), 0u);

  terminals.read(block, failed);
  states.read(block, failed);
  // The two readers differ on a failed status: the terminal actions keep their one record, while
  // the relay states are emptied.
  EXPECT_EQ(terminals.size(), 1u);
  EXPECT_EQ(states.size(), 0u);
}

}  // namespace
}  // namespace nRELVO100
