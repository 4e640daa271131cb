/*
 * Checks that the time to load an INI section grows roughly in line with its number of keys. The
 * file is written before the timed loop, which reads it afresh each time.
 */
#include "common/iniFile.h"
#include "frame/targets.h"
#include "support/tTemporaryDirectory.h"

namespace nRELVO100 {
namespace {

tTimeTarget::tWork loadingSectionOf(std::size_t keys) {
  return [keys](benchmark::State& state) {
    std::string text = "[Relays]\n";
    for (std::size_t i = 0; i < keys; ++i) text += "k" + std::to_string(i) + " = \"r0, c0\"\n";
    const tTemporaryDirectory directory;
    const std::string path = directory.write("keys.ini", text);

    for (auto _ : state) {
      tIniFile file;
      require(iniLoadFile(file, path.c_str()) == kIniLoaded, "the file loads");
      require(file.sections.at(0).entries.size() == keys, "every key is there");
    }
  };
}

// Ten times the keys may take 15 times as long, while quadratic loading would come near 100.
const tTimeTarget kLoading{"loading an INI section of 20,000 keys against one of 2,000", 15, loadingSectionOf(20'000),
                           loadingSectionOf(2'000)};

}  // namespace
}  // namespace nRELVO100
