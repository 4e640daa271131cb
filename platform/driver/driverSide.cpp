#include "platform/driver/driverSide.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/diagnostics/diagnostics.h"
#include "platform/driver/tDriverBroker.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/text/utf8.h"

namespace nQVBROD120 {
namespace {

constexpr char kSeparators[] = "/\\";
constexpr std::size_t kLongestPath = 4096;

// Without the white space at its end; empty when the file cannot be read, and the failure says why. Null where the
// line is longer than a path may be or holds a control character, as a zero, which would cut the name short.
std::optional<std::string> readFirstLine(const std::string& path, nOS::tOpenFailure& failure) {
  const nOS::tFile file = nOS::openForReading(path, &failure);
  if (!file) return "";
  std::string line;
  for (int c; line.size() <= kLongestPath && (c = std::fgetc(file.get())) != EOF && c != '\n';) {
    line += static_cast<char>(c);
  }
  line.erase(line.find_last_not_of(" \t\r") + 1);
  const bool isWhole = line.size() <= kLongestPath && std::none_of(line.begin(), line.end(), [](char c) {
                         return static_cast<unsigned char>(c) < 0x20;
                       });
  return isWhole ? std::optional(line) : std::nullopt;
}

bool isAbsolute(const std::string& path) { return path.find_first_of(kSeparators) == 0 || path.find(':') == 1; }

// With the separator at its end.
std::string getOwnDirectory() {
  char buffer[kLongestPath];
  const std::string path = nOS::getModuleFileName(kSeparators, buffer, sizeof buffer) ? buffer : "";
  return path.substr(0, path.find_last_of(kSeparators) + 1);
}

std::string locate(const std::string& name, const std::string& platformDirectory) {
  if (isAbsolute(name)) return name;
  return nOS::pathExists(platformDirectory + name) ? platformDirectory + name : getOwnDirectory() + name;
}

nOS::tModule refuse(const char* reason, const std::string& path, tStatus2& status, i32 code = kStatusNoDriverSide) {
  _kevLogEvent("platform", "driverSide", kEventLevelError, "", "No driver side: %s %s\n", path.c_str(), reason);
  status.setCode(code);
  return nullptr;
}

}  // namespace

nOS::tModule loadDriverSide(tStatus2& status) {
  const std::optional<std::string> platformDirectory = nOS::getPlatformDirectory();
  if (!platformDirectory)
    return refuse("is not set", nOS::kPlatformDirectoryVariable, status, kStatusNoPlatformDirectory);
  const std::string directory = *platformDirectory + '/';
  nOS::tOpenFailure failure;
  const std::optional<std::string> line = readFirstLine(directory + kDriverSideFileName, failure);
  if (failure.outcome == nOS::tOpenOutcome::kExhausted) {
    return refuse("cannot be opened: the system has no descriptor left for the process", failure.path, status,
                  kStatusTooManyOpenFiles);
  }
  if (!line) {
    return refuse("names no library: its first line is too long for a path or holds a control character",
                  directory + kDriverSideFileName, status);
  }
  const std::string& name = *line;
  if (name.empty()) return refuse("is missing, refused or names no library", directory + kDriverSideFileName, status);

  // A library of the platform directory is one of its files, and trusted no more than they are: a link, or one that an
  // account outside the group may write or owns, would have every caller run whatever that account put there.
  const std::string path = locate(name, directory);
  if (!isAbsolute(name) && path == directory + name) {
    const nOS::tOpenedFile checked = nOS::openOwnFile(path, nOS::tOpenPurpose::kRead);
    if (checked.outcome == nOS::tOpenOutcome::kRefused) {
      return refuse((std::string("is not loaded: ") + nOS::describe(checked.refusal)).c_str(), path, status);
    }
    if (checked.outcome == nOS::tOpenOutcome::kExhausted) {
      return refuse("cannot be opened: the system has no descriptor left for the process", path, status,
                    kStatusTooManyOpenFiles);
    }
  }
  nOS::tModule library(nOS::loadModule(nQVTQXS100::fromUTF8(path)));
  return library ? std::move(library) : refuse("does not load", path, status);
}

}  // namespace nQVBROD120
