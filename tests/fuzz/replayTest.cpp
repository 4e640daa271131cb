#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "target.h"

// Each target's program is given its own folder.
extern const char kCorpusDirectory[];

TEST(Corpus, ReplaysWithoutAFinding) {
  ASSERT_FALSE(std::filesystem::is_empty(kCorpusDirectory));
  for (const auto& entry : std::filesystem::directory_iterator(kCorpusDirectory)) {
    std::ifstream file(entry.path(), std::ios::binary);
    ASSERT_TRUE(file) << entry.path();
    std::fprintf(stderr, "%s\n", entry.path().filename().string().c_str());  // a finding ends the program
    fuzzOne(std::string(std::istreambuf_iterator<char>(file), {}));
  }
}
