// For tests with several processes: the test program starts itself again to play a role.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Its result is the exit code of the child.
//
// No child outlives the test program, however that ends: a killed parent takes its children with it, and they theirs.
using tChildRole = int (*)(const std::vector<std::string>& arguments);

inline std::map<std::string, tChildRole>& childRoles() {
  static std::map<std::string, tChildRole> roles;
  return roles;
}

#define CHILD_ROLE(name)                                                    \
  static int name(const std::vector<std::string>&);                         \
  static const bool name##Known = childRoles().emplace(#name, name).second; \
  static int name([[maybe_unused]] const std::vector<std::string>& arguments)

inline constexpr char kChildRoleOption[] = "--child-role";

// For a child role, before anything else: ends this process when its parent ends, and at once where the parent has
// gone already. On Windows, where the parent's job ends its children, it does nothing.
void endWithParent();

// For a child role that plays another account of the group that shares a folder: where the test runs as root on POSIX,
// makes this process nobody's, with the folder's group as its only group, and returns an empty text. Elsewhere it
// changes nothing and says why not. Where that account cannot reach one of the paths, which the test and not the
// library has made (a folder above the shared one, the libraries that it loads), it says so, and the child should end:
// a clone or a temporary folder that only its owner may enter is no fault of the library's.
std::string becomeAnotherAccount(const std::string& sharedFolder, const std::vector<std::string>& reached);

// Asks the system to give the next process that starts this id, and says whether it could: on Linux, as root. Another
// process may start in between and take it.
bool preferIdForNextProcess(std::uint32_t id);

// Where the system has fork: runs the body in a child made by fork, which then ends through exit with the body's
// result, or through _exit where asked. Gives the child's id, or 0 where there is no fork.
std::intptr_t forkChild(int (*body)(), bool throughExit);

// For a child that forkChild made: waits for its end and gives its exit code, or ends it at once.
int waitForForkedChild(std::intptr_t id);
void killForkedChild(std::intptr_t id);

// Of this process's descriptors or handles of the files in the folder: how many there are, and how many of them a
// child that the process starts would inherit.
struct tFilesHeld {
  int open = 0;
  int inheritable = 0;
};
tFilesHeld filesHeldIn(const std::string& folder);

// Where the system has exec: makes this process the test program playing the role, in place of what it runs now, with
// its id and its standard input and output. Returns only where it cannot.
void becomeRole(const std::string& role);

// Ends this process once that many seconds have passed, as a kill would: for a child that may hang.
void endAfter(unsigned seconds);

// Leaves this process no descriptor to open where the system can limit them (on Windows, no descriptor of the C run
// time), and says whether it could.
bool useUpDescriptors();

// Where the test runs as root on Linux: moves the next child of this process into a pid namespace of its own, in which
// it is pid 1, and returns true. Elsewhere it changes nothing and returns false.
bool unshareProcessIds();

// Closes every descriptor of this process but standard input, output and error, as a daemon does that closes what it
// does not know, and says whether it could. Windows has no order to close handles by: there it closes every handle of
// the platform directory's files and folders, as a program that closes the library's handles twice does.
bool closeDescriptorsAboveStandard();

// Whether the system refuses to rename or remove a file or folder that the library holds, as Windows does; POSIX lets
// that be done, and the holder finds out.
bool refusesToMoveHeldFiles();

// The child inherits the environment. Its standard input and output are pipes to this object, unbuffered on its side.
// It is killed when this object goes, if it still runs.
class tChildProcess {
 public:
  // No argument may hold a double quote or end with a backslash.
  explicit tChildProcess(const std::string& role, const std::vector<std::string>& arguments = {});
  tChildProcess(const tChildProcess&) = delete;
  tChildProcess& operator=(const tChildProcess&) = delete;
  ~tChildProcess();

  void writeLine(const std::string& line);

  // Waits for the child's next line; gives what there is when the child ends first.
  std::string readLine() {
    std::string line;
    for (char c; readByte(c) && c != '\n';) {
      if (c != '\r') line += c;
    }
    return line;
  }

  // Closes the child's input, waits for its end and gives its exit code.
  int wait();

  // Ends the child at once, without any clean-up of its own.
  void kill();

  // Stops the child where it is, as Ctrl-Z or a debugger does, with all that it holds, and lets it go on again. The
  // first says whether the system could stop it; the child is stopped once it returns true.
  bool stop();
  void resume();

 private:
  bool readByte(char& byte);

  std::intptr_t process = 0;
  std::intptr_t input = 0;
  std::intptr_t output = 0;
};
