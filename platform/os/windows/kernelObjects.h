// What named mutexes and named file mappings have in common.
#pragma once

#include <windows.h>
// This one needs the above.
#include <sddl.h>

#include <memory>
#include <string>

namespace nOS {

struct tHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using tHandle = std::unique_ptr<void, tHandleCloser>;

// Calls create(attributes, full name) for an object that the processes of every signed-in account may open. The name is
// scoped to a file or folder by its identity, since a path has many spellings. Null on a failure.
template <typename tCreate>
tHandle createNamedObject(const std::string& kernelNamespace, HANDLE scope, const std::string& name, tCreate create) {
  BY_HANDLE_FILE_INFORMATION identity;
  if (!GetFileInformationByHandle(scope, &identity)) return nullptr;
  std::string fullName = kernelNamespace + "\\relvou-";
  for (const DWORD part : {identity.dwVolumeSerialNumber, identity.nFileIndexHigh, identity.nFileIndexLow}) {
    fullName += std::to_string(part) + '-';
  }
  fullName += name;

  constexpr char kAuthenticatedUsers[] = "D:(A;;GA;;;AU)";
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kAuthenticatedUsers, SDDL_REVISION_1,
                                                            &attributes.lpSecurityDescriptor, nullptr)) {
    return nullptr;
  }
  tHandle object(create(&attributes, fullName.c_str()));
  LocalFree(attributes.lpSecurityDescriptor);
  return object;
}

}  // namespace nOS
