// A fuzz target is one short file, NAME.cpp, that defines fuzzOne, and a few inputs in corpus/NAME/. It is linked
// either with libFuzzer (scripts/fuzz) or with a test that replays those inputs.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Gives the bytes to the code under test. A crash, a hang, a leak or a broken promise is a finding.
void fuzzOne(std::string_view input);

inline void require(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "Broken promise: %s\n", promise);
  std::abort();
}
