/*
 * Makes the FIFO with mkfifo, and gives false for any failure, such as a path that already exists.
 */
#include "support/fifo.h"

#include <sys/stat.h>

bool makeFIFO(const std::filesystem::path& path) { return mkfifo(path.c_str(), 0644) == 0; }
