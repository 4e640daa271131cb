// The parser object and single terminals. Each kind of list, and the writers, have a file of their own.
#include "relvo/parser/tParser.h"

#include "relvo/parser/tParseContext.h"

namespace nRELVO100 {
namespace {

using namespace nParser;

constexpr tFailure kTwoDevices{kStatusTerminalsOnTwoDevices, kUnit, 177};
constexpr tFailure kDeviceAtEnd{kStatusTerminalExpected, kUnit, 262};
constexpr tFailure kBadTokenAfterDevice{kStatusBadTokenAfterDevice, kUnit, 264};
constexpr tFailure kTokenAfterTerminal{kStatusBadTokenAfterTerminal, kUnit, 277};
constexpr tFailure kBadTokenForDevice{kStatusMalformedDeviceName, kUnit, 288};
constexpr tFailure kBadTokenForTerminal{kStatusMalformedTerminal, kUnit, 290};
constexpr tFailure kNoDevice{kStatusDeviceExpected, kUnit, 299};
constexpr tFailure kNoTerminal{kStatusTerminalExpected, kUnit, 303};

}  // namespace

// The trigger names are constants, so there is nothing to set up that could fail.
tParser::tParser(tStatus2&) {}
tParser::~tParser() = default;

// Tries a quick reading first. If that fails, or finds no device where one is required, the text
// is read again token by token, which locates the failure to report. This second reading takes an
// optional device, then a name, then the end.
void tParser::parseTerminalReference(const tName& text, u32 deviceNameRequired, tName& deviceName, tName& terminalName,
                                     tStatus2& status) const {
  guarded(status, [&] {
    tText plainDevice;
    tText plainTerminal;
    if (readPlainReference(text, plainDevice, plainTerminal) && (!deviceNameRequired || !plainDevice.empty())) {
      deviceName = tName(plainDevice);
      terminalName = tName(plainTerminal);
      return;
    }

    tParseContext context(text, status);
    tText terminal;
    if (context.advanceToken().is(kDevice)) {
      context.deviceText = context.token.deviceName();
      // The end is not a name either, so both reports run for a text such as /Dev1/, the more
      // specific one first.
      if (context.advanceToken().is(kEnd)) context.report(kDeviceAtEnd);
      if (!context.token.is(kName)) context.reportToken(kBadTokenAfterDevice);
    }
    // Settled before the terminal is examined, so that a wrong token can be reported as a bad
    // device name while a device is still owed.
    const bool lacksDevice = deviceNameRequired && context.deviceText.empty();

    if (context.token.is(kName)) {
      terminal = context.token.text;
      if (!context.advanceToken().is(kEnd)) context.reportToken(kTokenAfterTerminal);
    } else if (!context.token.is(kEnd, kError)) {
      if (lacksDevice) context.reportToken(kBadTokenForDevice, kUsageDevice);
      context.reportToken(kBadTokenForTerminal);
    }
    // An end or error token reaches this point without a report from the branch above. An empty
    // text therefore gives a missing device, if one is required, and then a missing terminal.
    if (lacksDevice) kNoDevice.record(tDescription(), status);
    if (terminal.empty()) context.report(kNoTerminal);

    deviceName = tName(context.deviceText);
    terminalName = tName(terminal);
  });
}

void tParser::parseUserInputTerminal(const tName& text, tDeviceTerminalName& terminal, u32 deviceNameRequired,
                                     tStatus2& status) const {
  if (status.isFatal()) return;
  // The result is read into a local, so the caller's terminal keeps its value when a required
  // device is missing.
  tDeviceTerminalName read;
  parseTerminalReference(text, deviceNameRequired, read.deviceName, read.terminalName, status);
  // Tests the device name and not the status: a text that names its device but has a bad terminal
  // can still replace the output.
  if (!deviceNameRequired || !read.deviceName.empty()) terminal = std::move(read);
}

void tParser::parseUserInputTwoTerminals(const tName& firstText, const tName& secondText, tPathEffect effect,
                                         tDeviceTerminalActions& path, u32 deviceNameRequired, tStatus2& status) const {
  guarded(status, [&] {
    tDeviceTerminalName first;
    tDeviceTerminalName second;
    parseTerminalReference(firstText, false, first.deviceName, first.terminalName, status);
    // The second text owes a device only if the first named none, so /Dev1/ch0 with com0 is
    // enough.
    parseTerminalReference(secondText, deviceNameRequired && first.deviceName.empty(), second.deviceName,
                           second.terminalName, status);

    const bool firstNamesDevice = !first.deviceName.empty();
    // A reference to whichever name will be used, so the clear() and the move below act on that
    // name itself.
    tName& device = firstNamesDevice ? first.deviceName : second.deviceName;
    // Without a device in the first text, the reference already stands for the second name and
    // there is nothing to compare.
    if (firstNamesDevice && !second.deviceName.empty() && second.deviceName != device) {
      if (deviceNameRequired) {
        kTwoDevices.record(tDescription().set(kUsageChannels, tNames{firstText, secondText}), status);
      }
      // With /Dev1/ch0 and /Dev2/com0 neither device can stand for both terminals, so the name is
      // left empty.
      device.clear();
    }

    path.deviceName = std::move(device);
    path.terminalActions.clear();
    // Added before the status check, so the output holds one action, a default one, even when a
    // terminal could not be read.
    tTerminalAction& action = path.terminalActions.emplace_back();
    if (status.isFatal()) return;
    action = {effect == kConnect ? tAction::kConnectPath : tAction::kDisconnectPath, std::move(first.terminalName),
              std::move(second.terminalName)};
  });
}

}  // namespace nRELVO100
