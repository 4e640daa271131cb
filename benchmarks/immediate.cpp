#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/targets.h"
#include "platform/driver/tDriverBroker.h"
#include "platform/objects/tClass.h"
#include "relvo/connectionState/iCommand.h"
#include "relvo/connectionState/tSwitchState.h"
#include "relvo/immediateAPI/immediateAPI.h"
#include "relvo/pathManager/tPathManager.h"
#include "relvo/switchDriver/iImmediateModeClient.h"
#include "support/tRack.h"

namespace nRELVO100 {
namespace {

using namespace nQVBROD120;
using namespace nQVVANT100;

struct tNoAnalogBus : iAnalogBusReservation {
  u32 needsReservationLock(tStatus2&) override { return 0; }
  void acquireReservationLock(tStatus2&) override {}
  void releaseReservationLock(tStatus2&) override {}
  void reserveAnalogBusLine(u32, u32, tStatus2&) override {}
  void releaseAnalogBusLine(u32, tStatus2&) override {}
  u32 checkAnalogBusLine(u32, u32, tStatus2&) override { return kLineUsable; }
  void releaseAllAnalogBusLines(tStatus2&) override {}
};

// Connects two channels of Matrix1 and disconnects them again, in either way.
class tPairs {
 public:
  tPairs(const tName& from, const tName& to) : from(from), to(to), terminal(tName(u"/Matrix1/") + from) {
    static const tRack rack;
    const auto client =
        adoptAs<iDriverClient>(tDriverBroker::createDriverClient(rack.guidOf(u"Matrix1"), "", status), status);
    require(status);
    objectCast<iImmediateModeClient>(client->queryInterface(iImmediateModeClient::staticGetClass(), status))
        ->getSwitchState(state, status);
    require(status);
  }

  void throughTheAPI() {
    connectSingle(terminal, to, 0, status);
    disconnectSingle(terminal, to, 0, status);
    require(status);
  }

  void directly() {
    for (const tAction::tType type : {tAction::kConnectPath, tAction::kDisconnectPath}) {
      tTerminalActions request;
      request.emplace_back(type, from, to);
      tRelayActions relayActions;
      tCommandWords words;
      tPathManager::getRelayActions(request, relayActions, state, bus, status);
      encoder->getImmediateCommands(relayActions, words, state, /*counted=*/0, status);
      require(status);
      require(!words.empty(), "a relay moves");
    }
  }

 private:
  const tName from;
  const tName to;
  const tName terminal;

  tStatus2 status;
  tSwitchState state{"nRELVO100::tRegisterBasedRelayState", status};
  std::unique_ptr<iCommand> encoder = createByName<iCommand>("nRELVO100::nCA2CommandSeeds::t6407Command", status);
  tNoAnalogBus bus;
};

tTimeTarget::tWork repeating(void (tPairs::*pair)(), const tName& from, const tName& to) {
  return [=](benchmark::State& state) {
    tPairs pairs(from, to);
    for (auto _ : state) (pairs.*pair)();
  };
}

// The system calls of one API call, as the kernel sees them: a child of fork makes the pairs while this process traces
// it, and every call that the child makes into the kernel stops it twice, on the way in and on the way out, whatever
// the call is and whichever function of the C library made it. So nothing is missed that a list of functions to
// count would leave out, and no tool is needed. The child marks the ends of two stretches with SIGSTOP: one of no
// work, which counts what the marks themselves take, and one of the pairs, after pairs enough to have opened what
// a first call opens.
tTimeTarget::tCount systemCallsOf(const tName& from, const tName& to) {
  return {"system calls an API call", 1, [=] {
            constexpr int kPairs = 2000;
            { tPairs made(from, to); }  // the rack, before a child could make it
            const pid_t child = fork();
            require(child >= 0, "a child is made");
            if (child == 0) {
              tPairs pairs(from, to);
              for (int i = 0; i < 100; ++i) pairs.throughTheAPI();
              ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
              raise(SIGSTOP);
              raise(SIGSTOP);
              for (int i = 0; i < kPairs; ++i) pairs.throughTheAPI();
              raise(SIGSTOP);
              _exit(0);
            }
            long stretches[2] = {};
            int marks = 0;
            int outcome = 0;
            bool isTraced = true;
            while (marks < 3 && waitpid(child, &outcome, 0) == child && WIFSTOPPED(outcome)) {
              const int signal = WSTOPSIG(outcome);
              if (signal == SIGSTOP && marks++ == 0) {
                isTraced = ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
              } else if (signal == (SIGTRAP | 0x80)) {
                ++stretches[marks - 1];
              }
              if (marks == 3 || !isTraced || ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) break;
            }
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            require(isTraced && marks == 3, "the child is traced to its last mark");
            return double(stretches[1] - stretches[0]) / 2 / (2 * kPairs);
          }};
}

tHeapTarget::tBytes heapAfter(int count) {
  return [count] {
    tPairs pairs(u"c0", u"c5");
    for (int i = 0; i < count; ++i) pairs.throughTheAPI();
    return heapInUse();
  };
}

const tTimeTarget kCrosspoint{"connectSingle and disconnectSingle of a row and a column against the direct requests",
                              2.5, repeating(&tPairs::throughTheAPI, u"r0", u"c5"),
                              repeating(&tPairs::directly, u"r0", u"c5"), systemCallsOf(u"r0", u"c5")};

const tTimeTarget kRoute{"connectSingle and disconnectSingle of two columns against the direct requests", 2.5,
                         repeating(&tPairs::throughTheAPI, u"c0", u"c5"), repeating(&tPairs::directly, u"c0", u"c5"),
                         systemCallsOf(u"c0", u"c5")};

const tHeapTarget kHeap{"the heap after 100,000 such pairs against 1,000", heapAfter(1'000), heapAfter(100'000)};

}  // namespace
}  // namespace nRELVO100
