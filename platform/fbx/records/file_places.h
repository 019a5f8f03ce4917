// Where the layer's files come from and go to: inputs are regular files of bounded size;
// outputs are regular files, or links to them, written through a short temporary name in
// the target's folder and renamed over it once complete.
#pragma once

#include <cstdint>
#include <string>

namespace fbx_io {

// The most bytes one input file may hold.
inline constexpr std::uint64_t max_input_bytes = 4ull << 30;

// True when `path` names a regular file (or a link to one) of at most `limit` bytes; else
// false with the reason ("file not found", "it is a folder", "not a regular file", ...).
bool check_input_file(const std::string& path, std::string& error, std::uint64_t limit = max_input_bytes);

// The whole of a checked input file; never more than `limit` bytes are read, also from a
// file that grows while it is read.
bool read_input_file(const std::string& path, std::string& bytes, std::string& error,
                     std::uint64_t limit = max_input_bytes);

// The file that writing to `path` replaces: `path` itself, or the file a symbolic link there
// points to (which need not exist yet). False, with the reason, for an existing folder, a
// device, a pipe or a socket, and for links that lead nowhere resolvable.
bool output_target(const std::string& path, std::string& target, std::string& error);

// A new, empty file with a short name in the folder of `target`, open for writing; its
// descriptor, or -1 with the reason.
int create_temporary_beside(const std::string& target, std::string& temp, std::string& error);

} // namespace fbx_io
