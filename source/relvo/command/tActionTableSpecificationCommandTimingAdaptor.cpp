/*
 * Turns a stream of word times into seconds for the rows of a table. The constructor zeroes the
 * result and finds the first row that has words. Each later call adds one time and, at the row's
 * last word, stores the sum and moves on.
 */
#include "relvo/command/tActionTableSpecificationCommandTimingAdaptor.h"

#include "common/status.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kUnit{R"(.\source\relvo\command\tActionTableSpecificationCommandTimingAdaptor)"};
constexpr tFailure kUnannouncedWord{kStatusMoreWordsThanRows, kUnit, 68};

}  // namespace

tActionTableSpecificationCommandTimingAdaptor::tActionTableSpecificationCommandTimingAdaptor(
    const tActionTableSpecification& table, std::vector<f64>& secondsPerRow, tTimeBase timeBase, tStatus2& status)
    : table(table), secondsPerRow(secondsPerRow), timeBase(timeBase) {
  guarded(status, [&] {
    secondsPerRow.clear();
    secondsPerRow.resize(table.getNumberOfRows());
    startRow(0, status);
  });
}

void tActionTableSpecificationCommandTimingAdaptor::addCommandTime(u32 time, tStatus2& status) {
  if (wordsExpected == 0) return kUnannouncedWord.record(status);
  rowTime += time;
  if (--wordsExpected > 0) return;
  secondsPerRow[row] = static_cast<f64>(rowTime) / static_cast<f64>(timeBase);
  rowTime = 0;
  startRow(row + 1, status);
}

void tActionTableSpecificationCommandTimingAdaptor::startRow(u64 first, tStatus2& status) {
  // With word counts 2, 0 and 1, the second time completes row 0 and the walk goes to row 2; row 1
  // keeps 0 seconds. Past the last row wordsExpected is 0, so a further word is a failure.
  for (row = first; row < table.getNumberOfRows(); ++row) {
    wordsExpected = table.getHwCommandCountForRow(row, status);
    if (wordsExpected > 0) return;
  }
}

}  // namespace nRELVO100
