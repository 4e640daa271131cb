// Topologies that grow without end, in the notation of tSmallSwitch, for the tests and the benchmarks of the route
// search. Line 7 is to be held elsewhere. The ends are a and b.
#pragma once

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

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

// The ladder with a bypass beside each stage: a plain chain rbi-rci-rdi from its hub to the next, one hop longer than a
// branch. A way can go back through it to every stage before, so a watched common is never out of reach again.
inline std::string bypassedLadderTopology(int stages, int branches, bool hasFreeRoute) {
  std::string text = ladderTopology(stages, branches, hasFreeRoute);
  for (int stage = 1; stage <= stages; ++stage) {
    const std::string n = std::to_string(stage);
    append(text, "rh" + n + "-rb" + n + " rb" + n + "-rc" + n + " rc" + n + "-rd" + n + " rd" + n + "-rh" +
                     std::to_string(stage + 1));
  }
  return text;
}

// A bypassed ladder of two branches a stage whose last hub has no hop to b, so that no route is free, with a matrix
// hung on that hub: routing rows rwI, each with a hop from the hub and to every routing column rkJ. Rows that are MUX
// commons have the hub as their one input, which keeps them from nothing.
inline std::string floodTopology(int stages, int size, bool rowsAreCommons) {
  std::string text = bypassedLadderTopology(stages, 2, false);
  const std::string hub = "rh" + std::to_string(stages + 1);
  const std::string lastHop = ' ' + hub + "-b:7";
  text.erase(text.find(lastHop), lastHop.size());
  text.reserve(text.size() + std::size_t(size) * size * 14);
  for (int row = 0; row < size; ++row) {
    const std::string name = "rw" + std::to_string(row);
    text += ' ' + hub + '-' + name;
    if (rowsAreCommons) text += ' ' + name + '<' + hub;
    for (int column = 0; column < size; ++column) text += ' ' + name + "-rk" + std::to_string(column);
  }
  return text;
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

// The switch of a formula in conjunctive form, whose literals are variables 1, 2, ... or their negations -1, -2, ...:
// a route from a to b takes a lane rlTi or rlFi from hub rhi to the next for each variable, then, from hub rgj to the
// next, the lane of one literal of each clause. The lane of a literal crosses that of the variable's value which makes
// it false, and crossing x lets only one of the two through: the variable's lane passes rux-rpx-rqx-rwx, the
// literal's rvx-rqx-rpx-rzx, each between valves. So a route exists exactly when the formula can be satisfied.
inline std::string formulaTopology(int variables, const std::vector<std::vector<int>>& clauses) {
  std::string text = "a-rh1 rh" + std::to_string(variables + 1) + "-rg1 rg" + std::to_string(clauses.size() + 1) + "-b";
  struct tLane {
    std::string from, to;
    std::vector<std::string> entries, exits;  // at its crossings, in order
  };
  std::vector<tLane> variableLanes(2 * variables);  // true and false of each variable
  std::vector<tLane> literalLanes;
  for (int i = 1; i <= variables; ++i) {
    const std::string hub = "rh" + std::to_string(i), next = "rh" + std::to_string(i + 1);
    variableLanes[2 * i - 2] = {hub, next, {}, {}};
    variableLanes[2 * i - 1] = {hub, next, {}, {}};
  }
  int crossings = 0;
  for (std::size_t j = 0; j < clauses.size(); ++j) {
    for (const int literal : clauses[j]) {
      const std::string x = std::to_string(++crossings);
      const std::string u = "rux" + x, v = "rvx" + x, p = "rpx" + x, q = "rqx" + x, w = "rwx" + x, z = "rzx" + x;
      append(text, u + '-' + p + ' ' + p + '-' + q + ' ' + q + '-' + w + ' ' + v + '-' + q + ' ' + p + '-' + z);
      append(text, p + '<' + u + ',' + z + ' ' + q + '<' + v + ',' + w);
      tLane& falsifying = variableLanes[2 * std::abs(literal) - (literal > 0 ? 1 : 2)];
      falsifying.entries.push_back(u);
      falsifying.exits.push_back(w);
      literalLanes.push_back({"rg" + std::to_string(j + 1), "rg" + std::to_string(j + 2), {v}, {z}});
    }
  }

  // A valve rvN lets a lane through from the channel before it only: its hop to b is held, and b is an input.
  int valves = 0;
  const auto valve = [&](const std::string& before, const std::string& after) {
    const std::string name = "rv" + std::to_string(++valves);
    append(text, before + '-' + name + ' ' + name + "-b:7 " + name + '<' + before + ",b");
    if (!after.empty()) append(text, name + '-' + after);
    return name;
  };
  int plainLanes = 0;
  variableLanes.insert(variableLanes.end(), literalLanes.begin(), literalLanes.end());
  for (const tLane& lane : variableLanes) {
    if (lane.entries.empty()) {
      const std::string name = "rn" + std::to_string(++plainLanes);
      append(text, lane.from + '-' + name + ' ' + name + '-' + lane.to);
      continue;
    }
    std::string before = lane.from;
    for (std::size_t k = 0; k < lane.entries.size(); ++k) {
      valve(before, lane.entries[k]);
      before = valve(lane.exits[k], k + 1 < lane.entries.size() ? "" : lane.to);
    }
  }
  return text;
}

// Clauses of three literals over the variables, the same for the same seed with any standard library.
inline std::vector<std::vector<int>> seededClauses(int variables, int count, u32 seed) {
  std::mt19937 engine(seed);
  std::vector<std::vector<int>> clauses(count);
  for (std::vector<int>& clause : clauses) {
    for (int literal = 0; literal < 3; ++literal) {
      const int variable = 1 + int(engine() % u32(variables));
      clause.push_back(engine() % 2 ? variable : -variable);
    }
  }
  return clauses;
}

// Routing channels riI that connect to nothing, to be added to a topology: its rows grow, and its hops do not.
inline std::string idleChannels(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) append(text, "ri" + std::to_string(i));
  return text;
}

// A chain a-rX0-rX1-...-b of routing channels, where X stands for the spelling given, each a MUX common whose input is
// the channel before it, as the MUX list spells it. So a route enters each common from its input and leaves for the
// next, and a search looks up each common's input by name.
inline std::string muxChainTopology(int commons, const std::string& spelling, const std::string& listSpelling) {
  std::string text = "a-r" + spelling + "0";
  for (int i = 0; i < commons; ++i) {
    const std::string name = 'r' + spelling + std::to_string(i);
    const std::string next = i + 1 < commons ? 'r' + spelling + std::to_string(i + 1) : "b";
    const std::string before = i == 0 ? "a" : 'R' + listSpelling + std::to_string(i - 1);
    append(text, name + '-' + next + ' ' + name + '<' + before);
  }
  return text;
}

// Routing channels r0 to rN-1 with a hop between each two of them at the given chance in percent, from a seed, and a
// hop from a to r0 and one from rN-1 to b that is held: the search reads every row, and finds no free route.
inline std::string denseTopology(int channels, int percent, u32 seed) {
  std::mt19937 engine(seed);
  std::string text = "a-r0 r" + std::to_string(channels - 1) + "-b:7";
  for (int i = 0; i < channels; ++i) {
    for (int j = 0; j < i; ++j) {
      if (int(engine() % 100) < percent) text += " r" + std::to_string(i) + "-r" + std::to_string(j);
    }
  }
  return text;
}

}  // namespace nRELVO100
