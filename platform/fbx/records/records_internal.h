// Pieces shared by the readers and writers of the record tree; not part of the API.
#pragma once

#include "records/record.h"

#include <string>
#include <string_view>
#include <vector>

namespace fbx_io::detail {

inline constexpr uint32_t min_version = 6100;
inline constexpr uint32_t max_version = 7700;

// The binary file's first 23 bytes: magic, NUL, 0x1A, 0x00; the version follows.
inline constexpr std::string_view binary_magic{"Kaydara FBX Binary  \0\x1a\0", 23};

bool read_binary(const unsigned char* data, std::size_t size, const read_limits& limits, document& out,
                 std::string& error);
bool read_ascii(const unsigned char* data, std::size_t size, const read_limits& limits, document& out,
                std::string& error);

// Gives numbers read from ASCII the types binary files store in known places (records/record.h).
void settle_ascii_types(std::vector<record>& top);

bool write_binary(const document& doc, uint32_t version, std::string& out, std::string& error);
bool write_ascii(const document& doc, uint32_t version, std::string& out, std::string& error);

// The top-level records a writer emits, header first (see write_document). Pointers refer into
// `doc` or into `storage`, which must outlive them.
struct top_level {
    std::vector<record> storage;
    std::vector<const record*> records;
};
void make_top_level(const document& doc, uint32_t version, bool binary, top_level& out);

// "Objects/Model/Properties70": where a failure happened, for messages.
std::string record_path(const std::vector<std::string_view>& names);

// Base64 of raw data in ASCII files.
std::string base64_encode(std::string_view bytes);
bool base64_decode(std::string_view text, std::string& out);

} // namespace fbx_io::detail
