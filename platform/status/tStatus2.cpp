#include "platform/status/tStatus2.h"

#include <new>

namespace nQVTRAK100 {

// The texts are copied because a status may outlive the library that reported into it.
struct tStatus2::tImplementation {
  std::string component;
  std::string file;
  u32 line;
  std::unique_ptr<iStatusDescription> description;
};

tStatus2::tStatus2() noexcept = default;
tStatus2::tStatus2(const tStatus2& other) noexcept { merge(other); }
tStatus2::~tStatus2() = default;

tStatus2& tStatus2::operator=(const tStatus2& other) noexcept {
  if (this != &other) {
    clear();
    merge(other);
  }
  return *this;
}

const char* tStatus2::getComponent() const noexcept { return implementation ? implementation->component.c_str() : ""; }
const char* tStatus2::getFile() const noexcept { return implementation ? implementation->file.c_str() : ""; }
u32 tStatus2::getLine() const noexcept { return implementation ? implementation->line : 0; }

iStatusDescription* tStatus2::getDescription() noexcept {
  return implementation ? implementation->description.get() : nullptr;
}

const iStatusDescription* tStatus2::getDescription() const noexcept {
  return implementation ? implementation->description.get() : nullptr;
}

void tStatus2::setCode(i32 newCode) noexcept {
  if (!replaces(newCode, code)) return;
  implementation.reset();
  code = newCode;
}

void tStatus2::_allocateImplementationObject(i32 newCode, const char* component, const char* file, u32 line,
                                             const iStatusDescription* description) noexcept {
  if (!replaces(newCode, code)) return;
  code = newCode;
  try {
    implementation.reset(new tImplementation{component, file, line, description ? description->copy() : nullptr});
  } catch (const std::bad_alloc&) {
    implementation.reset();
  }
}

void tStatus2::merge(const tStatus2& other) noexcept {
  if (other.implementation) {
    _allocateImplementationObject(other.code, other.getComponent(), other.getFile(), other.getLine(),
                                  other.getDescription());
  } else {
    setCode(other.code);
  }
}

void tStatus2::clear() noexcept {
  implementation.reset();
  code = kStatusSuccess;
}

std::string tStatus2::toText() const {
  std::string text = std::to_string(code);
  if (implementation) {
    text += " (" + implementation->component + ", " + implementation->file + ":" + std::to_string(getLine()) + ")";
  }
  const std::string details = getDescription() ? getDescription()->toText() : "";
  return details.empty() ? text : text + " " + details;
}

}  // namespace nQVTRAK100
