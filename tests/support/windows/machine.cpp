#include "support/machine.h"

#include <windows.h>

#include <stdexcept>
#include <string>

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

// Wine lets a process hold far more handles than a test can take in its time.
bool takeEveryDescriptor() { return false; }

void giveBackSomeDescriptors() {}
