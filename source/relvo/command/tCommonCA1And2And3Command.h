#pragma once

#include "relvo/command/modelConstants.h"
#include "relvo/connectionState/iCommand.h"

namespace nRELVO100 {

class tTimingInfo;

// The constants of a CA encoder, and the words that name no relay. A CA encoder keeps nothing between calls. Every
// operation that writes words replaces those in the vector; after a failure the words of the earlier actions are left.
class RELVOU_API tCommonCA1And2And3Command : public virtual iCommand {
 public:
  const tTimingConstants& getTimingConstants() const { return timingConstants; }
  const tCommandConstants& getCommandConstants() const { return commandConstants; }

 protected:
  tCommonCA1And2And3Command(const tTimingConstants& timing, u32 templateWord)
      : timingConstants(timing), commandConstants(templateWord) {}

  // Settled says that no relay has moved since the last wait.
  virtual void addDelayCommands(const tTimingInfo& timing, const tAction& delay, tCommandWords& words, u32 templateWord,
                                bool settled, tStatus2& status) const;
  virtual void addSettlingWaitCommand(const tTimingInfo& timing, tCommandWords& words, tStatus2& status) const;

  static void addTriggerOutCommand(const tAction& trigger, tCommandWords& words, tStatus2& status);
  static void addWaitForTriggerCommand(const tAction& trigger, tCommandWords& words, tStatus2& status);

  // A delay whose first part is the template word, which takes the settling time.
  static void addDelayAfterTemplate(u32 delay, u32 settlingTime, tCommandWords& words, u32 templateWord, bool settled,
                                    tStatus2& status);
  static void addWord(u32 word, tCommandWords& words, tStatus2& status);

 private:
  tTimingConstants timingConstants;
  tCommandConstants commandConstants;
};

}  // namespace nRELVO100
