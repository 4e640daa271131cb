#pragma once

#include <vector>

#include "common/names.h"

namespace nRELVO100 {

class tSwitchState;

// Reads the two files that describe a device: the switch file (".shw") with its relays, and the topology file (".top")
// with its channels and the ways to connect them. Both lie in the folder "TopFiles\<folderName>" of the directory that
// kDirectoryVariable names, and their names are given without the extension.
//
// Reading ends at the first failure. What was stored or handed out before it stays.
class RELVOU_API tTopology {
 public:
  static constexpr char kDirectoryVariable[] = "QVMestraSwitchDir";

  explicit tTopology(tStatus2&) {}
  virtual ~tTopology() = default;

  // Fills a new switch state.
  void readFilesAndSetSwitchState(const tName& folderName, const tName& switchFileName, const tName& topologyFileName,
                                  const tName& topologyName, tSwitchState& state, tStatus2& status) const;

  // Brings a filled state's relays and matrix cells back to how the file has them, though without the pairs that are
  // connected at start. Recorded paths and everything else stay.
  void initializeConnectionStateAndRelayState(const tName& folderName, const tName& topologyFileName,
                                              tSwitchState& state, tStatus2& status) const;

  // These replace the lists with one for each key of the section, in natural order: the key, then its items.
  static void getMuxListForSFP(const tName& folderName, const tName& topologyFileName, std::vector<tNames>& lists,
                               tStatus2& status);
  static void getAnalogBusList(const tName& folderName, const tName& topologyFileName, std::vector<tNames>& lists,
                               tStatus2& status);

  // Replaces the list with the pairs that are connected at start, each as it is written: "a->b".
  static void getInitiallyConnectedChannelState(const tName& folderName, const tName& switchFileName,
                                                const tName& topologyFileName, tNames& pairs, tStatus2& status);

  // The two halves of readFilesAndSetSwitchState. Only one thread at a time reads.
  static void buildTopologyFilePaths(const tName& folderName, const tName& switchFileName,
                                     const tName& topologyFileName, tName& switchFilePath, tName& topologyFilePath,
                                     tStatus2& status);
  static void readFilesLocked(const tName& switchFilePath, const tName& topologyFilePath, const tName& topologyName,
                              tSwitchState& state, tStatus2& status);

  // Splits "a->b" at its first arrow, and trims nothing.
  static void splitConnectionKey(const tName& key, tName& a, tName& b, tStatus2& status);
};

}  // namespace nRELVO100
