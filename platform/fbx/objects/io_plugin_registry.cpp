// The registry of built-in readers and writers, and reader detection from a file's content.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "objects/io_plugin_registry.h"
#include "records/file_places.h"

namespace {

// Holds the built-in file formats in two fixed tables, answers lookups by id, description or
// extension, and picks a reader for a given file. An id is a table position, so the tables and the
// enums in the header must keep the same order. DetectReaderFileFormat passes the start of the
// file to detect_content and turns to the extension only when the content gives no answer.
struct format {
    const char* description;
    const char* extension;
};

const format readers[] = {
    {"FBX binary (*.fbx)", "fbx"}, {"FBX ascii (*.fbx)", "fbx"},     {"Collada DAE (*.dae)", "dae"},
    {"Alias OBJ (*.obj)", "obj"},  {"3D Studio 3DS (*.3ds)", "3ds"}, {"AutoCAD DXF (*.dxf)", "dxf"},
};

const format writers[] = {
    {"FBX binary (*.fbx)", "fbx"},     {"FBX ascii (*.fbx)", "fbx"},     {"Collada DAE (*.dae)", "dae"},
    {"FBX 6.0 binary (*.fbx)", "fbx"}, {"FBX 6.0 ascii (*.fbx)", "fbx"}, {"Alias OBJ (*.obj)", "obj"},
    {"AutoCAD DXF (*.dxf)", "dxf"},
};

constexpr int reader_count = sizeof(readers) / sizeof(readers[0]);
constexpr int writer_count = sizeof(writers) / sizeof(writers[0]);

// Extensions match without regard to case and with one leading dot allowed, descriptions only
// exactly. The first match wins, so "fbx" finds the binary entry, id 0, in both tables. Null text
// gives -1.
int find(const format* list, int count, const char* text, bool by_extension) {
    if (!text) return -1;
    if (by_extension && *text == '.') ++text;
    for (int i = 0; i < count; ++i)
        if (by_extension ? strcasecmp(list[i].extension, text) == 0
                         : std::strcmp(list[i].description, text) == 0)
            return i;
    return -1;
}

bool contains(const unsigned char* data, size_t size, const char* needle) {
    size_t n = std::strlen(needle);
    // Written as i + n <= size because size - n would wrap around when the data is shorter than
    // the needle.
    for (size_t i = 0; i + n <= size; ++i)
        if (std::memcmp(data + i, needle, n) == 0) return true;
    return false;
}

// The first line of text that is neither blank nor a comment starting with `comment`.
std::string first_line(const unsigned char* data, size_t size, char comment) {
    size_t i = 0;
    // A UTF-8 byte order mark would otherwise become part of the first line.
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) i = 3;
    while (i < size) {
        // Skips indentation as well as blank lines, so "  0" comes back as "0"; trailing spaces
        // are kept.
        while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
            ++i;
        size_t start = i;
        while (i < size && data[i] != '\n' && data[i] != '\r')
            ++i;
        if (start == i) break;
        // A comment of 0 turns skipping off. After a skipped line, i rests on its line end, which
        // the next pass consumes as blank.
        if (comment && data[start] == static_cast<unsigned char>(comment)) continue;
        return std::string(reinterpret_cast<const char*>(data + start), i - start);
    }
    return {};
}

bool starts_with_word(const std::string& line, const char* word) {
    size_t n = std::strlen(word);
    // The word must end at a space, a tab or the end of the line: "v 1 2 3" matches "v", "vertex"
    // does not. An equal prefix proves that line[n] exists whenever the sizes differ.
    return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ' || line[n] == '\t');
}

} // namespace

int FbxIOPluginRegistry::GetReaderFormatCount() const {
    return reader_count;
}
// An id outside the table gives null. The string is a literal, so the caller must not free it.
const char* FbxIOPluginRegistry::GetReaderFormatDescription(int id) const {
    return id >= 0 && id < reader_count ? readers[id].description : nullptr;
}
const char* FbxIOPluginRegistry::GetReaderFormatExtension(int id) const {
    return id >= 0 && id < reader_count ? readers[id].extension : nullptr;
}
int FbxIOPluginRegistry::FindReaderIDByDescription(const char* d) const {
    return find(readers, reader_count, d, false);
}
int FbxIOPluginRegistry::FindReaderIDByExtension(const char* e) const {
    return find(readers, reader_count, e, true);
}

