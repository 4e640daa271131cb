#include "platform/registry/registry.h"

#include "platform/diagnostics/diagnostics.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/modules.h"
#include "platform/text/json.h"
#include "platform/text/utf8.h"

namespace nRegistry {
namespace {

using nQVTQXS100::fromUTF8;

constexpr std::string_view kFolderPlaceholder = "%PlatformLibraryFolder%";

std::u16string expand(std::string_view value) {
  if (!value.starts_with(kFolderPlaceholder)) return fromUTF8(value);
  return nOS::getModuleDirectory(kFolderPlaceholder.data()) + fromUTF8(value.substr(kFolderPlaceholder.size()));
}

std::optional<tRegistryKey> readKeyFromFile(const std::string& file, std::string path, tRegistryView view,
                                            bool* isExhausted) {
  nOS::tOpenFailure failure;
  const std::optional<std::string> text = nOS::readWholeFile(file, &failure);
  if (!text && failure.outcome == nOS::tOpenOutcome::kMissing) return std::nullopt;
  if (!text && failure.outcome == nOS::tOpenOutcome::kExhausted) {
    if (isExhausted) *isExhausted = true;
    return std::nullopt;
  }
  std::string fault = "it cannot be read, or it is a link, no regular file, or a file that another account may change";
  const nJSON::tDocument keys = text ? nJSON::parse(*text, fault) : nullptr;
  if (!keys) _kevLogEvent("relvou_platform", "registry", kEventLevelError, "", "%s: %s\n", file.c_str(), fault.c_str());

  if (view == tRegistryView::k32Bit) path.insert(path.find('\\') + 1, "WOW6432Node\\");
  const cJSON* const key = cJSON_GetObjectItem(keys.get(), path.c_str());
  if (!cJSON_IsObject(key)) return std::nullopt;

  tRegistryKey values;
  for (const cJSON* value = key->child; value; value = value->next) {
    if (cJSON_IsString(value)) values.emplace(fromUTF8(value->string), expand(value->valuestring));
  }
  return values;
}

}  // namespace

std::optional<tRegistryKey> readKey(const std::string& path, tRegistryView view, bool* isExhausted) {
  if (isExhausted) *isExhausted = false;
  if (nOS::hasSystemRegistry()) return nOS::readSystemRegistryKey(path, view);
  const std::optional<std::string> directory = nOS::getPlatformDirectory();
  if (!directory) return std::nullopt;
  return readKeyFromFile(nOS::toNativePath(*directory + "/registry.json"), path, view, isExhausted);
}

}  // namespace nRegistry
