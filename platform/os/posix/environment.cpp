#include "platform/os/environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace nOS {

std::optional<std::string> getEnvironmentVariable(const char* name) {
  const char* const value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

namespace {

// Whether the list, which ends at a null, has the entry at the index.
bool holdsAt(char* const* list, std::size_t index, const char* entry) {
  for (std::size_t i = 0; i < index; ++i) {
    if (!list[i]) return false;
  }
  return list[index] == entry;
}

}  // namespace

// The store asks at every call whether its variable still has the value that it was read with, and getenv compares
// the name with every entry before it. So each thread remembers the entry that held the variable, and checks only that
// it is still there. The environment changes through setenv, putenv and unsetenv, or a new list in environ (changing
// the list's pointers is undefined): setenv and putenv give the first entry of a name a new text, or add a name after
// the others, and unsetenv moves the entries after those that it removes. So while the list and that entry are still
// where they were, the entry is still the first of its name, and its text gives the value, even where putenv's caller
// changed it in place.
bool environmentVariableEquals(const char* name, std::string_view value) {
  struct tSeen {
    char** list = nullptr;
    std::size_t index = 0;
    const char* entry = nullptr;
  };
  thread_local tSeen seen;
  const std::size_t length = std::strlen(name);
  const auto isOfName = [&](const char* entry) {
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
  };

  char** const list = environ;
  if (!list) return false;
  if (list != seen.list || !holdsAt(list, seen.index, seen.entry) || !isOfName(seen.entry)) {
    std::size_t index = 0;
    while (list[index] && !isOfName(list[index])) ++index;
    seen = list[index] ? tSeen{list, index, list[index]} : tSeen{};
    if (!seen.entry) return false;
  }
  return std::string_view(seen.entry + length + 1) == value;
}

void setEnvironmentVariable(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }

}  // namespace nOS
