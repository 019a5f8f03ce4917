// Comparisons of record trees for the round-trip tests.
#pragma once

#include "records/record.h"

#include <string>
#include <string_view>

namespace fbx_test {

// Same names, types and payloads; reals bit for bit, except that any NaN equals any NaN.
bool same_tree(const fbx_io::document& a, const fbx_io::document& b, std::string& diff);

// What survives a trip through the other encoding: integers equal integers and reals equal
// reals (exactly) whatever their width, arrays equal the plain lists of 6.x text, and a binary
// object name "N\x00\x01C" equals "C::N".
bool same_values(const fbx_io::document& a, const fbx_io::document& b, std::string& diff);

// The document without what the writer makes itself: top-level FileId, CreationTime and
// Creator, and the FBXVersion of FBXHeaderExtension.
fbx_io::document without_header(fbx_io::document doc);

// Reads bytes held in a string.
bool read_string(std::string_view bytes, fbx_io::document& out, std::string& error);

} // namespace fbx_test
