#pragma once

#include "relvo/parser/tParseContext.h"

namespace nRELVO100::nParser {

inline bool mayHaveRangeOrRepeat(tText text) {
  return text.find(':') != tText::npos || text.find(u"<r") != tText::npos || text.find(u"<R") != tText::npos;
}

// Calls read(pass, groups, status) to build a list's actions, unless a counting pass has found that they are too many.
// So the time that a refusal takes depends on the length of the text, and not on the numbers in it.
template <typename tGroups, typename tRead>
void countThenBuild(const tName& text, tGroups& groups, tStatus2& status, tRead read) {
  guarded(status, [&] {
    if (mayHaveRangeOrRepeat(text)) {
      tGroups samples;
      tStatus2 counting;
      read(tPass::kCount, samples, counting);
      // Any other failure is left to the building, which knows its exact text and place.
      if (counting.getCode() == kStatusOutOfMemory) return status.merge(counting);
    }
    read(tPass::kBuild, groups, status);
  });
}

}  // namespace nRELVO100::nParser
