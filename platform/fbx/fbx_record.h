// The FBX record tree: what every FBX file, binary or ASCII, is made of.
// A record has a name, a list of typed values and child records. This level only reads
// and writes the tree; the object layer maps it to scene objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace fbx_io {

// A value's type, by the code a binary file stores for it.
enum class value_type : char {
    boolean = 'C',
    int16 = 'Y',
    int32 = 'I',
    int64 = 'L',
    float32 = 'F',
    float64 = 'D',
    string = 'S',
    raw = 'R',
    bool_array = 'b',
    int32_array = 'i',
    int64_array = 'l',
    float32_array = 'f',
    float64_array = 'd',
};

// One typed value. Payload by type: C Y I L -> int64_t; F D -> double; S R -> std::string
// (bytes as stored); b -> std::vector<uint8_t>; i -> std::vector<int32_t>;
// l -> std::vector<int64_t>; f -> std::vector<float>; d -> std::vector<double>.
// Strings keep the binary object-name form "Name\x00\x01Class"; the ASCII writer turns it
// into "Class::Name", and an ASCII file gives back that form.
struct value {
    value_type type = value_type::int32;
    std::variant<int64_t, double, std::string, std::vector<uint8_t>, std::vector<int32_t>,
                 std::vector<int64_t>, std::vector<float>, std::vector<double>>
        payload;
};

struct record {
    std::string name;
    std::vector<value> values;
    std::vector<record> children;
};

// A whole file: its version (6100 .. 7700) and encoding, and the top-level records.
// Header, header extension and footer bytes are made by the writer.
struct document {
    uint32_t version = 7300;
    bool binary = true;
    std::vector<record> records;
};

enum class encoding { binary, ascii };

// Reads a file's bytes into `out`. False, with the reason (which record, at which byte
// offset) in `error`, for anything that is not a well-formed FBX file of versions 6100 to
// 7700; never throws, never reads outside `data`.
bool read_document(const unsigned char* data, std::size_t size, document& out, std::string& error);
bool read_document_file(const std::string& path, document& out, std::string& error);

// Writes `doc` in the given encoding and version (7300 or 6100) to `out`.
bool write_document(const document& doc, encoding enc, uint32_t version, std::string& out,
                    std::string& error);
// Writes to a temporary file beside `path` and renames it into place: no partial file is
// left behind on failure.
bool write_document_file(const document& doc, encoding enc, uint32_t version, const std::string& path,
                         std::string& error);

} // namespace fbx_io
