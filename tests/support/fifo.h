#pragma once

#include <filesystem>

// Makes a FIFO at the path, where the system has FIFOs in its folders; false where it has none, as on Windows.
bool makeFIFO(const std::filesystem::path& path);
