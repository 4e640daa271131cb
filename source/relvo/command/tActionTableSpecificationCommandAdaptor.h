#pragma once

#include "relvo/command/tActionTableSpecification.h"

namespace nRELVO100 {

// Fills in the word counts of a table while an encoder walks a list. It lives for one encoding call. A word that a
// later action merges into stays with the row that wrote it.
class tActionTableSpecificationCommandAdaptor {
 public:
  // Without a table it does nothing.
  tActionTableSpecificationCommandAdaptor(tActionTableSpecification* table, const tCommandWords& words);

  // To be called after each action, whatever its type, and also after the action that failed.
  void relayActionDone(tStatus2& status);

 private:
  // Goes to the first row from here on that has actions, if there is one.
  void startRow(u64 first);

  tActionTableSpecification* table;
  const tCommandWords& words;
  u64 row = 0;
  u32 actionsExpected = 0;
  std::size_t rowStart = 0;
};

}  // namespace nRELVO100
