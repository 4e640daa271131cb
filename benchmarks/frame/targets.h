// The speed and memory targets of the library. A file of benchmarks states each target as an object at namespace scope;
// the frame's main measures them in that order and prints one line for each.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/status/tStatus2.h"

class tTarget {
 public:
  struct tFigure {
    double measured;
    double limit;
    std::string text;   // both, with their units
    bool holds = true;  // what else the target asks, beside the limit
  };

  tTarget(const tTarget&) = delete;
  tTarget& operator=(const tTarget&) = delete;

  virtual tFigure measure() const = 0;

  const std::string name;

 protected:
  explicit tTarget(std::string name);
  ~tTarget() = default;
};

// One piece of work takes at most `limit` times as long as another. Each is a function of Google Benchmark, so what it
// does outside its `for (auto _ : state)` is not timed. It is called many times: keep a costly set-up in a static.
//
// The two take turns, and the best CPU time of each counts, so other work on the machine hardly moves the ratio.
//
// A count may come with it, on the same line, such as the system calls that one piece of work makes: it has a limit of
// its own, and the target is missed where either figure is over its limit.
class tTimeTarget final : public tTarget {
 public:
  using tWork = std::function<void(benchmark::State&)>;
  struct tCount {
    std::string unit;  // what is counted, as the line names it
    double limit;
    std::function<double()> count;
  };

  tTimeTarget(std::string name, double limit, tWork work, tWork reference, tCount alsoCounted = {});

  tFigure measure() const override;

 private:
  double limit;
  tWork work;
  tWork reference;
  tCount alsoCounted;
};

// One piece of work takes at most `limit` milliseconds. The best CPU time of a few turns counts.
class tDurationTarget final : public tTarget {
 public:
  tDurationTarget(std::string name, double limit, tTimeTarget::tWork work);

  tFigure measure() const override;

 private:
  double limit;
  tTimeTarget::tWork work;
};

// A number of bytes, usually a difference of heapInUse, stays within a limit that is fixed or measured first.
class tHeapTarget final : public tTarget {
 public:
  using tBytes = std::function<std::ptrdiff_t()>;

  tHeapTarget(std::string name, std::ptrdiff_t limit, tBytes bytes);
  tHeapTarget(std::string name, tBytes limit, tBytes bytes);

  tFigure measure() const override;

 private:
  tBytes limit;
  tBytes bytes;
};

// The bytes that the whole process, its libraries included, has asked of operator new and not given back. It is exact:
// the same work gives the same figure.
std::ptrdiff_t heapInUse();

// The most that heapInUse has come to since resetHeapPeak was last called.
std::ptrdiff_t heapPeak();
void resetHeapPeak();

// These end the measurement and fail its target. Work that went wrong is often fast, so check what it came to.
void require(bool condition, const char* expectation);
void require(const nQVTRAK100::tStatus2& status);
