/*
 * Runs every registered target and turns the results into printed lines and an exit status.
 * Targets enter a shared list as they are constructed, before main walks it. Each measures itself,
 * the timed ones through repeated short Google Benchmark runs of which the fastest counts, and
 * failures travel as exceptions up to the judging of that one target.
 */
#include "frame/targets.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr double kSecondsPerTurn = 0.05;
constexpr int kTurns = 5;

// Noise only ever adds time, so a ratio over its limit gets more turns before it counts as a miss.
constexpr int kTurnsBeforeMiss = 20;

// Built on first use, since targets in other source files register during static initialization,
// in no fixed order between files.
std::vector<const tTarget*>& targets() {
  static std::vector<const tTarget*> all;
  return all;
}

// Text beyond 127 characters is cut off, so use this for figures and append longer strings
// separately.
template <typename... tValues>
std::string printed(const char* format, tValues... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

struct tSilentReporter : benchmark::BenchmarkReporter {
  // Returning false here would keep the benchmarks from running.
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override { last = runs.at(0); }

  Run last;
};

// The CPU time of one iteration, in milliseconds.
double timeOneTurn(const tTimeTarget::tWork& work) {
  // An exception is kept as the run's error and thrown again by the require below, once the
  // library has finished with the run.
  const auto reportingErrors = [&](benchmark::State& state) {
    try {
      work(state);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
    }
  };
  // Without this, the benchmarks of earlier turns would run again with each new one.
  benchmark::ClearRegisteredBenchmarks();
  benchmark::RegisterBenchmark("turn", reportingErrors)->MinTime(kSecondsPerTurn)->Unit(benchmark::kMillisecond);

  tSilentReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter, "turn");
  require(!reporter.last.error_occurred, reporter.last.error_message.c_str());
  return reporter.last.GetAdjustedCPUTime();
}

// An exception counts as a miss of this target alone, and the remaining ones are still measured.
bool judge(const tTarget& target) {
  try {
    const tTarget::tFigure figure = target.measure();
    const bool met = figure.holds && figure.measured <= figure.limit;
    std::printf("%-5s %s: %s\n", met ? "ok" : "MISS", target.name.c_str(), figure.text.c_str());
    return met;
  } catch (const std::exception& error) {
    std::printf("ERROR %s: %s\n", target.name.c_str(), error.what());
    return false;
  }
}

// The C library keeps a small heap between iterations but gives a large one back to the system. The page faults that
// follow would be charged to the larger work alone.
void keepFreedMemory() {
  // With no separate mappings, large blocks come from the ordinary heap too, where the trim
  // threshold below applies.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

}  // namespace

// The list keeps this address and nothing removes it, so a target must stay in place until main
// has finished.
tTarget::tTarget(std::string name) : name(std::move(name)) { targets().push_back(this); }

tTimeTarget::tTimeTarget(std::string name, double limit, tWork work, tWork reference, tCount alsoCounted)
    : tTarget(std::move(name)),
      limit(limit),
      work(std::move(work)),
      reference(std::move(reference)),
      alsoCounted(std::move(alsoCounted)) {}

tTarget::tFigure tTimeTarget::measure() const {
  double time = std::numeric_limits<double>::infinity();
  double referenceTime = time;
  // The first five turns run without a look at the ratio, which starts as infinity over infinity.
  // With a limit of 2.5, a ratio of 2.6 after them brings further turns until it is within 2.5 or
  // 20 have run.
  for (int turn = 0; turn < kTurns || (turn < kTurnsBeforeMiss && time / referenceTime > limit); ++turn) {
    time = std::min(time, timeOneTurn(work));
    referenceTime = std::min(referenceTime, timeOneTurn(reference));
  }
  const double ratio = time / referenceTime;
  tFigure figure{ratio, limit,
                 printed("%.2f times, limit %g (%.4g ms against %.4g ms)", ratio, limit, time, referenceTime)};
  // An empty function means no count was asked for. The count is taken once, without further
  // turns, and can fail the target even where the ratio is met.
  if (alsoCounted.count) {
    const double count = alsoCounted.count();
    figure.holds = count <= alsoCounted.limit;
    figure.text += printed("; %.3f ", count) + alsoCounted.unit + printed(", limit %g", alsoCounted.limit);
  }
  return figure;
}

tDurationTarget::tDurationTarget(std::string name, double limit, tTimeTarget::tWork work)
    : tTarget(std::move(name)), limit(limit), work(std::move(work)) {}

tTarget::tFigure tDurationTarget::measure() const {
  double time = std::numeric_limits<double>::infinity();
  for (int turn = 0; turn < kTurns || (turn < kTurnsBeforeMiss && time > limit); ++turn) {
    time = std::min(time, timeOneTurn(work));
  }
  return {time, limit, printed("%.4g ms, limit %g ms", time, limit)};
}

tHeapTarget::tHeapTarget(std::string name, std::ptrdiff_t limit, tBytes bytes)
    : tHeapTarget(std::move(name), tBytes([limit] { return limit; }), std::move(bytes)) {}

tHeapTarget::tHeapTarget(std::string name, tBytes limit, tBytes bytes)
    : tTarget(std::move(name)), limit(std::move(limit)), bytes(std::move(bytes)) {}

tTarget::tFigure tHeapTarget::measure() const {
  // The limit comes first because it may be a measurement itself. The other way round, it would
  // include whatever the larger work left on the heap and hide that growth.
  const std::ptrdiff_t allowed = limit();
  const std::ptrdiff_t used = bytes();
  return {static_cast<double>(used), static_cast<double>(allowed), printed("%td bytes, limit %td", used, allowed)};
}

void require(bool condition, const char* expectation) {
  if (!condition) throw std::runtime_error(expectation);
}

void require(const nQVTRAK100::tStatus2& status) {
  if (status.isFatal()) throw std::runtime_error(status.toText());
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  keepFreedMemory();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Counting visits every target, where all_of would stop at the first miss and leave the rest
  // unprinted.
  const bool allMet = std::ranges::count_if(targets(), [](const tTarget* target) { return !judge(*target); }) == 0;
  benchmark::Shutdown();
  return allMet ? EXIT_SUCCESS : EXIT_FAILURE;
}
