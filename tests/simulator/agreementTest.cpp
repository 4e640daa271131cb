// Whatever is asked of a switch, and whether or not it agrees, its closed relays are those of the routes that stand.

#include <algorithm>
#include <random>

#include "tDevice.h"

namespace {

constexpr int kSteps = 200;

// The relays of a hop, by the way in which the rack names them. The channels may come in either order.
using tRelaysOfHop = tTexts (*)(const std::string&, const std::string&);

tTexts muxRelays(const std::string& a, const std::string& b) {
  const std::string number = std::min(a, b).substr(2);
  return std::stoi(number) < 8 ? tTexts{"k" + number} : tTexts{"k" + number, "k16"};
}

tTexts matrixRelays(const std::string& a, const std::string& b) { return {"k" + std::max(a, b) + std::min(a, b)}; }

tTexts moduleRelays(const std::string& a, const std::string&) { return {std::string("k") + a.back()}; }

tTexts cardRelays(const std::string& a, const std::string& b) {
  if (!a.starts_with("card")) return cardRelays(b, a);
  return {"k" + a.substr(4) + (b.starts_with("bus") ? "bus" : b)};
}

struct tPlan {
  tName device;
  tRelaysOfHop relaysOfHop;
  std::string firstEnds, secondEnds;  // few, so that requests get in each other's way
  std::function<void(const tDevice&, tStatus2&)> afterReset = [](const tDevice&, tStatus2&) {};
};

class Agreement : public tRackTest {
 protected:
  void drive(const tPlan& plan) {
    const tDevice device(plan.device);
    plan.afterReset(device, status);
    tDevice::tView before = device.view();
    int refused = 0;
    for (int step = 0; step < kSteps && !HasFailure(); ++step) {
      const auto [request, pairsAfterwards] = pickRequest(plan);
      SCOPED_TRACE(std::to_string(step) + ": " + request);
      device.words();

      const tStatus2 outcome = carryOut(request, device, plan);
      const tDevice::tView after = device.view();
      if (outcome.isFatal()) {
        ++refused;
        EXPECT_EQ(after, before);
        EXPECT_THAT(device.words(), testing::IsEmpty());
      } else {
        pairs = pairsAfterwards;
      }
      check(after, plan);
      before = after;
    }
    EXPECT_GT(refused, kSteps / 10);
    EXPECT_LT(refused, kSteps * 3 / 4);
  }

 private:
  static std::string pairOf(const std::string& a, const std::string& b) {
    return std::min(a, b) + "-" + std::max(a, b);
  }

  std::size_t below(std::size_t limit) { return random() % limit; }

  template <typename tItems>
  std::string pick(const tItems& items) {
    return *std::next(items.begin(), below(items.size()));
  }

  // With the pairs that stand if it is carried out.
  std::pair<std::string, tTextSet> pickRequest(const tPlan& plan) {
    if (below(15) == 0) return {below(2) ? "reset" : "all", {}};
    std::string request, last;
    tTextSet standing = pairs;
    for (std::size_t count = 1 + below(4); count > 0; --count) {
      const std::string first = pick(split(plan.firstEnds));
      const std::string second = below(25) ? pick(split(plan.secondEnds)) : "nowhere";
      const std::size_t choice = below(10);
      if (choice < 5 && !standing.empty()) {
        last = pick(standing);
      } else if (choice < 8 || last.empty()) {
        last = pairOf(first, second);
      }

      const bool disconnects = standing.erase(last) != 0;
      if (!disconnects) standing.insert(last);
      const tTexts ends = split(last, '-');
      const std::size_t from = below(2);
      request += (request.empty() ? "" : " ") + std::string(disconnects, '~') + ends[from] + "-" + ends[1 - from];
    }
    return {request, standing};
  }

  tStatus2 carryOut(const std::string& request, const tDevice& device, const tPlan& plan) {
    if (request == "all") {
      device->disconnectAll(status);
    } else if (request == "reset") {
      device.owner->deviceReset(status);
      plan.afterReset(device, status);
    } else {
      return device.route(request);
    }
    EXPECT_OK(status);
    return status;
  }

  void check(const tDevice::tView& view, const tPlan& plan) const {
    tTextSet joined, needed;
    for (const std::string& text : view.routes) {
      const tTexts route = split(text, '-');
      joined.insert(pairOf(route.front(), route.back()));
      for (std::size_t i = 1; i < route.size(); ++i) {
        for (const std::string& relay : plan.relaysOfHop(route[i - 1], route[i])) needed.insert(relay);
      }
    }
    EXPECT_EQ(joined, pairs);
    EXPECT_EQ(view.closedRelays, needed);
  }

  std::mt19937 random{20};
  tTextSet pairs;  // the ends of the routes that must stand
};

TEST_F(Agreement, LatchingMux) { drive({u"Mux1", muxRelays, "ch0 ch1 ch8 ch9", "com0"}); }

// Without the MUX rule several routes hold k16 at once.
TEST_F(Agreement, CountedRelaysUnderADriveLimit) {
  std::string relays =
      "[Misc]\nisNonLatchingSwitch = 1\nrelayClosedCounting = 1\nrelayDriveLimit = 3\n[SwitchNames]\nk16 = 16\n";
  std::string channels = "[ChannelList]\nNames = com0", hops = "\n[ConnectionList]\n";
  for (int i = 0; i < 16; ++i) {
    const std::string number = std::to_string(i);
    relays += "k" + number + " = " + number + "\n";
    channels += ",ch" + number;
    hops += "ch" + number + "->com0 = k" + number + (i < 8 ? "\n" : ",k16\n");
  }
  rack.write("TopFiles/6421/6421.shw", relays);
  rack.write("TopFiles/6421/1W16x1Mux.top", channels + hops);
  drive({u"Mux1", muxRelays, "ch0 ch1 ch2 ch8 ch9 ch10 ch11", "com0"});
}

TEST_F(Agreement, MatrixWithSourcesAndADriveLimit) {
  drive({u"Matrix1", matrixRelays, "r0 r1 c0 c1", "c1 c2 c3 c8", [](const tDevice& device, tStatus2& status) {
           device->setPowerBudgetOverride(5, status);
           device->setUsageToSource(u"r0", status);
           device->setUsageToSource(u"c8", status);
         }});
}

TEST_F(Agreement, Module) { drive({u"Chassis1Mod1", moduleRelays, "com0 com1", "no0 no1"}); }

TEST_F(Agreement, TwoCards) {
  drive({u"Carrier1Dev1", cardRelays, "c0 c1 c43 bus0", "c2 c44 c45 bus1", [](const tDevice& device, tStatus2& status) {
           device->setUsageToReservedForRouting(u"bus2", status);
           device->setUsageToReservedForRouting(u"bus3", status);
         }});
}

TEST_F(Agreement, LatchingCard) {
  addCard("7339", "2-Wire 4x71", '3');
  drive({u"Carrier1Dev3", cardRelays, "c0 c1 bus0", "c2 c3 c70"});
}

}  // namespace
