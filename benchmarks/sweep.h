// The yardstick of the route search's targets: a bare breadth-first sweep of a switch's matrix.
#pragma once

#include "frame/targets.h"
#include "relvo/connectionState/tConnectionStateMatrix.h"

namespace nRELVO100 {

// It knows nothing of names, usages, MUXes or bus lines. It stops at the target, unless told to go through every
// channel that the start reaches, as a search must that finds no free route.
inline void searchBreadthFirst(benchmark::State& state, const tConnectionStateMatrix& matrix, const tName& fromName,
                               const tName& toName, bool stopsAtTarget) {
  const u32 from = matrix.findChannel(fromName).value();
  const u32 to = matrix.findChannel(toName).value();
  for (auto _ : state) {
    std::vector<u8> reached(matrix.getChannelNames().size());
    std::vector<u32> queue{from};
    reached[from] = true;
    for (std::size_t head = 0; head < queue.size() && !(stopsAtTarget && reached[to]); ++head) {
      const std::span<const u8> cells = matrix.getRow(queue[head]);
      for (u32 next = 0; next < cells.size(); ++next) {
        if (cells[next] & tConnectionStateMatrix::kNoDirectConnection || reached[next]) continue;
        reached[next] = true;
        queue.push_back(next);
      }
    }
    require(reached[to], "the search reaches the target");
  }
}

}  // namespace nRELVO100
