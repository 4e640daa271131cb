/*
 * Starts the test program again as a child that talks over two pipes, and gives tests the POSIX
 * process calls they need, from fork and exec to a change of account. The constructor puts this
 * process's id in the child's environment, where endWithParent looks for it. The process field
 * holds the child's id until wait takes it; the zero left behind turns a later kill, such as the
 * destructor's, into nothing. Children of forkChild belong to no object, so the caller has to
 * collect them by id.
 */
#include "support/tChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

// A child learns whose it is from this variable, since its parent may be gone before it can ask.
constexpr char kParentVariable[] = "RELVOU_TEST_PARENT";

// Asks for SIGKILL when the parent goes, then ends at once if it went already, as the child of a process killed before
// the request would otherwise live on. In a pid namespace of its own, the parent has no id that the child could
// compare.
void endWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Read only after the request: a parent that ends later brings the signal, and one that ended
  // earlier shows as a changed id. The other order would leave a gap between the two.
  const pid_t now = getppid();
  if (now != parent && now != 0) _exit(125);
}

}  // namespace

void endWithParent() {
  if (const char* parent = std::getenv(kParentVariable)) endWithParent(static_cast<pid_t>(std::atol(parent)));
}

std::string becomeAnotherAccount(const std::string& sharedFolder, const std::vector<std::string>& reached) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) return "only root can play another account";
  struct stat folder;
  if (stat(sharedFolder.c_str(), &folder) != 0) return "there is no " + sharedFolder;
  // The groups change first, as setuid gives up the privilege that setgroups and setgid need.
  if (setgroups(1, &folder.st_gid) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
    return "the system lets root play no other account here";
  }
  endWithParent();  // A change of account drops the request.
  for (const std::string& path : reached) {
    std::error_code unreached;
    // A folder only has to let the account pass through, while a file must be readable. access
    // goes by the real ids, which setuid has changed too, as root called it.
    if (access(path.c_str(), std::filesystem::is_directory(path, unreached) ? X_OK : R_OK) != 0) {
      return "another account cannot reach " + path + ": a folder on its way is closed to it";
    }
  }
  return "";
}

bool preferIdForNextProcess(std::uint32_t id) {
  std::ofstream next("/proc/sys/kernel/ns_last_pid");
  // The kernel continues from the last id given, so asking for 100 writes 99. Without the flush, a
  // refused write would show only after the result was taken.
  return static_cast<bool>(next << id - 1 << std::flush);
}

std::intptr_t forkChild(int (*body)(), bool throughExit) {
  // Taken before the fork, so that the child knows the right id even if this process ends first.
  const pid_t parent = getpid();
  const pid_t id = fork();
  if (id != 0) return id;
  endWithParent(parent);
  const int result = body();
  // exit runs the handlers and static destructors that the child copied from its parent and
  // flushes the C streams; _exit skips all that.
  if (throughExit) std::exit(result);
  _exit(result);
}

int waitForForkedChild(std::intptr_t id) {
  int outcome = 0;
  waitpid(static_cast<pid_t>(id), &outcome, 0);
  return WIFEXITED(outcome) ? WEXITSTATUS(outcome) : -1;
}

void killForkedChild(std::intptr_t id) {
  ::kill(static_cast<pid_t>(id), SIGKILL);
  // Collects the killed child, which would otherwise stay as a zombie.
  waitForForkedChild(id);
}

tFilesHeld filesHeldIn(const std::string& folder) {
  namespace fs = std::filesystem;
  // The links in /proc/self/fd give resolved paths, so a folder reached through a symbolic link
  // would match none of them unless it is resolved too.
  const fs::path inside = fs::canonical(folder);
  tFilesHeld held;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    // Counts only what lies directly in the folder: neither the folder itself nor files further
    // down.
    if (error || target.parent_path() != inside) continue;
    ++held.open;
    const int flags = fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
    held.inheritable += flags >= 0 && (flags & FD_CLOEXEC) == 0;
  }
  return held;
}

