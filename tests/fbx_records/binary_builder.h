// Hand-built binary FBX bytes for reader tests, including ones no writer would make.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fbx_test {

template <class T> std::string le(T v) {
    std::string s(sizeof(T), '\0');
    std::memcpy(s.data(), &v, sizeof(T));
    return s;
}

inline std::string deflate(const std::string& raw) {
    uLongf size = ::compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    ::compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
               static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

// Value bytes: the type code and the payload as stored.
template <class T> std::string scalar(char code, T v) {
    return std::string(1, code) + le(v);
}
inline std::string text(char code, const std::string& s) {
    return std::string(1, code) + le<uint32_t>(static_cast<uint32_t>(s.size())) + s;
}
// An array with its header fields given explicitly.
inline std::string array_bytes(char code, uint32_t count, uint32_t encoding, const std::string& stored) {
    return std::string(1, code) + le(count) + le(encoding) +
           le<uint32_t>(static_cast<uint32_t>(stored.size())) + stored;
}
template <class T> std::string array(char code, const std::vector<T>& v, bool compressed) {
    std::string raw(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
    return array_bytes(code, static_cast<uint32_t>(v.size()), compressed ? 1 : 0,
                       compressed ? deflate(raw) : raw);
}

struct raw_record {
    std::string name;
    std::string values; // concatenated value bytes
    uint64_t value_count = 0;
    std::vector<raw_record> children;
    bool null_end = false; // close the children with a null record
};

// One record at absolute offset `at`.
inline std::string encode(const raw_record& r, std::size_t at, bool wide) {
    const std::size_t header = wide ? 25 : 13;
    std::size_t child_at = at + header + r.name.size() + r.values.size();
    std::string kids;
    for (const raw_record& c : r.children)
        kids += encode(c, child_at + kids.size(), wide);
    if (r.null_end) kids += std::string(header, '\0');
    uint64_t end = child_at + kids.size();
    std::string out;
    if (wide)
        out = le<uint64_t>(end) + le<uint64_t>(r.value_count) + le<uint64_t>(r.values.size());
    else
        out = le<uint32_t>(static_cast<uint32_t>(end)) + le<uint32_t>(static_cast<uint32_t>(r.value_count)) +
              le<uint32_t>(static_cast<uint32_t>(r.values.size()));
    out += static_cast<char>(r.name.size());
    return out + r.name + r.values + kids;
}

inline std::string binary_header(uint32_t version) {
    return std::string("Kaydara FBX Binary  \0\x1a\0", 23) + le(version);
}

// A file of the given top-level records, closed by the top-level null record.
inline std::string binary_file(uint32_t version, const std::vector<raw_record>& top, bool close = true) {
    const bool wide = version >= 7500;
    std::string out = binary_header(version);
    for (const raw_record& r : top)
        out += encode(r, out.size(), wide);
    if (close) out += std::string(wide ? 25 : 13, '\0');
    return out;
}

} // namespace fbx_test
