/*
 * Turns delays, settling waits and triggers into CA command words and appends them to the caller's
 * vector. A delay goes through addDelayAfterTemplate, with t1 as the time that the template word
 * takes, and trigger lines go through two tables of code runs. The finished words pass through
 * addWord, and nothing here clears the vector.
 */
#include "relvo/command/tCommonCA1And2And3Command.h"

#include <algorithm>

#include "relvo/command/caWords.h"
#include "relvo/hwPrimitives/tTimingInfo.h"

namespace nRELVO100 {
namespace {

using namespace nCAWords;

// A run of trigger line ids and the run of hardware codes that stands for it. Lines 3, 1000 and 1001 are the driver
// side's own.
struct tLineCodes {
  u32 firstLine;
  u32 lastLine;
  u32 firstCode;
};

constexpr tLineCodes kOutputCodes[] = {
    {kTriggerLineTask, kTriggerLineTask, 6},
    {kTriggerLineTTL0, kTriggerLineTTL7, 7},
    {1001, 1001, 4},
};

constexpr tLineCodes kSourceCodes[] = {
    {kTriggerLineImmediate, kTriggerLineImmediate, 4},
    {kTriggerLineTask, kTriggerLineTask, 6},
    {3, 3, 3},
    {kTriggerLineTTL0, kTriggerLineTTL7, 39},
    {1000, 1000, 33},
    {1001, 1001, 50},
};

// Zero for a line that the table lacks.
template <std::size_t size>
constexpr u32 codeOfLine(const tLineCodes (&table)[size], u32 line) {
  for (const tLineCodes& run : table) {
    // Both ends of a run are inclusive. The line two past kTriggerLineTTL0 gives 7 + 2 = 9 as an
    // output and 39 + 2 = 41 as a source.
    if (run.firstLine <= line && line <= run.lastLine) return run.firstCode + (line - run.firstLine);
  }
  return 0;
}

}  // namespace

void tCommonCA1And2And3Command::addDelayCommands(const tTimingInfo&, const tAction& delay, tCommandWords& words,
                                                 u32 templateWord, bool settled, tStatus2& status) const {
  addDelayAfterTemplate(delay.delay, timingConstants.t1, words, templateWord, settled, status);
}

void tCommonCA1And2And3Command::addSettlingWaitCommand(const tTimingInfo& timing, tCommandWords& words,
                                                       tStatus2& status) const {
  // With a settling time of 500, a t1 of 40 and a t2 of 5, the operand is 465.
  addWord(makeWord(kOpDelay, timing.getCloseSettlingTime(status) - timingConstants.t1 + timingConstants.t2), words,
          status);
}

void tCommonCA1And2And3Command::addTriggerOutCommand(const tAction& trigger, tCommandWords& words, tStatus2& status) {
  addWord(makeWord(kOpTriggerOut, codeOfLine(kOutputCodes, trigger.triggerLineID)), words, status);
}

void tCommonCA1And2And3Command::addWaitForTriggerCommand(const tAction& trigger, tCommandWords& words,
                                                         tStatus2& status) {
  addWord(makeWord(kOpWaitForTrigger, codeOfLine(kSourceCodes, trigger.triggerLineID)), words, status);
}

void tCommonCA1And2And3Command::addDelayAfterTemplate(u32 delay, u32 settlingTime, tCommandWords& words,
                                                      u32 templateWord, bool settled, tStatus2& status) {
  if (!settled || delay >= settlingTime) {
    addWord(templateWord, words, status);
    // With a settling time of 40, a delay of 100 becomes the template and 60, and an unsettled
    // delay of 10 becomes the template and 0; std::min keeps the unsigned subtraction from
    // wrapping. A settled delay of 10 skips this branch and stays 10.
    delay -= std::min(delay, settlingTime);
  }
  addWord(makeWord(kOpDelay, delay), words, status);
}

void tCommonCA1And2And3Command::addWord(u32 word, tCommandWords& words, tStatus2& status) {
  guarded(status, [&] { words.push_back(word); });
}

}  // namespace nRELVO100
