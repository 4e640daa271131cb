#pragma once

#include "common/names.h"

namespace nRELVO100 {

// Splits a text at runs of delimiters, which match in either case. No token is empty.
class tWideStringTokenizer {
 public:
  tWideStringTokenizer(tName text, tName delimiters);

  bool hasMoreTokens() const { return position != tName::npos; }

  // Only while there are more. May throw std::bad_alloc.
  tName nextToken();

 private:
  std::size_t findFrom(std::size_t start, bool delimiter) const;

  tName text;
  tName delimiters;
  std::size_t position;
};

// The items of a list. None is empty, and blanks that separate nothing stay in them. May throw std::bad_alloc.
tNames splitItems(const tName& list, const char16_t* separators = u",");

}  // namespace nRELVO100
