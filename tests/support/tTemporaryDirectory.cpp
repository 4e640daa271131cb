/*
 * Creates a randomly named directory, writes files below it and removes it at the end.
 */
#include "support/tTemporaryDirectory.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

tTemporaryDirectory::tTemporaryDirectory() {
  std::random_device random;
  do {
    // create_directory returns false for a directory that exists already, and the loop then draws
    // another number.
    root = fs::temp_directory_path() / ("relvou-" + std::to_string(random()));
  } while (!fs::create_directory(root));
}

tTemporaryDirectory::~tTemporaryDirectory() {
  // Keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

std::string tTemporaryDirectory::write(const fs::path& name, std::string_view bytes) const {
  const fs::path file = root / name;
  fs::create_directories(file.parent_path());
  // The unnamed stream closes with this statement, so the file is complete before its path is
  // returned.
  std::ofstream(file, std::ios::binary) << bytes;
  return utf8PathOf(file);
}

std::string readFile(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}
