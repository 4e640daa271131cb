/*
 * Writes one key path into the 64-bit and the 32-bit view of the machine's registry with a
 * different text in each, and checks that readKey returns the text of the view it is asked for,
 * before and after a registry.json is written to the platform directory.
 */
#include <gmock/gmock.h>
#include <windows.h>

#include "platform/registry/registry.h"
#include "support/tTemporaryDirectory.h"

namespace {

using nRegistry::readKey;
using nRegistry::tRegistryKey;
using nRegistry::tRegistryView;

TEST(SystemRegistry, HasTwoViewsAndNoFileTakesItsPlace) {
  const tTemporaryDirectory directory;
  const tScopedVariable variable(nOS::kPlatformDirectoryVariable, directory.path().string().c_str());
  const std::string path = "Software\\" + directory.path().filename().string();
  EXPECT_FALSE(readKey(path, tRegistryView::kDefault));

  for (const auto& [view, text] : {std::pair{KEY_WOW64_64KEY, L"wide"}, {KEY_WOW64_32KEY, L"thin"}}) {
    HKEY key = nullptr;
    const LSTATUS result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                           KEY_SET_VALUE | view, nullptr, &key, nullptr);
    if (result == ERROR_ACCESS_DENIED) GTEST_SKIP() << "this user may not write to the machine's registry";
    const auto* const bytes = reinterpret_cast<const BYTE*>(text);
    // Five characters are four letters and the terminating null, which the size of REG_SZ data has
    // to include.
    RegSetValueExW(key, L"Path", 0, REG_SZ, bytes, 5 * sizeof(wchar_t));
    // The number borrows its bytes from the text. The keys expected below hold Path alone, so
    // readKey has to leave out a value that is not a string.
    RegSetValueExW(key, L"Number", 0, REG_DWORD, bytes, sizeof(DWORD));
    RegCloseKey(key);
  }
  EXPECT_EQ(readKey(path, tRegistryView::kDefault), (tRegistryKey{{u"Path", u"wide"}}));
  EXPECT_EQ(readKey(path, tRegistryView::k32Bit), (tRegistryKey{{u"Path", u"thin"}}));

  directory.write("registry.json", "{}");
  EXPECT_EQ(readKey(path, tRegistryView::kDefault), (tRegistryKey{{u"Path", u"wide"}}));

  for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), view, 0);
}

}  // namespace
