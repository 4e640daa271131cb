/*
 * Copies the built rack into a temporary folder and changes its store.json as plain text. Each
 * change reads the whole file, alters it in memory and ends in writeStore, which closes the store
 * after writing so that this process does not go on with the old content.
 */
#include "support/tRack.h"

#include "platform/store/tHOLConfiguration.h"
#include "support/status.h"

namespace fs = std::filesystem;

tRack::tRack(const std::u8string& folderName) : folder(directory.path() / folderName) {
  fs::copy(RELVOU_BUILD_DIR "/rack", path(), fs::copy_options::recursive);
}

std::string tRack::write(const fs::path& name, std::string_view bytes) const {
  // The directory takes names relative to its own root, so "store.json" becomes "rack/store.json"
  // for the default folder.
  return directory.write(fs::relative(folder, directory.path()) / name, bytes);
}

// Windows does not remove a file that is mapped.
tRack::~tRack() { nQVSTOVAI100::closeStore(); }

nQVVANT100::tGUID tRack::guidOf(const nQVTQXS100::tCaseInsensitiveBasicString& name) {
  nQVTRAK100::tStatus2 status;
  const tYZGUID guid = nQVHOLM100::tDeviceConfiguration().getDeviceGuidByDeviceIdentifier(name, status);
  EXPECT_OK(status) << toUTF8(name);
  return guid;
}

void tRack::edit(std::string_view from, std::string_view to) const {
  std::string text = readFile(storePath());
  const std::size_t position = text.find(from);
  ASSERT_NE(position, text.npos) << from;
  writeStore(text.replace(position, from.size(), to));
}

void tRack::addClasses(std::string_view json) const { appendTo("\"classes\"", json); }

void tRack::addObjects(std::string_view json) const { appendTo("\"objects\"", json); }

void tRack::appendTo(std::string_view list, std::string_view json) const {
  std::string text = readFile(storePath());
  std::size_t end = text.find('[', text.find(list));
  // Goes from bracket to bracket until the list's own one closes: in [{"a": [1]}] the depth runs
  // 1, 2, 1, 0. The leading comma of the insertion needs a list that already has an element.
  for (int depth = 1; depth > 0; depth += text.at(end) == '[' ? 1 : -1) end = text.find_first_of("[]", end + 1);
  writeStore(text.insert(end, "," + std::string(json)));
}

void tRack::writeStore(const std::string& text) const {
  write("store.json", text);
  nQVSTOVAI100::closeStore();
}
