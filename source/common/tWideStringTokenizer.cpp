/*
 * Walks a text once, keeping the index where the next token starts, or npos when none is left.
 */
#include "common/tWideStringTokenizer.h"

namespace nRELVO100 {

// findFrom reads both strings, so the position must stay declared after them.
tWideStringTokenizer::tWideStringTokenizer(tName text, tName delimiters)
    : text(std::move(text)), delimiters(std::move(delimiters)), position(findFrom(0, false)) {}

tName tWideStringTokenizer::nextToken() {
  // With "a,,b" the first end is 1 and the next position 3. The last end is npos, and substr then
  // takes the rest.
  const std::size_t end = findFrom(position, true);
  tName token = text.substr(position, end - position);
  position = findFrom(end, false);
  return token;
}

std::size_t tWideStringTokenizer::findFrom(std::size_t start, bool delimiter) const {
  for (std::size_t i = start; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if ((delimiters.find({&unit, 1}) != tName::npos) == delimiter) return i;
  }
  return tName::npos;
}

tNames splitItems(const tName& list, const char16_t* separators) {
  tNames items;
  for (tWideStringTokenizer tokenizer(list, separators); tokenizer.hasMoreTokens();)
    items.push_back(tokenizer.nextToken());
  return items;
}

}  // namespace nRELVO100
