// Terminals, relay lists and connection lists.
#include "notation.h"
#include "relvo/parser/lexer.h"
#include "support/allocations.h"

namespace nRELVO100 {
namespace {

// Returns a parse for check(), with required captured by value so that it outlives this call. The
// colon is written even without a device, so ":ch0" means that the device name came back empty.
auto terminal(u32 required) {
  return [=](const tName& text, tStatus2& status) {
    tParser::tDeviceTerminalName name;
    parser().parseUserInputTerminal(text, name, required, status);
    return toUTF8(name.deviceName) + ":" + toUTF8(name.terminalName);
  };
}

// The two texts stand on either side of a bar.
auto twoTerminals(tParser::tPathEffect effect, u32 required) {
  // The output starts with the device "Old" and two blank actions. A case that expects "Dev1:
  // +ch0->com0" therefore also proves that the parse replaces both the name and the actions
  // instead of appending to them.
  return [=](const tName& text, tStatus2& status) {
    tGroups path{{u"Old", tTerminalActions(2)}};
    const std::size_t bar = text.str().find('|');
    parser().parseUserInputTwoTerminals(text.substr(0, bar), text.substr(bar + 1), effect, path[0], required, status);
    return path;
  };
}

// The groups come back even from a failed parse; check() then shows the status in their place.
auto relays(tParser::tRelayEffect effect, u32 required) {
  return [=](const tName& text, tStatus2& status) {
    std::vector<tParser::tDeviceRelayActions> groups;
    parser().parseUserInputRelays(text, effect, groups, required, status);
    return groups;
  };
}

// Unlike its neighbours this is the parse itself and not a maker of one, because required is fixed
// at 1. It is handed to check() without a call.
auto relayStates(const tName& text, tStatus2& status) {
  std::vector<tParser::tDeviceRelayStateActions> groups;
  parser().parseUserInputGetRelayState(text, groups, 1, status);
  return groups;
}

// The defaults suit the common case, a connection whose first terminal must bring its device. An
// effect passed as a bare number has to be wrapped in tPathEffect.
auto connections(tParser::tPathEffect effect = tParser::kConnect, u32 required = 1) {
  return [=](const tName& text, tStatus2& status) {
    tGroups groups;
    parser().parseUserInputMultipleTerminals(text, effect, groups, required, status);
    return groups;
  };
}

// A failure's column is the one just after the last token read, before any white space. In
// "/Dev1/ch0 ch1" the stray 'ch1' is reported at 1:10, the blank, and 'b' after "\n a\n b" at 2:3,
// the end of the line that holds a. Texts with an embedded NUL give their length, since a plain
// literal would be cut there; the NUL ends the parse with an empty offending text.
TEST(Terminal, IsADeviceAndAName) {
  check(terminal(1), {
                         {"/Dev1/ch0", "Dev1:ch0"},
                         {"Dev1/ch0", "Dev1:ch0"},
                         {" /My  Device/\ta_.>~=\u00A0\u3000", "My  Device:a_.>~="},
                         {"ch0", "-200055@299"},
                         {"/Dev1", "-200055@299"},
                         {"/Dev1/", "-200056@262 1:7"},
                         {"/Dev1/ch0 ch1", "-200532@277 'ch1' 1:10"},
                         {"/Dev1/\n a\n b", "-200532@277 'b' 2:3"},
                         {std::string("/D/a\0b", 6), "-200532@277 '' 1:5"},
                         {std::string("/D/\0a", 5), "-200047@264 '' 1:4"},
                         {"/Dev1//Dev2/ch0", "-200047@264 'Dev2/' 1:7"},
                         {"/ch0:3", "-200207@288 1='ch0:3' 1:1"},
                     });
  // With no device required, a bare name passes and leaves the device empty. Empty text still
  // fails, and so does text that starts with a NUL.
  check(terminal(0), {{"ch0", ":ch0"},
                      {"ch0:3", "-200595@290 'ch0:3' 1:1"},
                      {"", "-200056@303 1:1"},
                      {std::string("\0ch0", 4), "-200056@303 1:1"}});
}

// Every text of up to five characters of an alphabet that has each kind of character that matters to a reference:
// where the plain split takes one, the lexer reads the device and the name that it gives, and then the end.
TEST(Terminal, ThatIsPlainReadsAsTheTokensOfItsParts) {
  using namespace nParser;
  // The length 14 is given so that the final NUL belongs to the alphabet; without it the string
  // would stop at 13 characters.
  const std::u16string alphabet(u"/a0_Z :~<-\u00E9\u3000\t\0", 14);
  std::u16string text;
  // Keeps the test from passing on nothing: a readPlainReference that refused every text would
  // skip the checks below, and just this count would show it.
  int plain = 0;
  // A lambda can't name itself in its own initializer, so it is passed to itself. It visits the
  // 579195 texts of zero to five characters, which is the sum of 14 to the powers 0 to 5.
  const auto visit = [&](const auto& self) -> void {
    tText device;
    tText terminal;
    if (readPlainReference(text, device, terminal)) {
      ++plain;
      // The pointers go into text, so they hold until the next push_back; the checks are finished
      // by then. Successive getNextToken calls share position, and each goes on where the one
      // before it stopped.
      const char16_t* position = text.c_str();
      const char16_t* const end = position + text.size();
      // A name alone has no device token, so reading one here would swallow the name.
      if (!device.empty()) {
        const tToken token = getNextToken(position, end);
        EXPECT_TRUE(token.is(kDevice) && token.deviceName() == device) << toUTF8(text);
      }
      const tToken name = getNextToken(position, end);
      EXPECT_TRUE(name.is(kName) && name.text == terminal) << toUTF8(text);
      EXPECT_TRUE(getNextToken(position, end).is(kEnd)) << toUTF8(text);
    }
    // Stops the recursion after the checks, so texts of the full five characters are tested too.
    if (text.size() == 5) return;
    for (const char16_t c : alphabet) {
      // One string serves the whole recursion: the pop after the inner visit restores the prefix
      // for the next character.
      text.push_back(c);
      self(self);
      text.pop_back();
    }
  };
  visit(visit);
  // A part starts with one of five characters and goes on with one of six, the tilde too: 7775 names alone, 3025
  // devices and names, and 325 of those after a slash.
  EXPECT_EQ(plain, 7775 + 3025 + 325);
}

// The first call fails for want of a device. The second has a good text but meets the failed
// status, and must then neither write its output nor replace the first code. Were either to write,
// terminalName would no longer be "old".
TEST(Terminal, LeavesItsOutputWithoutTheRequiredDeviceOrAfterAFailure) {
  tParser::tDeviceTerminalName name{u"Old", u"old"};
  tStatus2 status;
  parser().parseUserInputTerminal(u"ch0", name, 1, status);
  parser().parseUserInputTerminal(u"/Dev1/ch0", name, 0, status);
  EXPECT_THAT(status, HasCode(-200055));
  EXPECT_EQ(name.terminalName, u"old");
}

// Either side may carry the device. Two devices count as one when they differ only in case, beyond
// ASCII too ("ß" equals "SS"), and the first spelling is kept. A position counts from the start of
// its own text: the NUL after c4 is at 1:3. That literal is split because "\05" would be read as a
// single octal escape.
TEST(TwoTerminals, ShareOneDevice) {
  check(twoTerminals(tParser::kConnect, 1), {
                                                {"/Dev1/ch0|com0", "Dev1: +ch0->com0"},
                                                {"ch0|/Dev1/com0", "Dev1: +ch0->com0"},
                                                {"/DEV1/ch0|/dev1/com0", "DEV1: +ch0->com0"},
                                                {"/Dév1/ch0|/DÉV1/com0", "Dév1: +ch0->com0"},
                                                {"/Straße/ch0|/STRASSE/com0", "Straße: +ch0->com0"},
                                                {"ch0|com0", "-200055@299"},
                                                {std::string("/Dev1/c3|c4\0"
                                                             "5",
                                                             13),
                                                 "-200532@277 '' 1:3"},
                                            });
  // When no device is required, two different ones are accepted and both are dropped, so the
  // group's name is empty.
  check(twoTerminals(tParser::kDisconnect, 0), {{"/Dev1/a|/Dev2/b", ": -a->b"}, {"a|b", ": -a->b"}});

  tStatus2 status;
  twoTerminals(tParser::kConnect, 1)(u"/Dev1/a|/Dev2/b", status);
  // An ASSERT, because the next check dereferences the description. Item 80 holds both references
  // with their devices, a list that show() would not print.
  ASSERT_THAT(status, FailedAt(-200596, "tParser", 177));
  EXPECT_THAT(nQVSTOVTS100::getGenericDescription(status)->get<tNames>(tUsageType{80}),
              testing::Pointee(tNames{u"/Dev1/a", u"/Dev2/b"}));
}

// Groups follow the order of the text: coming back to Dev1 after Dev2 opens a third group instead
// of joining the first. A range may count down, and its numbers lose leading zeros, so "k007:7"
// gives k7.
TEST(RelayList, GivesAGroupForEachRunOfADevice) {
  check(relays(tParser::kOpen, 1),
        {
            {"/Dev1/k0, k3:5", "Dev1: open:k0 open:k3 open:k4 open:k5"},
            {"/Dev1/k5:3, k007:7", "Dev1: open:k5 open:k4 open:k3 open:k7"},
            {"/Dev1/k0, /Dev2/k1, /Dev1/k2", "Dev1: open:k0 | Dev2: open:k1 | Dev1: open:k2"},
            {"/Dev1/k0, /dev1/k1", "Dev1: open:k0 open:k1"},
            {"/Dév1/k0, /DÉV1/k1", "Dév1: open:k0 open:k1"},
            {"k0", "-200055@377 1:1"},
            {"/Dev1/", "-200531@522 1:7"},
            {"/Dev1/k0a:3a", "-200530@404 'k0a:3a' 1:7"},
            {"/Dev1/k0:1;", "-200530@442 ';' 1:11"},
            {"/Dev1/k0 k1", "-200530@468 'k1' 1:9"},
            {"/Dev1/k0,", "-200051@3207 '' 1:10"},
            {"/Dev1/k0, /Dev2/", "-200531@506 1:17"},
            {"/Dev1/k0, ~k1", "-200530@514 '~' 1:10"},
            {std::string("/Dev1/k0\0, k1", 13), "-200530@468 '' 1:9"},
            {std::string("/Dev1/k0:1\0", 11), "-200530@442 '' 1:11"},
            {std::string("/Dev1/k0, \0k1", 13), "-200051@3207 '' 1:10"},
        });
  // The first relay has no device, so its group carries an empty name until /Dev2/ starts another.
  check(relays(tParser::kClose, 0), {{"k0, /Dev2/k1", ": close:k0 | Dev2: close:k1"}});
  check(relayStates, {
                         {"/Dev1/k0:1", "Dev1: k0=10437,0 k1=10437,0"},
                         {"/Dev1/k5a:3a", "-200530@992 'k5a:3a' 1:7"},
                         {"k0", "-200055@966 1:1"},
                         {"/Dev1/k0 k1", "-200530@1051 'k1' 1:9"},
                         {std::string("/Dev1/k0\0", 9), "-200530@1051 '' 1:9"},
                     });
}

// Both ends must fit in 31 bits: 2147483647 passes and 2147483648 does not. 4294967297 is 2^32 + 1
// and would look like 1 if it wrapped. A suffix must match in case on both ends. The 27 digits are
// the longest part that passes the length check, so they fail as a number, while one more
// character fails with 29=27, the limit.
TEST(Range, IsCheckedBeforeItIsCounted) {
  const std::string digits(27, '1');
  check(relays(tParser::kOpen, 0), {
                                       {"k2147483647:2147483646", ": open:k2147483647 open:k2147483646"},
                                       {"ch:3", "-200208@2731 'h:3' 1:2"},
                                       {"ch0:", "-200208@2774 '' 1:5"},
                                       {"ch1a:3A", "-200208@2805 'A' 1:7"},
                                       {"ch1:3a", "-200208@2821 'a' 1:6"},
                                       {"k2147483648:1", "-200208 '2147483648:1' 1:2"},
                                       {"k1:4294967297", "-200208 '4294967297' 1:4"},
                                       {"k1:" + digits, "-200208 '" + digits + "' 1:4"},
                                       {"k" + digits + ":1", "-200058@2746 'k" + digits + "' 29=27 1:1"},
                                       {"k4294967296:1" + digits, "-200058@2788 '1" + digits + "' 29=27 1:1"},
                                   });
}

// The refused lists each come to 4194305 actions, one above 2^22, except the one with two billion.
// In "/D/a1:2097152->b, c->d" that is 2097153 paths and the 2097152 separators between them, so
// separators count too.
TEST(Lists, RefuseTooManyActionsBeforeMakingThem) {
  const tAllocationWatch watch;
  check(relays(tParser::kOpen, 1), {{"/D/k, k1:4194304", "-50352"}, {"/D/k1:4194304, /E/k", "-50352"}});
  check(connections(), {{"/D/ch0:2000000000->com", "-50352"}, {"/D/a1:2097152->b, c->d", "-50352"}});
  // Shows that the total was refused from the numbers alone: storage for the actions would need a
  // far larger block.
  EXPECT_LT(watch.largest, 100'000u);
}

// A separator belongs to the group of the path before it, even when the next path changes device,
// hence "& | Dev2:". A range on the right of a path with a single left terminal stays a name, as
// in b3:5. The 300 letters show that the limit of 27 for parts of a range does not bind a plain
// name.
TEST(ConnectionList, GivesPathsRoutesAndSeparators) {
  check(connections(), {
                           {"/Dev1/a->b, c->/dev1/d", "Dev1: +a->b & +c->d"},
                           {"/Dév1/a->b, c->/DÉV1/d", "Dév1: +a->b & +c->d"},
                           {"/Dev1/a->b, /Dev2/c->d", "Dev1: +a->b & | Dev2: +c->d"},
                           {"[/Dev1/a->r0->b], [/Dev2/c->d]", "Dev1: +[a r0 b] & | Dev2: +[c d]"},
                           {"/Dev1/a->b3:5", "Dev1: +a->b3:5"},
                           {"/Dev1/" + std::string(300, 'a') + "->b", "Dev1: +" + std::string(300, 'a') + "->b"},
                           {"/Dev1/a3:5->b, c2x:1x->d", "Dev1: +a3->b & +a4->b & +a5->b & +c2x->d & +c1x->d"},
                           // Only a range that starts a route is one; further on it is a channel's name.
                           {"[/Dev1/a->r0:1->b], [c->d0:1]", "Dev1: +[a r0:1 b] & +[c d0:1]"},
                       });
  // An effect of 7 disconnects, and with no device required the first group's name is empty.
  check(connections(tParser::tPathEffect{7}, 0),
        {{"a0:1->b, [/Dev2/c->r->d]", ": -a0->b & -a1->b & | Dev2: -[c r d]"}});

  tStatus2 status;
  const tGroups groups = connections()(u"/Dev1/a->b, [c->d]", status);
  // Compares the trigger fields, which show() leaves out for paths and separators: they hold 111
  // and 0.
  for (const tAction& action : groups.at(0).terminalActions) EXPECT_EQ(action, tAction(action.type, 111, 0));
}

// Item 0 gives a device that differs from the current one, with its closing slash. A range can't
// stand on both sides of a path or be followed by "&&" or ";", and a route in brackets takes none
// at its start. An error inside a list is placed in the whole text, lines included: ';' after
// "\nc->d" is at 2:5.
TEST(ConnectionList, SaysWhatIsWrongAndWhere) {
  check(connections(), {
                           {"a->b", "-200055@618 1:1"},
                           {"/Dev1/[a->b]", "-200056@888 1:7"},
                           {"/Dev1/a0:1 b", "-200062@646 'b' 1:11"},
                           {"/Dev1/a0:1->/Dev2/b", "-200053@658 0='Dev2/' 1:13"},
                           {"/Dev1/a0:1->", "-200056@666 1:13"},
                           {"/Dev1/a - > b", "-200052@696 '' 1:8"},
                           {"/Dev1/a->/Dev2/b", "-200053@710 0='Dev2/' 1:10"},
                           {"/Dev1/a->,", "-200056@718 1:10"},
                           {"[/Dev1/a->b, c->d]", "-200204@761 ',' 1:12"},
                           {"/Dev1/a->b->c", "-200532@778 '->' 1:11"},
                           {"/Dev1/a->b,\nc->d;", "-200529@794 ';' 2:5"},
                           {"/Dev1/a->b, ", "-200051@3207 '' 1:12"},
                           {"/Dev1/a->b, /Dev2/, c->d", "-200047@831 ',' 1:19"},
                           {"/Dev1/a->b, [[", "-200104@838 1:14"},
                           {"/Dev1/a->b]", "-200104@849 1:11"},
                           {"/Dev1/a->b, ~c->d", "-200056@880 1:12"},
                           {"[/Dev1/a->b", "-200104@893 1:12"},
                           {"/Dev1/a->b, []", "-200056 1:14"},
                           {"/Dev1/a0:2->b0:2", "-200050@4192 0='b0:2' 1:13"},
                           {"/Dev1/a0:2->b && c", "-200054@4464 1:14"},
                           {"/Dev1/a0:2->b;", "-200054@4464 1:14"},
                           {"[/Dev1/a0:2->b]", "-200060 1:15"},
                           {std::string("/Dev1/c8->c9\0, /Mux1/ch1->com0", 30), "-200529@794 '' 1:13"},
                           {std::string("/Dev1/c8->\0c9", 13), "-200056@718 1:11"},
                           {std::string("/Dev1/c0:1\0->c9", 15), "-200062@646 '' 1:11"},
                       });
}

}  // namespace
}  // namespace nRELVO100