int FbxIOPluginRegistry::GetWriterFormatCount() const {
    return writer_count;
}
const char* FbxIOPluginRegistry::GetWriterFormatDescription(int id) const {
    return id >= 0 && id < writer_count ? writers[id].description : nullptr;
}
const char* FbxIOPluginRegistry::GetWriterFormatExtension(int id) const {
    return id >= 0 && id < writer_count ? writers[id].extension : nullptr;
}
int FbxIOPluginRegistry::FindWriterIDByDescription(const char* d) const {
    return find(writers, writer_count, d, false);
}
int FbxIOPluginRegistry::FindWriterIDByExtension(const char* e) const {
    return find(writers, writer_count, e, true);
}

bool FbxIOPluginRegistry::WriterIsFBX(int id) const {
    return id == fbx_binary_writer || id == fbx_ascii_writer || id == fbx6_binary_writer ||
           id == fbx6_ascii_writer;
}

// The tests run from the most specific signature to the weakest; the OBJ words are so short that
// they come last.
int FbxIOPluginRegistry::detect_content(const unsigned char* data, size_t size, size_t file_size) {
    static const char binary_magic[] = "Kaydara FBX Binary  ";
    // The - 1 leaves out the terminating zero of the array, which is not part of the comparison.
    if (size >= sizeof(binary_magic) - 1 && std::memcmp(data, binary_magic, sizeof(binary_magic) - 1) == 0)
        return fbx_binary_reader;
    if (size >= 6 && data[0] == 0x4D && data[1] == 0x4D) {
        // The length is little-endian: bytes 10 27 00 00 (hex) give 10000. The last byte is made
        // unsigned before the shift so that it cannot run into the sign bit of an int.
        unsigned length = data[2] | data[3] << 8 | data[4] << 16 | unsigned(data[5]) << 24;
        // The main chunk spans the file, which is longer than the bytes looked at.
        if (length >= 6 && length <= (file_size ? file_size : size)) return max3ds_reader;
    }
    if (contains(data, size, "FBXHeaderExtension") || contains(data, size, "; FBX ")) return fbx_ascii_reader;
    if (contains(data, size, "<COLLADA")) return collada_reader;
    std::string line = first_line(data, size, 0);
    // A lone number is weak evidence, so the word SECTION must also occur in the bytes given.
    if (line == "0" || line == "999") {
        if (contains(data, size, "SECTION")) return dxf_reader;
    }
    line = first_line(data, size, '#');
    for (const char* word : {"v", "vt", "vn", "f", "o", "g", "mtllib", "usemtl", "s"})
        if (starts_with_word(line, word)) return obj_reader;
    return -1;
}

// Writes id only on success; on false the caller's value is untouched.
bool FbxIOPluginRegistry::DetectReaderFileFormat(const char* path, int& id) const {
    std::string refused;
    if (!path || !fbx_io::check_input_file(path, refused)) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    unsigned char head[4096];
    size_t size = std::fread(head, 1, sizeof(head), file);
    // The true length is needed because a 10000-byte 3DS file states 10000, more than the 4096
    // bytes read. If it cannot be found, the number of bytes read is used.
    long file_size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    int found = detect_content(head, size, file_size > 0 ? static_cast<size_t>(file_size) : size);
    if (found < 0) {
        const char* dot = std::strrchr(path, '.');
        const char* slash = std::strrchr(path, '/');
        // A dot before the last slash belongs to a directory, as in "dir.v2/model", and is no
        // extension.
        if (dot && (!slash || dot > slash)) found = FindReaderIDByExtension(dot);
        // FBX has to be recognised by content: unrecognised bytes in "a.fbx" give false, while in
        // "a.obj" they still select the OBJ reader.
        if (found < 0 || ReaderIsFBX(found)) return false;
    }
    id = found;
    return true;
}
