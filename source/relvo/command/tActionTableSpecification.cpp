/*
 * Keeps, for each row of a scan list, the number of its relay actions and the number of command
 * words they became. The row count and the action counts have to be set before an adaptor is made,
 * since its constructor already looks for the first row with actions. The encoder then reports
 * each action after appending its words, and the adaptor fills in a row's word count when the last
 * action of that row is done.
 */
#include "relvo/command/tActionTableSpecification.h"

#include "common/status.h"
#include "relvo/command/tActionTableSpecificationCommandAdaptor.h"

namespace nRELVO100 {
namespace {

constexpr tReportingUnit kTableUnit{R"(.\source\relvo\command\tActionTableSpecification)"};
constexpr tFailure kNoSuchRow{kStatusCannotHandle, kTableUnit, __LINE__};

constexpr tReportingUnit kAdaptorUnit{R"(.\source\relvo\command\tActionTableSpecificationCommandAdaptor)"};
constexpr tFailure kUnannouncedAction{kStatusMoreActionsThanRows, kAdaptorUnit, 70};

}  // namespace

void tActionTableSpecification::clear(tStatus2&) { rows.clear(); }

void tActionTableSpecification::setNumberOfRows(u64 count, tStatus2& status) {
  withOwnStatus(status, [&](tStatus2&) { rows.resize(count); });
}

void tActionTableSpecification::setRelayActionCountForRow(u64 row, u32 count, tStatus2& status) {
  if (checkRow(row, status)) rows[row].relayActions = count;
}

void tActionTableSpecification::setHwCommandCountForRow(u64 row, u32 count, tStatus2& status) {
  if (checkRow(row, status)) rows[row].hwCommands = count;
}

u32 tActionTableSpecification::getRelayActionCountForRow(u64 row, tStatus2& status) const {
  return checkRow(row, status) ? rows[row].relayActions : 0;
}

u32 tActionTableSpecification::getHwCommandCountForRow(u64 row, tStatus2& status) const {
  return checkRow(row, status) ? rows[row].hwCommands : 0;
}

bool tActionTableSpecification::checkRow(u64 row, tStatus2& status) const {
  // The failure goes to the status, and the result tells the callers not to index; the getters
  // then give 0.
  if (row >= rows.size()) kNoSuchRow.record(status);
  return row < rows.size();
}

tActionTableSpecificationCommandAdaptor::tActionTableSpecificationCommandAdaptor(tActionTableSpecification* table,
                                                                                 const tCommandWords& words)
    : table(table), words(words) {
  if (table) startRow(0);
}

void tActionTableSpecificationCommandAdaptor::relayActionDone(tStatus2& status) {
  if (!table) return;
  // Zero here means that startRow found no further row with actions.
  if (actionsExpected == 0) return kUnannouncedAction.record(status);
  if (--actionsExpected > 0) return;
  // With 2 words at the start of the row and 5 now, the row gets 3.
  table->rows[row].hwCommands = static_cast<u32>(words.size() - rowStart);
  rowStart = words.size();
  startRow(row + 1);
}

void tActionTableSpecificationCommandAdaptor::startRow(u64 first) {
  // Rows without actions are passed over and their word counts left alone: with action counts 2, 0
  // and 1, the third action belongs to row 2.
  for (row = first; row < table->rows.size(); ++row) {
    actionsExpected = table->rows[row].relayActions;
    if (actionsExpected > 0) return;
  }
}

}  // namespace nRELVO100
