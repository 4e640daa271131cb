/*
 * Runs scan lists through the parser in each break mode and compares the resulting actions, in the
 * one-line form of notation.h, with expected text. Most tests hand a parse made by scan() to
 * check(). Others compare two parses with each other, such as a repeated step with its copies
 * written out, or feed the parser's own expanded text back to it. The rest cover limits on size,
 * failing allocations, the list of devices and the writers that turn actions into text.
 */
#include <algorithm>

#include "notation.h"
#include "support/allocations.h"

namespace nRELVO100 {
namespace {

using enum nQVTQXA100::tBreakMode;
// For the tests whose rule must hold whatever the mode.
constexpr nQVTQXA100::tBreakMode kModes[] = {kNoBreak, kBreakBeforeMake, kBreakAfterMake};

// Binds a mode to a parse that check() can call. The groups start empty for each text, so nothing
// carries over between cases.
auto scan(nQVTQXA100::tBreakMode mode) {
  return [=](const tName& text, tStatus2& status) {
    tGroups groups;
    parser().parseScanListToTerminalActionsContainer(text, mode, groups, status);
    return groups;
  };
}

// A ";" completes the step's triggers. One that connects something gets sa:1 unless it has an sa
// of its own; one that just disconnects gets none. A wft:1 follows unless a wft already stands
// last, so "<wft> <sa ttl0>" still gains one. Without the ";" there is no wait. Line ttl0 is 111
// and ttl7 is 118, while "none" and "imm" give 0. A range makes a complete step, triggers
// included, from each of its channels.
TEST(ScanList, EndsEachStepWithItsTriggers) {
  check(scan(kNoBreak),
        {
            {"/Dev1/a->b;", "Dev1: +a->b sa:1 wft:1"},
            {"~/Dev1/a->b;", "Dev1: -a->b wft:1"},
            {"~/D/a->b & c->d && ~e->f <wft ttl2>;", "D: -a->b & +c->d && -e->f sa:1 wft:113"},
            {"~/D/a->b <sa> <WFA imm>; c->d <SACTTL7><wft None>;", "D: -a->b sa:1 wft:0 +c->d sa:118 wft:0"},
            {"/D/a->b <wft> <sa ttl0>;", "D: +a->b wft:1 sa:111 wft:1"},
            {"/D/a->b <sa ttl1> c->d;", "D: +a->b sa:112 +c->d sa:1 wft:1"},
            {"/D/a->b &&", "D: +a->b && sa:1"},
            {"<wft ttl0> <wft ttl1> /D/a->b;", "D: wft:111 wft:112 +a->b sa:1 wft:1"},
            {"[/D/a->r->b]; ~[c->s->d] & e->f;", "D: +[a r b] sa:1 wft:1 -[c s d] & +e->f sa:1 wft:1"},
            {"/D/a->b; /E/c->d;", "D: +a->b sa:1 wft:1 | E: +c->d sa:1 wft:1"},
            {"/D/com->c3:1 <sa ttl0>;", "D: +com->c3 sa:111 wft:1 +com->c2 sa:111 wft:1 +com->c1 sa:111 wft:1"},
            {"/D/c2:2->com & a->b;", "D: +c2->com & +a->b sa:1 wft:1"},
        });
  // A mode of 5 behaves as kNoBreak does: a0->b is still connected when a1->b is made.
  check(scan(nQVTQXA100::tBreakMode{5}), {{"/D/a0:1->b;", "D: +a0->b sa:1 wft:1 +a1->b sa:1 wft:1"}});
}

// What a step connected is undone after its triggers, last made first, with "&&" before the next
// connection. A route is undone from its other end, so [a r b] becomes -[b r a]. An explicit
// "~c->d" is not undone. In "x->y & c0:1->m" the path x->y holds while c0 gives way to c1. A last
// step without ";" stays connected.
TEST(ScanList, BreaksBeforeItMakes) {
  check(scan(kBreakBeforeMake),
        {
            {"/D/a->b & c->d; e->f;", "D: +a->b & +c->d sa:1 wft:1 -c->d & -a->b && +e->f sa:1 wft:1 -e->f &&"},
            {"/D/a->b & ~c->d; <wft ttl0>;", "D: +a->b & -c->d sa:1 wft:1 -a->b wft:111"},
            {"/D/a->b; c->d", "D: +a->b sa:1 wft:1 -a->b && +c->d sa:1"},
            {"/D/x->y & c0:1->m;", "D: +x->y & +c0->m sa:1 wft:1 -c0->m && +c1->m sa:1 wft:1 -c1->m & -x->y &&"},
            {"/D/x->y & [a->r->b];", "D: +x->y & +[a r b] sa:1 wft:1 -[b r a] & -x->y &&"},
            {"[/D/a->r->b] & [c->d];", "D: +[a r b] & +[c d] sa:1 wft:1 -[d c] & -[b r a] &&"},
            {"[/D/a->r->b] & [c->d] & e->f;", "D: +[a r b] & +[c d] & +e->f sa:1 wft:1 -e->f & -[d c] & -[b r a] &&"},
            {"/D/a->b & [/E/c->d];", "D: +a->b & | E: +[c d] sa:1 wft:1 -[d c] & | D: -a->b &&"},
            {"/D/a->b & /E/c->d & /D/e->f; a->b;",
             "D: +a->b & | E: +c->d & | D: +e->f sa:1 wft:1 -e->f & -a->b && +a->b sa:1 wft:1 -a->b && | "
             "E: -c->d &"},
        });
}

// The new step is made first, then "&&", then the previous step is broken in reverse order, and
// the triggers come last. The final step stays connected, unless an empty step follows: the second
// ";" in "a->b;;" breaks a->b and then just waits. A repeated step is broken as if it were another
// one, so "+a->b && -a->b" is expected.
TEST(ScanList, BreaksAfterItMakes) {
  check(
      scan(kBreakAfterMake),
      {
          {"/D/a->b & c->d; e->f;", "D: +a->b & +c->d sa:1 wft:1 +e->f && -c->d & -a->b sa:1 wft:1"},
          {"/D/a->b;;", "D: +a->b sa:1 wft:1 -a->b wft:1"},
          {"/D/x->y; c0:2->m;",
           "D: +x->y sa:1 wft:1 +c0->m && -x->y sa:1 wft:1 +c1->m && -c0->m sa:1 wft:1 +c2->m && -c1->m sa:1 wft:1"},
          {"[/D/a->r->b]; c->d;", "D: +[a r b] sa:1 wft:1 +c->d && -[b r a] sa:1 wft:1"},
          {"[/D/a->r->b] & [c->s->d]; e->f;",
           "D: +[a r b] & +[c s d] sa:1 wft:1 +e->f && -[d s c] & -[b r a] sa:1 wft:1"},
          {"/D/a->b & [c->r->d] & e->f;;", "D: +a->b & +[c r d] & +e->f sa:1 wft:1 -e->f & -[d r c] & -a->b wft:1"},
          {"/D/a->b; /E/c->d;", "D: +a->b sa:1 wft:1 | E: +c->d sa:1 wft:1 | D: && -a->b"},
          {"/D/a->b & /E/c->d; /D/;", "D: +a->b & | E: +c->d sa:1 wft:1 | D: && -a->b wft:1 | E: -c->d"},
          // Each device lets what it has just made settle before it breaks.
          {"/D/a->b & /E/c->d; /D/e->f;",
           "D: +a->b & | E: +c->d sa:1 wft:1 | D: +e->f && -a->b sa:1 wft:1 | E: && -c->d"},
          {"/D/a->b & /E/c->d & /D/x->y; /E/e->f;",
           "D: +a->b & | E: +c->d & | D: +x->y sa:1 wft:1 | E: +e->f && -c->d sa:1 wft:1 | D: && -x->y | D: && -a->b"},
          {"/D/a->b <repeat 2>; c->d;", "D: +a->b sa:1 wft:1 +a->b && -a->b sa:1 wft:1 +c->d && -a->b sa:1 wft:1"},
          // A last step without its ";" is not broken, and neither is the step before it.
          {"/D/a->b; c->d", "D: +a->b sa:1 wft:1 +c->d sa:1"},
      });
}

// The table of the syntax page, whose lines are joined there.
TEST(ScanList, ExpandsAsTheSyntaxPageSays) {
  // Each row gives a list and the text that its actions expand to. Both sides are scan lists, with
  // the implied triggers spelled out as "task" on the right.
  const struct {
    nQVTQXA100::tBreakMode mode;
    const char* list;
    const char* expanded;
  } kRows[] = {
      {kNoBreak, "/D/a->b; c->d;", "/D/a->b <sa task> <wft task> c->d <sa task> <wft task>"},
      {kBreakBeforeMake, "/D/a->b; c->d;", "/D/a->b <sa task> <wft task> ~a->b && c->d <sa task> <wft task> ~c->d &&"},
      {kBreakAfterMake, "/D/a->b; c->d;", "/D/a->b <sa task> <wft task> c->d && ~a->b <sa task> <wft task>"},
      {kNoBreak, "/D/a->b <sa ttl0>; ~a->b;", "/D/a->b <sa ttl0> <wft task> ~a->b <wft task>"},
      {kNoBreak, "/D/a->b & c0:1->m;", "/D/a->b & c0->m <sa task> <wft task> c1->m <sa task> <wft task>"},
      {kNoBreak, "/D/a->b <repeat 2>;", "/D/a->b <sa task> <wft task> a->b <sa task> <wft task>"},
      {kBreakBeforeMake, "/D/a->b; c->d", "/D/a->b <sa task> <wft task> ~a->b && c->d <sa task>"},
      {kBreakAfterMake, "/D/a->b; c->d", "/D/a->b <sa task> <wft task> c->d <sa task>"},
  };
  for (const auto& [mode, list, expanded] : kRows) {
    tStatus2 status;
    tName text;
    // The parse runs first, as an argument, and shares the status with the writer, so the one
    // check below covers both.
    parser().getExpandedScanList(scan(mode)(fromUTF8(list), status), text, status);
    EXPECT_OK(status) << list;
    std::string joined = toUTF8(text);
    // The writer breaks the line after a wait for a trigger, where the expected rows have a blank.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    // Drops the trailing blanks that the line break or the writer leaves. An empty text gives
    // npos, and npos + 1 wraps to 0, so the result is empty and not an exception.
    EXPECT_EQ(joined.substr(0, joined.find_last_not_of(' ') + 1), expanded)
        << list << " in mode " << static_cast<int>(mode);
  }
}

// Once each of its lines ends its step, the writers' text of the breaks reads back as the same actions.
TEST(ScanList, BreaksReadBackFromTheirText) {
  // The lists mix paths with routes, because a broken route is written from its other end and must
  // read back in that order.
  const std::pair<nQVTQXA100::tBreakMode, std::string> kLists[] = {
      {kBreakAfterMake, "[/D/a->r->b]; c->d;"},
      {kBreakAfterMake, "/D/a->b & [c->r->d] & [e->s->f]; g->h & i->j;"},
      {kBreakBeforeMake, "/D/a->b & [c->r->d]; e->f;"},
      {kBreakBeforeMake, "[/D/a->r->b] & [c->s->d] & e->f;"},
  };
  for (const auto& [mode, list] : kLists) {
    tStatus2 status;
    const tGroups groups = scan(mode)(fromUTF8(list), status);
    tName text;
    parser().getExpandedScanList(groups, text, status);
    std::string steps;
    // Each line already ends with its wait, so the added ";" brings no trigger of its own. What
    // follows the last line break, such as "~c->d &&", gets no ";", which would add a wait that
    // the actions don't have.
    for (const char c : toUTF8(text)) steps += c == '\n' ? std::string(";\n") : std::string(1, c);
    // Read with kNoBreak because the breaks now stand in the text; the first mode would add a
    // second set.
    check(scan(kNoBreak), {{steps, show(groups)}});
    EXPECT_OK(status) << list;
  }
}

TEST(ScanList, RepeatsAStepAsIfItWereWrittenOut) {
  // The text before and after the repeated step. They cover a first step, a last step, a change of
  // device and a step of nothing but a wait. "z->y" names no device, so the repeat must leave the
  // same current device as the copies do.
  const tCase kSurroundings[] = {{"", "/D/z->y;"}, {"/D/x->y; ", "z->y;"}, {"/E/x->y; ", ""}, {"/D/x->y; ", "<wft>;"}};
  // Together with three modes, four surroundings and counts of one to three, these seven steps
  // make 252 cases.
  const std::string kSteps[] = {
      "/D/a->b & ~c->d <sa ttl1>", "/D/c0:2->m",           "[/D/a->r->b] & c->d",
      "/D/a->b & /E/c->d",         "/E/a->b & /D/c0:1->m", "[/D/a->r->b] && /E/c->d & /D/e->f <wft ttl3>",
      "<wft ttl0> /D/a->b",
  };
  for (const auto mode : kModes) {
    for (const auto& [before, after] : kSurroundings) {
      for (const std::string& step : kSteps) {
        // Lives outside the count's loop and grows by one copy a turn, so at a count of 2 it holds
        // two copies of the step.
        std::string writtenOut;
        for (int count = 1; count <= 3; ++count) {
          writtenOut += step + "; ";
          tStatus2 status;
          const std::string expected = show(scan(mode)(fromUTF8(before + writtenOut + after), status));
          // Stops here if the written-out list fails; its groups would otherwise serve as the
          // expected text.
          ASSERT_OK(status);
          check(scan(mode), {{before + step + " <repeat " + std::to_string(count) + ">; " + after, expected}});
        }
      }
    }
  }
}

// A dropped step leaves no trace, not even its device: in the second case e->f belongs to D
// although the dropped step ended on E. A count of "-0" is taken as zero, while "-1" is refused in
// the errors below.
TEST(ScanList, DropsAStepThatIsRepeatedNoTimes) {
  for (const auto mode : {kNoBreak, kBreakAfterMake}) {
    check(scan(mode), {
                          {"~/D/x->y; [a->r->b] <repeat 0>; c->d;", "D: -x->y wft:1 +c->d sa:1 wft:1"},
                          {"~/D/x->y; a->b & /E/c->d <repeat -0>; e->f;", "D: -x->y wft:1 +e->f sa:1 wft:1"},
                          {"/D/a->b & /E/c->d <repeat 0>; ~/F/e->f;", "F: -e->f wft:1"},
                      });
  }
  // Kept apart because this mode would also break the c->d or e->f that follows in the lists
  // above. With the dropped step last, nothing is connected and no break is due.
  check(scan(kBreakBeforeMake), {{"~/D/x->y; a->b & /E/c->d <repeat 0>;", "D: -x->y wft:1"}});
}

// A range of several channels must be the last path of its step and the step must end with ";", so
// "c0:2->m & x->y;" and "c0:1->d" both give -200054, though a trigger may follow the range. Item
// 28 is a trigger line and item 24 a repeat count, as written: "ttl3 " keeps its blank and is
// refused.
TEST(ScanList, SaysWhatIsWrongAndWhere) {
  // The 27 letters pass in "~/D/", and one letter more fails with 29=27. The count of 56 zeros is
  // likewise one over its limit of 55, and fails by its length although its value is zero.
  const std::string name(27, 'n');
  const std::string count(56, '0');
  check(scan(kNoBreak), {
                            {"[~/D/a->b]", "-200204@1298 '~' 1:2"},
                            {"~[~/D/a->b]", "-200204@1315 '~' 1:3"},
                            {"a->b;", "-200055@1347 1:1"},
                            {"/D/~a->b;", "-200047@1387 '~' 1:4"},
                            {"/D/[a->b];", "-200056@1729 1:4"},
                            {"/D/& a->b", "-200064@1409 1:4"},
                            {"/D/->b", "-200065@1412 1:4"},
                            {"/D/a->b & [~c->d]", "-200204@1417 '~' 1:12"},
                            {"/D/a->b & ~;", "-200056@1428 1:12"},
                            {"[/D/a0:1->b]", "-200060@1453 1:5"},
                            {"[/D/a->r0:1->b];", "-200054@4464 1:12"},
                            {"/D/c0:1->d", "-200054@4464 1:11"},
                            {"/D/c0:1->d &&;", "-200054@4464 1:11"},
                            {"/D/a b;", "-200062@1471 'b' 1:5"},
                            {"/D/a->/E/b;", "-200053@1483 0='E/' 1:7"},
                            {"/D/a->b;\nc->;", "-200056@1491 2:4"},
                            {"/D/a->b &", "-200059@1528 1:10"},
                            {"/D/a->b &&;", "-200051@3249 ';' 1:11"},
                            {"/D/a->b->c;", "-200065@1539 1:8"},
                            {"/D/a->b, c->d;", "-200046@1561 ',' 1:8"},
                            {"/D/a->b <sa ttl3", "-200046@1561 '<sa ttl3' 1:8"},
                            {"[/D/a->b\n/D/c->d];", "-200046@1561 'D/' 1:9"},
                            {"/D/a->b; /E/ /F/c->d;", "-200056@1583 1:13"},
                            {"/D/a->b; /E/[c->d];", "-200047@1602 '[' 1:13"},
                            {"/D/a->b & [[", "-200104@1608 1:12"},
                            {"/D/a->b];", "-200104@1619 1:8"},
                            {"/D/a->b <repeat 2> c->d;", "-200063@1664 '2' 1:8"},
                            {"/D/a->b; <foo>", "-200056@1720 1:9"},
                            {"/D/a->b <repeat 0>;", "-200056@1740 1:19"},
                            {"[/D/a->b", "-200104 1:9"},
                            {"[/D/];", "-200056 1:5"},
                            {"[/D/a->b & c->d]", "-200204@3358 '&' 1:9"},
                            {"[/D/a->b;", "-200204@2983 ';' 1:9"},
                            {"~[/D/a->b;", "-200204@3023 ';' 1:10"},
                            {"/D/a->b <sa imm>;", "-200048@3064 28='imm' 1:8"},
                            {"/D/a->b <wft  ttl3 >;", "-200048@3146 28='ttl3 ' 1:8"},
                            {"/D/c0:2->m & x->y;", "-200054@4464 1:11"},
                            {"~/D/" + name + "->b;", "D: -" + name + "->b wft:1"},
                            {"/D/n" + name + "->b;", "-200058@2859 'n" + name + "' 29=27 1:34"},
                            {"/D/a->n" + name, "-200058@2864 'n" + name + "' 29=27 1:7"},
                            {"/D/a->b <repeat " + count + ">;", "-200058@3523 '" + count + "' 29=55 1:8"},
                            {"/D/a->b <repeat 2 >;", "-200049@3532 24='2' 1:8"},
                            {"/D/a->b <repeat>;", "-200049@3532 24='' 1:8"},
                            {"/D/a->b <repeat -1>;", "-200049@3538 24='-1' 1:8"},
                            {std::string("/D/a->b;\0 c->d;", 15), "-200056@1720 1:9"},
                            {std::string("/D/a->b <sa\0>;", 14), "-200046@1561 '<sa' 1:8"},
                        });
  // In this mode a bad repeat is found at other sites and placed at 1:1, where kNoBreak gives 1:8
  // for the same text. A list whose last step stops short, as in "; /E", comes back as a bad count
  // with 24='E'.
  check(scan(kBreakAfterMake), {
                                   {"/D/a->b <repeat " + count + ">;", "-200058@2565 '" + count + "' 29=55 1:1"},
                                   {"/D/a->b <repeat 2x>;", "-200049@2574 24='2' 1:1"},
                                   {"/D/a->b <repeat -1>;", "-200049@2580 24='-1' 1:1"},
                                   {"/D/a->b <repeat 2> c->d;", "-200063@2591 'c' 1:1"},
                                   {"/D/a->b; /E", "-200049@2627 24='E' 1:1"},
                                   {"/D/a->b <repeat 2>; c d;", "-200062@1471 'd' 1:21"},
                                   {std::string("/D/a->b;\0 c->d;", 15), "-200049@2627 24='' 1:1"},
                               });
}

// Triggers count towards the total: 1398102 channels with a path and two triggers each make
// 4194306 actions, just above 2^22. The list with two repeats needs the sum over its steps: 700000
// times 3 and 420000 times 5 give 4200000. 18446744073709551617 is 2^64 + 1 and would pass as 1 if
// it wrapped.
TEST(ScanList, RefusesTooManyActionsBeforeMakingThem) {
  for (const auto mode : kModes) {
    const tAllocationWatch watch;
    check(scan(mode), {
                          {"/D/ch0:2000000000->com;", "-50352"},
                          {"/D/ch1:1398102->com;", "-50352"},
                          {"/D/a1:700000->b; c1:700000->d;", "-50352"},
                          {"/D/a->b <REPEAT 1398102>;", "-50352"},
                          {"/D/a1:2000->b <repeat 700>;", "-50352"},
                          {"/D/a->b <repeat 700000>; c->d & /E/e->f <repeat 420000>;", "-50352"},
                          {"/D/a->b <repeat 2000000000>;", "-50352"},
                          {"/D/a->b <repeat 18446744073709551617>;", "-50352"},
                          {"/D/a->b & /E/c->d <repeat 2000000000>;", "-50352"},
                          {"/D/a->b" + std::string(200, ' ') + "<sa> <repeat 2000000>;", "-50352"},
                      });
    // Holds for the step with 200 blanks as well, so the repeated text is not written out before
    // the refusal.
    EXPECT_LT(watch.largest, 100'000u);
  }
}

TEST(ScanList, ReportsEachAllocationThatFails) {
  // Covers a range, a route, a second device and two repeats, so that the failing allocations fall
  // in as many parts of the parse as one text can reach.
  const tName text = u"/Device One/channel0:2->common; [first_channel->row->b] & /E/c->d <repeat 2>; e->f <repeat 2>;";
  for (const auto mode : kModes) {
    // Runs the same parse again until a round passes in which no allocation fails; that round must
    // succeed.
    for (tAllocationSweep sweep; sweep.next();) {
      tStatus2 status;
      // The parse alone runs inside the sweep. The text is made before it and the check comes
      // after it, so neither can take the failure.
      sweep.run([&] { scan(mode)(text, status); });
      ASSERT_THAT(status, HasCode(sweep.hasFailed() ? -50352 : 0));
    }
  }
}

TEST(ScanList, NamesEachDeviceOnce) {
  // Ends each name with ";", so an empty list gives an empty string and differs from a list with
  // one empty name.
  const auto devices = [](const tName& text, tStatus2& status) {
    tNames names;
    parser().getSwitchDeviceIDsFromScanList(text, names, status);
    std::string list;
    for (const tName& name : names) list += toUTF8(name) + ";";
    return list;
  };
  // Devices come in order of first use, compared without case, in their first spelling. The paths
  // themselves are not checked: "a->->b &&;" passes, and a list without a device is no failure. A
  // device without its closing slash is one.
  check(devices, {
                     {"/Dev2/a->b; /Dev1/c->d; /dev2/e->f;", "Dev2;Dev1;"},
                     {"a->b;", ""},
                     {"/Dev1/a->->b &&;", "Dev1;"},
                     {"/Dev1//Dev2/a->b;", "-200047@1164 'Dev2/' 1:7"},
                     {"a->b; /Dev1", "-200207@1190 1='Dev1' 1:6"},
                     {std::string("/Dev1/a->b;\0/Dev2/c->d;", 23), "-200207@1190 1='' 1:12"},
                 });
}

tTerminalAction mark(tAction::tType type, u32 line = 111) { return tTerminalAction(tAction(type, line)); }

TEST(ScanListWriters, NameTheDeviceOnceInAGroupAndInEveryRouteTerminal) {
  const tGroups groups{
      {u"D",
       {{tAction::kConnectPath, u"a", u"b"},
        mark(tAction::kSettle),
        {tAction::kDisconnectPath, u"c", u"d"},
        mark(tAction::kDelay),
        mark(tAction::kSendTrigger, 0),
        mark(tAction::kWaitForTrigger, 0)}},
      {u"Empty", {}},
      {u"E", {{tAction::kDisconnectPath, u"a", u"b"}, {tAction::kDisconnectRoute, tNames{u"a", u"b"}}}},
      {u"F", {{tAction::kConnectRoute, tNames{u"a", u"b", u"c"}}, mark(tAction::kSendTrigger, 118)}},
      {u"", {mark(tAction::kNoSettle), mark(tAction::kWaitForTrigger, 1)}},
  };
  // The old text must be gone afterwards, as the writer replaces its output.
  tName text = u"old";
  tStatus2 status;
  parser().getExpandedScanList(groups, text, status);
  EXPECT_EQ(toUTF8(text),
            "/D/a->b && ~c->d <sa none> <wft immediate>\n~/E/a->b ~[/E/a->/E/b] [/F/a->/F/b->/F/c] <sa ttl7> "
            "//& <wft task>\n");
  // This writer spells the same triggers "sac" and "wfa" where getExpandedScanList has "sa" and
  // "wft". It returns 1 here and 0 when it fails, as the next test shows.
  EXPECT_EQ(parser().terminalActionsContainerToScanList({groups[0]}, text, status), 1u);
  EXPECT_EQ(toUTF8(text), "/D/a->b && ~c->d <sac none> <wfa immediate>\n");
}

TEST(ScanListWriters, StopAtATriggerLineWithoutAName) {
  const tGroups groups{{u"D", {{tAction::kConnectPath, u"a", u"b"}}}, {u"E", {mark(tAction::kSendTrigger, 5)}}};
  tName text;
  tStatus2 status;
  EXPECT_EQ(parser().terminalActionsContainerToScanList(groups, text, status), 0u);
  EXPECT_THAT(status, FailedAt(-200048, "tParser", 2119));
  // The status has already failed, so this call must leave the text alone; the partial "/D/a->b "
  // is still there.
  parser().getExpandedScanList({}, text, status);
  EXPECT_EQ(toUTF8(text), "/D/a->b ");
}

}  // namespace
}  // namespace nRELVO100
