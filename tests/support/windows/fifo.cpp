/*
 * Makes no FIFO here and says so by returning false.
 */
#include "support/fifo.h"

bool makeFIFO(const std::filesystem::path&) { return false; }
