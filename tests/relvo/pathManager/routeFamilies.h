// Topologies that grow without end, in the notation of tSmallSwitch, for the tests and the benchmarks of the route
// search. Line 7 is to be held elsewhere. The ends are a and b.
#pragma once

#include <string>

#include "relvo/connectionState/tSmallSwitch.h"

namespace nRELVO100 {

// Stages in a row between a and b. Stage i has a hub rhi and parallel branches; branch j passes a MUX common rmij
// whose inputs are the hub and an exit rxij to b, and a little loop rmij-rpij-rqij that leads back to the common.
// Through the hub and the exit, a walk gets to b only by entering the common twice. The branch goes on through a
// valve rvij, a MUX common whose inputs are rmij and b: its hop to b is held, so it passes from rmij to the next hub
// and never back. The last hub has a hop to b, held unless the far end has a free route.
inline std::string ladderTopology(int stages, int branches, bool hasFreeRoute) {
  std::string text = "a-rh1";
  for (int stage = 1; stage <= stages; ++stage) {
    const std::string hub = "rh" + std::to_string(stage);
    for (int branch = 0; branch < branches; ++branch) {
      const std::string tag = std::to_string(stage) + char('a' + branch);
      const std::string common = "rm" + tag, exit = "rx" + tag, valve = "rv" + tag;
      append(text,
             hub + '-' + common + ' ' + common + '-' + exit + ' ' + exit + "-b " + common + '<' + hub + ',' + exit);
      append(text, common + "-rp" + tag + " rp" + tag + "-rq" + tag + " rq" + tag + '-' + common);
      append(text, common + '-' + valve + ' ' + valve + "-b:7 " + valve + '<' + common + ",b");
      append(text, valve + "-rh" + std::to_string(stage + 1));
    }
  }
  return text + " rh" + std::to_string(stages + 1) + (hasFreeRoute ? "-b" : "-b:7");
}

// A matrix of routing rows rI and columns cJ, of which the last eight are routing columns rcJ. Every routing channel
// is a MUX common: a row's inputs are the plain columns, and a routing column's inputs are the even rows. So a route
// from a column turns at a routing column to a second row. The hops of the last plain column are held.
inline std::string muxMatrixTopology(int rows, int columns) {
  std::string text;
  std::string evenRows;
  for (int row = 0; row < rows; row += 2) append(evenRows, 'r' + std::to_string(row), ',');
  for (int row = 0; row < rows; ++row) {
    const std::string name = 'r' + std::to_string(row);
    std::string inputs;
    for (int column = 0; column < columns; ++column) {
      const bool isRouting = column >= columns - 8;
      const std::string other = (isRouting ? "rc" : "c") + std::to_string(column);
      append(text, name + '-' + other + (column == columns - 9 ? ":7" : ""));
      if (!isRouting) append(inputs, other, ',');
    }
    append(text, name + '<' + inputs);
  }
  for (int column = columns - 8; column < columns; ++column)
    append(text, "rc" + std::to_string(column) + '<' + evenRows);
  return text;
}

// A switch that a route passes by choosing one of two lanes for each of a row of variables, and then goes back
// through every variable's crossing rpi-rqi, which its first lane passes as well. A valve rvX, whose inputs are the
// channel before it and b, lets a lane through in one direction only; the crossing's commons let each of two lanes
// through but not both, and no lane turn into the other. So the only route takes the second, longer lane every time,
// and the ways to the end of the row differ in the crossings they passed.
inline std::string crossingsTopology(int variables) {
  std::string text = "a-rh1 rh" + std::to_string(variables + 1) + "-rvc1";
  // Without the hop from the channel before, which a valve before it lists.
  const auto valve = [&](const std::string& name, const std::string& before, const std::string& after) {
    append(text, "rv" + name + "-b:7 rv" + name + '<' + before + ",b rv" + name + '-' + after);
  };
  for (int i = 1; i <= variables; ++i) {
    const std::string n = std::to_string(i), hub = "rh" + n, next = "rh" + std::to_string(i + 1);
    append(text, hub + "-rva" + n + ' ' + hub + "-rve" + n);
    valve("a" + n, hub, "rp" + n);
    append(text, "rp" + n + "-rq" + n + " rq" + n + "-rvb" + n + " rp" + n + "-rvd" + n);
    valve("b" + n, "rq" + n, next);
    valve("e" + n, hub, "rf" + n + 'a');
    append(text, "rf" + n + "a-rf" + n + "b rf" + n + "b-rf" + n + "c rf" + n + "c-rf" + n + "d rf" + n + "d-" + next);
    valve("c" + n, i == 1 ? "rh" + std::to_string(variables + 1) : "rvd" + std::to_string(i - 1), "rq" + n);
    valve("d" + n, "rp" + n, i == variables ? "rz" : "rvc" + std::to_string(i + 1));
    append(text, "rp" + n + "<rva" + n + ",rvd" + n + " rq" + n + "<rvc" + n + ",rvb" + n);
  }
  return text + " rz-b";
}

}  // namespace nRELVO100
