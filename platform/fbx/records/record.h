// records/: the FBX record tree and its binary and ASCII readers and writers.
// Includes nothing of the FBX layer outside records/.
//
// The FBX record tree: what every FBX file, binary or ASCII, is made of.
// A record has a name, a list of typed values and child records. This level only reads
// and writes the tree; the object layer maps it to scene objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
// C holds the stored byte (0/1, or a letter such as 'T', 'Y', 'U' in shading flags and 6.x keys).
// A binary byte array of type code 'c' reads as bool_array.
// Strings keep the binary object-name form "Name\x00\x01Class"; the ASCII writer turns it
// into "Class::Name", and an ASCII file gives back that form.
//
// Types read from ASCII (the text does not store them):
//   quoted string -> S; `Name: , "..."` (a list opening with an empty element) -> one R, the
//   base64 fragments decoded and joined; a number with only digits and a sign -> I when it fits
//   32 bits, else L (D when it does not fit 64 bits); any other number (a '.', an exponent,
//   nan, inf, 1.#INF, -1.#IND, ...) -> D; a single bare letter -> C with that letter's code;
//   another bare word -> S; a 7.x array `*N { a: ... }` -> d when any element is real,
//   else i when all fit 32 bits, else l; an empty array -> d. A 6.x plain list gives scalars.
//   Then, where binary files store numbers wider than the text says, the types follow them:
//   L / l for object ids (first value under Objects), PoseNode/Node, the ids of Connections/C,
//   Document and RootNode, Take LocalTime/ReferenceTime, KeyTime, TimeLineStartTime/StopTime,
//   and P / Property values of type KTime or ULongLong; D / d for P / Property values of every
//   numeric type but bool, int, enum (and their spellings) and for geometry, weight, matrix and
//   colour records (Vertices, Normals, UV, Weights, Matrix, Color, ..., listed in
//   records/ascii_types.cpp). 6.x Key lists keep the types of their text. The object names
//   that an object's TextureName and Media records hold ("Texture::wood") take the binary form.
// The ASCII writer writes every real with a '.', an exponent or as nan/inf, so a tree read from
// ASCII writes back to the same types; F/f/Y/L/b narrow to D/d/I/i on the way through ASCII.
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
    // Read from a binary file that ends after a top-level record, without the closing null
    // record and footer (or with them zeroed): as some writers leave it, or as a cut file ends.
    bool footer_missing = false;
};

enum class encoding { binary, ascii };

// What a reader accepts from a file before it gives up; the defaults suit real scenes.
// A compressed array must also fit the deflate ratio (1032:1) of its stored bytes.
struct read_limits {
    std::size_t max_depth = 64;                       // nesting of records
    std::uint64_t max_array_bytes = 1ull << 30;       // one decompressed array
    std::uint64_t max_total_array_bytes = 1ull << 33; // all decompressed arrays of a file
};

// Reads a file's bytes into `out`. False, with the reason (which record, at which byte
// offset) in `error`, for anything that is not a well-formed FBX file of versions 6100 to
// 7700; never throws, never reads outside `data`. `out` is left empty on failure.
bool read_document(const unsigned char* data, std::size_t size, document& out, std::string& error);
bool read_document(const unsigned char* data, std::size_t size, document& out, std::string& error,
                   const read_limits& limits);
bool read_document_file(const std::string& path, document& out, std::string& error);

// Writes `doc` in the given encoding and version to `out`. The exporter writes 7300 and 6100;
// any version from 6100 to 7700 is accepted, so a file can be written back at its own version.
//
// The writer makes the header: the top-level FBXHeaderExtension is the document's own with
// FBXVersion set to `version` (a fresh one when the document has none); binary files then get
// FileId and CreationTime of fixed values (they pair with the footer) and Creator (the
// document's own, else "Trimview"); ASCII files get no FileId and keep the document's own
// CreationTime and Creator where they stand. Other top-level records follow in document order.
// ASCII: a raw value alone in its record is written `Name: , "base64"`, any other raw value as a
// quoted base64 string (it reads back as S); below version 7000 arrays are written as plain
// lists (they read back as scalars; an empty array leaves no text).
// Binary: a record is closed by a null record when it has children or has no values (other
// readers expect both); numeric arrays of 128 bytes and more are stored deflated when smaller.
// False, with the reason, for a tree that cannot be stored (payload not matching its type, a
// value out of its type's range, a name longer than 255 bytes or one ASCII cannot hold, a file
// past 4 GiB below version 7500).
bool write_document(const document& doc, encoding enc, uint32_t version, std::string& out,
                    std::string& error);
// Writes to a temporary file beside `path` and renames it into place: no partial file is
// left behind on failure.
bool write_document_file(const document& doc, encoding enc, uint32_t version, const std::string& path,
                         std::string& error);

// Arrays: b i l f d.
bool is_array(value_type type);
// Elements of an array value; 1 for every other value.
std::size_t element_count(const value& v);

// Object names: binary "Name\x00\x01Class", ASCII "Class::Name". True when `text` is in either
// form, with its parts (views into `text`); otherwise false, `name` = text, `class_name` empty.
bool split_object_name(std::string_view text, std::string_view& name, std::string_view& class_name);
std::string binary_object_name(std::string_view name, std::string_view class_name);
std::string ascii_object_name(std::string_view name, std::string_view class_name);

} // namespace fbx_io
