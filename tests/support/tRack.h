#pragma once

#include "platform/objects/tGUID.h"
#include "platform/text/tCaseInsensitiveBasicString.h"
#include "support/tTemporaryDirectory.h"

// A fresh copy of the example rack, which is the platform's directory and the topologies' while it lives, for child
// processes too. The test program NEEDS rack.
//
// The library looks for the store's client libraries once in a process, so no test may use a store wrapper without one.
class tRack {
 public:
  // In a folder of that name, which may hold any character, inside a temporary one.
  explicit tRack(const std::u8string& folderName = u8"rack");
  ~tRack();

  const std::filesystem::path& path() const { return folder; }
  std::filesystem::path storePath() const { return path() / "store.json"; }

  // Makes the folders on the way, and returns the file's full path, in UTF-8.
  std::string write(const std::filesystem::path& name, std::string_view bytes) const;

  // Of an object; an unknown name fails the test.
  static nQVVANT100::tGUID guidOf(const nQVTQXS100::tCaseInsensitiveBasicString& name);

  // These change store.json as a person would, and have this process read it at once. The first replaces the first
  // occurrence of a text, which must be there; a save lays the file out anew. The others take JSON objects.
  void edit(std::string_view from, std::string_view to) const;
  void addClasses(std::string_view json) const;
  void addObjects(std::string_view json) const;

 private:
  void appendTo(std::string_view list, std::string_view json) const;
  void writeStore(const std::string& text) const;

  tTemporaryDirectory directory;
  const std::filesystem::path folder;
  tScopedVariable platformVariable{nOS::kPlatformDirectoryVariable, utf8PathOf(folder).c_str()};
  tScopedVariable topologyVariable{"QVMestraSwitchDir", utf8PathOf(folder).c_str()};
};
