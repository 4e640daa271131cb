#include "support/machine.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

// Every test program writes the same value, so that they may run side by side.
void installOnThisMachine() {
  wchar_t folder[MAX_PATH];
  const DWORD length = GetFullPathNameW(L"" RELVOU_BUILD_DIR "/bin/", MAX_PATH, folder, nullptr);
  if (length == 0 || length >= MAX_PATH) throw std::runtime_error("the build's folder has no full path");
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Valdrex\\Quorrex", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    throw std::runtime_error("this account may not write the machine's registry");
  }
  const auto* const bytes = reinterpret_cast<const BYTE*>(folder);
  const LSTATUS result = RegSetValueExW(key, L"CurrentVrxPath", 0, REG_SZ, bytes, (length + 1) * sizeof(wchar_t));
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) throw std::runtime_error("the registry value cannot be written");
}

namespace {

std::vector<int> taken;
std::vector<HANDLE> takenHandles;

}  // namespace

// Wine lets a process hold more handles than a test can take in its time. What runs out first is the C run time's
// table of descriptors, which each file that the library reads as a stream needs.
const char* whyDescriptorsCannotRunOut() { return nullptr; }

bool takeEveryDescriptor() {
  for (int descriptor; (descriptor = _open("NUL", _O_RDONLY)) >= 0;) taken.push_back(descriptor);
  return errno == EMFILE || errno == ENFILE;
}

void giveBackSomeDescriptors() {
  for (int i = 0; i < 8 && !taken.empty(); ++i) {
    _close(taken.back());
    taken.pop_back();
  }
  for (int i = 0; i < 8 && !takenHandles.empty(); ++i) {
    CloseHandle(takenHandles.back());
    takenHandles.pop_back();
  }
}

bool giveBackOne() {
  if (!takenHandles.empty()) {
    CloseHandle(takenHandles.back());
    takenHandles.pop_back();
    return true;
  }
  if (taken.empty()) return false;
  _close(taken.back());
  taken.pop_back();
  return true;
}

// Asking a duplicate for its size makes Wine fetch a descriptor for it, which it keeps while the handle lives.
bool takeEveryHandle() {
  wchar_t program[MAX_PATH];
  if (GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) return false;
  const HANDLE file = CreateFileW(program, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  takenHandles.push_back(file);
  constexpr std::size_t kMostHandles = 200000;
  takenHandles.reserve(kMostHandles);
  while (takenHandles.size() < kMostHandles) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      return true;
    }
    takenHandles.push_back(copy);
    LARGE_INTEGER size;
    if (!GetFileSizeEx(copy, &size)) return true;
  }
  return false;
}

int roundsHere([[maybe_unused]] int onPOSIX, [[maybe_unused]] int onWindows) { return onWindows; }

double multipleHere([[maybe_unused]] double onPOSIX, [[maybe_unused]] double onWindows) { return onWindows; }
