// Where the files lie, and the lists that are handed to clients. Reading into a switch state is in topologyReading.cpp.

#include "relvo/topology/tTopology.h"

#include "common/tWideStringTokenizer.h"
#include "platform/os/environment.h"
#include "platform/text/utf8.h"
#include "relvo/topology/tIniTextWrapper.h"
#include "relvo/topology/tNaturalOrderSorter.h"
#include "relvo/topology/topologyFormat.h"

namespace nRELVO100 {
namespace {

using namespace nTopologyFormat;

constexpr tFailure kNoArrow{kStatusMalformedTopologyFile, kUnit, 458};
constexpr tFailure kDirectoryNotSet{kStatusNoTopologyDirectory, kUnit, 1114};

// The switch file's path is discarded, so folderName merely fills its place and shows up in the
// failure when the directory is not set. In that case topologyFilePath stays empty and the status
// is fatal, which makes the wrapper read as an empty file.
tIniTextWrapper openTopologyFile(const tName& folderName, const tName& topologyFileName, tStatus2& status) {
  tName switchFilePath, topologyFilePath;
  tTopology::buildTopologyFilePaths(folderName, folderName, topologyFileName, switchFilePath, topologyFilePath, status);
  return tIniTextWrapper(topologyFilePath, status);
}

void readSortedListSection(tIniTextWrapper& file, std::string_view section, std::vector<tNames>& lists,
                           tStatus2& status) {
  // Cleared first, so that a failed read leaves no lists from an earlier call.
  lists.clear();
  tNames keys, values;
  file.getKeysAndValues(section, /*allowEmpty=*/true, keys, values, status);
  if (status.isFatal()) return;

  tNaturalOrderSorter sorter;
  // Keys arrive in byte order, so "ch10" has index 0 and "ch2" has index 1. The sorter yields 1,
  // then 0, and the same index picks the value, so each key stays with its items.
  for (u32 index = 0; index < keys.size(); ++index) sorter.add(keys[index], index);
  for (const u32 index : sorter) {
    tNames list = splitItems(values[index]);
    list.insert(list.begin(), keys[index]);
    lists.push_back(std::move(list));
  }
}

}  // namespace

void tTopology::getMuxListForSFP(const tName& folderName, const tName& topologyFileName, std::vector<tNames>& lists,
                                 tStatus2& status) {
  guarded(status, [&] {
    tIniTextWrapper file = openTopologyFile(folderName, topologyFileName, status);
    // The second section is a fallback for a file whose MuxList has no keys. The two are not
    // merged.
    readSortedListSection(file, file.hasKeys(kMuxList) ? kMuxList : kDisplayOnlyMuxList, lists, status);
  });
}

void tTopology::getAnalogBusList(const tName& folderName, const tName& topologyFileName, std::vector<tNames>& lists,
                                 tStatus2& status) {
  guarded(status, [&] {
    tIniTextWrapper file = openTopologyFile(folderName, topologyFileName, status);
    readSortedListSection(file, kAnalogBusList, lists, status);
  });
}

void tTopology::getInitiallyConnectedChannelState(const tName& folderName, const tName& /*switchFileName*/,
                                                  const tName& topologyFileName, tNames& pairs, tStatus2& status) {
  // A status that is fatal on entry leaves the caller's list as it is, while a failure to open the
  // file leaves it empty.
  if (status.isFatal()) return;
  pairs.clear();
  openTopologyFile(folderName, topologyFileName, status).getKeys(kInitiallyConnected, pairs, status);
}

void tTopology::buildTopologyFilePaths(const tName& folderName, const tName& switchFileName,
                                       const tName& topologyFileName, tName& switchFilePath, tName& topologyFilePath,
                                       tStatus2& status) {
  guarded(status, [&] {
    const std::optional<std::string> value = nOS::getEnvironmentVariable(kDirectoryVariable);
    const tName variable = u"%" + nQVTQXS100::fromUTF8(kDirectoryVariable) + u"%";

    tName directory = value ? nQVTQXS100::fromUTF8(*value) : variable;
    // With the directory "D:\Sw\" or "D:\Sw", the folder "A" and the switch file "B", the path is
    // "D:\Sw\TopFiles\A\B.shw" either way. One backslash is removed, not a run of them.
    if (directory.str().ends_with(u'\\')) directory = directory.substr(0, directory.size() - 1);
    const tName folder = directory + uR"(\TopFiles\)" + folderName + u"\\";
    const tName switchFile = folder + switchFileName + u".shw";
    // Without the variable, the failure shows it in the path that it should have led to, so that whoever reads the
    // failure knows which variable to set.
    if (!value) return kDirectoryNotSet.record(tDescription().set(kUsageFilePath, switchFile), status);
    // Both results are written after the last check, so an unset variable leaves the caller's
    // strings unchanged.
    switchFilePath = switchFile;
    topologyFilePath = folder + topologyFileName + u".top";
  });
}

void tTopology::splitConnectionKey(const tName& key, tName& a, tName& b, tStatus2& status) {
  constexpr std::u16string_view kArrow = u"->";
  guarded(status, [&] {
    // "a->b->c" gives "a" and "b->c", and "->b" gives an empty first name without a failure, which
    // is left to the caller. Without an arrow neither output changes.
    const std::size_t arrow = key.str().find(kArrow);
    if (arrow == tName::npos) return kNoArrow.record(status);
    a = key.substr(0, arrow);
    b = key.substr(arrow + kArrow.size());
  });
}

}  // namespace nRELVO100
