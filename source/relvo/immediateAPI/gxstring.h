// Between the host's handles and the library's strings and vectors. Each function takes a pointer to the caller's
// handle variable. For an input, null at any level is empty; for an output, a null pointer is kStatusCannotHandle. So
// is a negative length or count.
//
// A failure leaves an output that the caller can read and dispose of.
#pragma once

#include <string>
#include <vector>

#include "common/names.h"
#include "platform/host/handles.h"

namespace nRELVO100 {

tName copyHostStringToWide(const tHostString* string, tStatus2& status);
tNames copyHostArrayToWide(const tHostStringArray* array, tStatus2& status);

// Drops one zero at the end.
std::string copyHostStringToNarrow(const tHostString* string, tStatus2& status);

// An empty text is written even after a failure.
void copyWideToHostString(const tName& text, tHostString* string, tStatus2& status);

void copyWideStringsToHostArray(const tNames& texts, tHostStringArray* array, tStatus2& status);

// Empty strings fill up the shorter rows.
void copyWideStringsToHostArray(const std::vector<tNames>& rows, tHostStringTable* table, tStatus2& status);

// These two write even after a failure. A row of the table is its length, its values, and zeros.
void copyU32sToHostArray(const std::vector<u32>& values, tHostU32Array* array, tStatus2& status);
void copyU32MatrixToHostArray(const std::vector<std::vector<u32>>& rows, tHostU32Table* table, tStatus2& status);

}  // namespace nRELVO100
