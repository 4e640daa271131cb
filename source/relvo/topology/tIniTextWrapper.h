#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/iniFile.h"
#include "common/names.h"

namespace nRELVO100 {

// Typed reads from one topology file, with failures as status codes. Section and key names are case-sensitive, and
// the keys of a section come in the order of their bytes, not of their lines. For one thread at a time.
class tIniTextWrapper {
 public:
  static constexpr bool kOptional = true;
  static constexpr bool kRequired = false;

  // After a failure the object reads as an empty file.
  tIniTextWrapper(const tName& path, tStatus2& status);

  // An optional value that is absent is empty, or 0. A blank integer counts as absent.
  void getString(std::string_view section, std::string_view key, bool optional, std::string& value, tStatus2& status);
  void getInteger(std::string_view section, std::string_view key, bool optional, i32& value, tStatus2& status) const;

  // These append to two lists that run in parallel. An absent section has no keys.
  void getKeysAndValues(std::string_view section, bool allowEmpty, tNames& keys, tNames& values, tStatus2& status);
  void getSwitchNames(tNames& names, std::vector<u32>& ids, tStatus2& status) const;
  void getAnalogBusRelays(tNames& names, std::vector<std::vector<u32>>& lineLists, tStatus2& status);

  void getKeys(std::string_view section, tNames& keys, tStatus2& status) const;
  bool hasKeys(std::string_view section) const { return !entriesOf(section).empty(); }

  // Whether the key has a value that is not blank.
  bool hasValue(std::string_view section, std::string_view key) const;

 private:
  struct tDestroyer {
    void operator()(tIniFile* file) const { iniDestroy(file); }
  };

  static void reportOpenFailure(const tName& path, tStatus2& status);
  std::span<const tIniEntry> entriesOf(std::string_view section) const;

  std::unique_ptr<tIniFile, tDestroyer> file;
};

}  // namespace nRELVO100