void becomeRole(const std::string& role) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe");
  execl(program.c_str(), program.c_str(), kChildRoleOption, role.c_str(), static_cast<char*>(nullptr));
}

void endAfter(unsigned seconds) {
  // A handler, or an ignored signal inherited from the parent, would let the process live past the
  // alarm.
  signal(SIGALRM, SIG_DFL);
  alarm(seconds);
}

// A sanitizer's run time needs descriptors of its own to check and report.
bool useUpDescriptors() {
#ifdef RELVOU_SANITIZED
  return false;
#endif
  // open gives the lowest free number, so every number below it is taken. With 0 to 2 in use it
  // gives 3, and a limit of 3 allows no number above 2.
  const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (lowestFree < 0) return false;
  close(lowestFree);
  const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

bool unshareProcessIds() { return geteuid() == 0 && unshare(CLONE_NEWPID) == 0; }

bool closeDescriptorsAboveStandard() {
  closefrom(STDERR_FILENO + 1);
  return true;
}

bool refusesToMoveHeldFiles() { return false; }

tChildProcess::tChildProcess(const std::string& role, const std::vector<std::string>& arguments) {
  // Writing to a child that has ended then fails and writeLine throws, where the signal would end
  // the whole test program.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2];
  int fromChild[2];
  // Close-on-exec keeps these ends out of other children; a copy of the input's write end there
  // would hide the end of input from this child.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");

  std::vector<std::string> words{std::filesystem::read_symlink("/proc/self/exe"), kChildRoleOption, role};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  // Taken once words is complete, since a growing vector moves its strings and would leave these
  // pointers dangling.
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);

  // The request of endWithParent follows the thread that starts the child, not the process: every test starts its
  // children on a thread that outlives them.
  std::vector<char*> environment;
  constexpr std::size_t kNameLength = sizeof kParentVariable - 1;
  for (char** variable = environ; *variable; ++variable) {
    // A child that starts children has this variable already, naming its own parent, so the old
    // entry must go. The test for '=' spares longer names that only begin the same way.
    const bool isParent = std::strncmp(*variable, kParentVariable, kNameLength) == 0 && (*variable)[kNameLength] == '=';
    if (!isParent) environment.push_back(*variable);
  }
  std::string parent = std::string(kParentVariable) + '=' + std::to_string(getpid());
  environment.push_back(parent.data());
  environment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not carry close-on-exec, so they alone survive the exec.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  pid_t id = 0;
  const int error = posix_spawn(&id, pointers[0], &actions, nullptr, pointers.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the child's output end open, readByte would never see the end of the
  // output.
  close(toChild[0]);
  close(fromChild[1]);
  if (error != 0) throw std::runtime_error("cannot start " + role);

  process = id;
  input = toChild[1];
  output = fromChild[0];
}

tChildProcess::~tChildProcess() {
  kill();
  close(output);
}

void tChildProcess::writeLine(const std::string& line) {
  if (write(input, (line + '\n').c_str(), line.size() + 1) < 0) throw std::runtime_error("the child is gone");
}

bool tChildProcess::readByte(char& byte) { return read(output, &byte, 1) == 1; }

int tChildProcess::wait() {
  // Comes before the wait, so that a child that reads to the end of its input can finish.
  close(input);
  int outcome = 0;
  waitpid(std::exchange(process, 0), &outcome, 0);
  return WIFEXITED(outcome) ? WEXITSTATUS(outcome) : -1;
}

void tChildProcess::kill() {
  if (process == 0) return;
  ::kill(process, SIGKILL);
  wait();
}

bool tChildProcess::stop() {
  int outcome = 0;
  // WUNTRACED makes waitpid return for a stopped child as well; a stop does not use up the exit
  // code that wait collects later.
  return ::kill(process, SIGSTOP) == 0 && waitpid(process, &outcome, WUNTRACED) == process && WIFSTOPPED(outcome);
}

void tChildProcess::resume() { ::kill(process, SIGCONT); }
