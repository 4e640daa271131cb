#pragma once

#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/objects/tObject.h"
#include "platform/status/codes.h"

namespace nQVTRAK100 {

// What a failure says beyond its code.
class PLATFORM_API iStatusDescription : public virtual nQVVANT100::tObject {
 public:
  virtual std::unique_ptr<iStatusDescription> copy() const = 0;
  virtual std::string toText() const = 0;
};

// The outcome of a chain of operations. A negative code is a failure, a positive one a warning.
//
// Everything that records follows one rule: a failure stays, a warning gives way only to a failure, and success gives
// way to anything. Nothing here throws: when memory runs out, the code is kept without its site and description.
class PLATFORM_API tStatus2 {
 public:
  tStatus2() noexcept;
  tStatus2(const tStatus2& other) noexcept;
  tStatus2& operator=(const tStatus2& other) noexcept;
  ~tStatus2();

  i32 getCode() const noexcept { return code; }
  bool isFatal() const noexcept { return code < 0; }
  bool isNotFatal() const noexcept { return code >= 0; }

  // The reporting site: empty texts and line 0 for a bare code.
  const char* getComponent() const noexcept;
  const char* getFile() const noexcept;
  u32 getLine() const noexcept;

  // Null when there is none. Owned by the status.
  iStatusDescription* getDescription() noexcept;
  const iStatusDescription* getDescription() const noexcept;

  // Records a bare code.
  void setCode(i32 newCode) noexcept;

  // Records a code with its site, and a copy of the description if there is one.
  void _allocateImplementationObject(i32 newCode, const char* component, const char* file, u32 line,
                                     const iStatusDescription* description = nullptr) noexcept;

  // Records what a step on a status of its own came to.
  void merge(const tStatus2& other) noexcept;

  void clear() noexcept;

  // One line for people, in UTF-8: the code, the site and the description.
  std::string toText() const;

 private:
  struct tImplementation;

  std::unique_ptr<tImplementation> implementation;
  i32 code = kStatusSuccess;
};

// The rule of tStatus2, for a plain code.
constexpr bool replaces(i32 newCode, i32 code) { return code == 0 ? newCode != 0 : code > 0 && newCode < 0; }

constexpr void mergeCode(i32& code, i32 newCode) {
  if (replaces(newCode, code)) code = newCode;
}

}  // namespace nQVTRAK100
