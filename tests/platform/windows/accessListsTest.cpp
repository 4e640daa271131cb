// The access lists of the named objects, which only Windows has.

#include <aclapi.h>

#include "platform/os/windows/kernelObjects.h"
#include "support/status.h"
#include "support/tTemporaryDirectory.h"

namespace {

using nOS::tHandle;

// Gives the object's discretionary access list as SDDL text. The words returned on failure match
// no expected list, so a comparison fails with a readable reason. The text is copied before both
// buffers, which the system allocated, go back through LocalFree.
std::string accessListOf(HANDLE object) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS) {
    return "unreadable";
  }
  char* text = nullptr;
  ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                       nullptr);
  std::string list = text ? text : "unconvertible";
  LocalFree(text);
  LocalFree(descriptor);
  return list;
}

struct AccessLists : testing::Test {
  // The creator may read the list that it has made.
  tHandle create(const char* name) {
    // READ_CONTROL is asked for on the handle but is not part of kRights, so it does not show up
    // in the list that the tests compare.
    return nOS::createNamedObject("Local", folder.get(), name, kRights, [](auto* attributes, const char* fullName) {
      return CreateMutexExA(attributes, fullName, 0, kRights | READ_CONTROL);
    });
  }

  // SYNCHRONIZE is 0x100000 and MUTEX_MODIFY_STATE is 1, which makes the 0x100001 of the expected
  // lists.
  static constexpr DWORD kRights = SYNCHRONIZE | MUTEX_MODIFY_STATE;

  tTemporaryDirectory directory;
  // CreateFile opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
  tHandle folder{CreateFileA(directory.path().string().c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  const std::string self = nOS::nKernelObjects::ownAccount().value();
};

TEST_F(AccessLists, NameTheAccountTheSystemTheAdministratorsAndTheGroup) {
  const tHandle alone = create("Alone");
  ASSERT_TRUE(alone);
  // The P marks the list as protected, so it inherits no entries. SY is the local system, BA the
  // administrators, and BU, below, the built-in Users group.
  EXPECT_EQ(accessListOf(alone.get()), "D:P(A;;0x100001;;;" + self + ")(A;;0x100001;;;SY)(A;;0x100001;;;BA)");

  const tScopedVariable group(nOS::kPlatformGroupVariable, "Users");
  const tHandle shared = create("Shared");
  ASSERT_TRUE(shared);
  EXPECT_EQ(accessListOf(shared.get()),
            "D:P(A;;0x100001;;;" + self + ")(A;;0x100001;;;SY)(A;;0x100001;;;BA)(A;;0x100001;;;BU)");
}

TEST_F(AccessLists, AGroupThatIsNotKnownIsAFailure) {
  const tScopedVariable group(nOS::kPlatformGroupVariable, "no such group of accounts");
  EXPECT_FALSE(create("Unknown"));
}

}  // namespace
