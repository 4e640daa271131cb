// What named mutexes and named file mappings have in common.
#pragma once

#include <windows.h>
// These need the above.
#include <sddl.h>
#include <securitybaseapi.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/os/environment.h"

namespace nOS {

struct tHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using tHandle = std::unique_ptr<void, tHandleCloser>;

// Names the group of the accounts that configure carriers together, beside the one that runs the process.
inline constexpr char kPlatformGroupVariable[] = "RELVOU_PLATFORM_GROUP";

namespace nKernelObjects {

struct tLocalFree {
  void operator()(void* memory) const { LocalFree(memory); }
};

inline std::optional<std::string> toText(PSID sid) {
  char* text = nullptr;
  if (!ConvertSidToStringSidA(sid, &text)) return std::nullopt;
  const std::unique_ptr<char, tLocalFree> owned(text);
  return std::string(text);
}

inline std::optional<std::string> ownAccount() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
  const tHandle owned(token);
  alignas(TOKEN_USER) unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) return std::nullopt;
  return toText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

// Empty when no group is set; null when the group that is set is unknown, which is a failure and not a reason to
// leave it out.
inline std::optional<std::string> platformGroup() {
  const std::string name = getEnvironmentVariable(kPlatformGroupVariable).value_or("");
  if (name.empty()) return std::string();
  unsigned char sid[SECURITY_MAX_SID_SIZE];
  DWORD sidSize = sizeof sid;
  char domain[256];
  DWORD domainSize = sizeof domain;
  SID_NAME_USE kind;
  if (!LookupAccountNameA(nullptr, name.c_str(), sid, &sidSize, domain, &domainSize, &kind)) return std::nullopt;
  return toText(sid);
}

// The account that runs the process, the system, the administrators and the platform's group, each with the given
// rights and no more; nobody else, and nothing inherited.
inline std::optional<std::string> accessList(DWORD rights) {
  const std::optional<std::string> own = ownAccount();
  const std::optional<std::string> group = platformGroup();
  if (!own || !group) return std::nullopt;
  char mask[16];
  std::snprintf(mask, sizeof mask, "0x%lx", rights);
  std::string list = "D:P";
  for (const std::string& trustee : {*own, std::string("SY"), std::string("BA"), *group}) {
    if (!trustee.empty()) list += std::string("(A;;") + mask + ";;;" + trustee + ')';
  }
  return list;
}

}  // namespace nKernelObjects

// Calls create(attributes, full name) for an object that only the accounts of nKernelObjects::accessList may open, and
// only with the rights given. The name is scoped to a file or folder by its identity, since a path has many
// spellings. Null on a failure.
template <typename tCreate>
tHandle createNamedObject(const std::string& kernelNamespace, HANDLE scope, const std::string& name, DWORD rights,
                          tCreate create) {
  BY_HANDLE_FILE_INFORMATION identity;
  if (!GetFileInformationByHandle(scope, &identity)) return nullptr;
  std::string fullName = kernelNamespace + "\\relvou-";
  for (const DWORD part : {identity.dwVolumeSerialNumber, identity.nFileIndexHigh, identity.nFileIndexLow}) {
    fullName += std::to_string(part) + '-';
  }
  fullName += name;

  const std::optional<std::string> list = nKernelObjects::accessList(rights);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (!list || !ConvertStringSecurityDescriptorToSecurityDescriptorA(list->c_str(), SDDL_REVISION_1,
                                                                     &attributes.lpSecurityDescriptor, nullptr)) {
    return nullptr;
  }
  tHandle object(create(&attributes, fullName.c_str()));
  LocalFree(attributes.lpSecurityDescriptor);
  return object;
}

}  // namespace nOS
