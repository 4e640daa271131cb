#pragma once

#include <vector>

#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

// Says which command words belong to which entry (row) of a scan list. The driver side gives the relay actions of each
// row, counting records of every type; an encoder then fills in the words that each row took.
//
// The operations that change the table act whatever the status holds. A row that does not exist is
// kStatusCannotHandle, and reads as 0.
class RELVOU_API tActionTableSpecification {
 public:
  void clear(tStatus2& status);

  // Rows that are added hold zeros. When memory runs out, the table stays as it was.
  void setNumberOfRows(u64 count, tStatus2& status);
  void setRelayActionCountForRow(u64 row, u32 count, tStatus2& status);
  void setHwCommandCountForRow(u64 row, u32 count, tStatus2& status);

  u64 getNumberOfRows() const { return rows.size(); }
  u32 getRelayActionCountForRow(u64 row, tStatus2& status) const;
  u32 getHwCommandCountForRow(u64 row, tStatus2& status) const;

 private:
  friend class tActionTableSpecificationCommandAdaptor;

  struct tRow {
    u32 relayActions = 0;
    u32 hwCommands = 0;
  };

  bool checkRow(u64 row, tStatus2& status) const;

  std::vector<tRow> rows;
};

}  // namespace nRELVO100
