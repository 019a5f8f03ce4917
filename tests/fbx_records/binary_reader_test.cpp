// Binary reader: every value type, both header widths, and hostile files built by hand.
#include "binary_builder.h"
#include "tree_compare.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace fbx_test;
using fbx_io::document;
using fbx_io::record;
using fbx_io::value;
using fbx_io::value_type;

// The length is passed with the pointer, so zero bytes inside the string reach the reader like
// other bytes. The default limits apply unless a test passes its own.
bool read_bytes(const std::string& bytes, document& doc, std::string& error,
                const fbx_io::read_limits& limits = {}) {
    return fbx_io::read_document(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), doc,
                                 error, limits);
}

// The count is not checked against the value bytes, so a test can state a false one. With no
// children and no null record, the record ends right after its values.
raw_record leaf(const std::string& name, const std::string& values, uint64_t count) {
    return raw_record{name, values, count, {}, false};
}

TEST(FbxBinaryReaderTest, ReadsEveryValueTypeAtEveryHeaderWidth) {
    const std::vector<double> reals = {1.5, -2.25, 1e300};
    const std::vector<int32_t> ints(500, 7); // compresses well
    // The values sit back to back with no separators, so the 14 given to the parent below must
    // match their number. The 'S' and 'R' strings state their lengths because a zero byte would
    // otherwise end the literal.
    std::string values = scalar<uint8_t>('C', 'T') + scalar<int16_t>('Y', -300) +
                         scalar<int32_t>('I', -70000) + scalar<int64_t>('L', int64_t{1} << 40) +
                         scalar<float>('F', 0.1f) + scalar<double>('D', 0.1) +
                         text('S', std::string("Cube\0\x01Model", 11)) + text('R', std::string("\0\xff", 2)) +
                         array<uint8_t>('b', {0, 1, 1}, false) + array<uint8_t>('c', {9, 8}, true) +
                         array<int32_t>('i', ints, true) + array<int64_t>('l', {-1, 1}, false) +
                         array<float>('f', {0.5f}, true) + array<double>('d', reals, false);
    // 6100 and 7400 get 13-byte record headers, 7500 and 7700 get 25-byte ones; the value bytes
    // are the same in each file.
    for (uint32_t version : {6100u, 7400u, 7500u, 7700u}) {
        SCOPED_TRACE(version);
        raw_record parent{"Parent", values, 14, {leaf("Child", scalar<int32_t>('I', 5), 1)}, true};
        std::string bytes = binary_file(version, {parent, raw_record{"Empty", "", 0, {}, true}});
        document doc;
        std::string error;
        ASSERT_TRUE(read_bytes(bytes, doc, error)) << error;
        EXPECT_EQ(doc.version, version);
        EXPECT_TRUE(doc.binary);
        ASSERT_EQ(doc.records.size(), 2u);
        const auto& v = doc.records[0].values;
        ASSERT_EQ(v.size(), 14u);
        // Integer scalars of each width come back as int64_t, and the 'C' byte as its character
        // code. std::get throws when the payload holds another type, so these lines check the
        // stored type too.
        EXPECT_EQ(std::get<int64_t>(v[0].payload), 'T');
        EXPECT_EQ(std::get<int64_t>(v[1].payload), -300);
        EXPECT_EQ(std::get<int64_t>(v[2].payload), -70000);
        EXPECT_EQ(std::get<int64_t>(v[3].payload), int64_t{1} << 40);
        // 0.1f widened to double is not equal to 0.1, so the expected value has to pass through
        // float as well.
        EXPECT_EQ(std::get<double>(v[4].payload), static_cast<double>(0.1f));
        EXPECT_EQ(std::get<double>(v[5].payload), 0.1);
        EXPECT_EQ(std::get<std::string>(v[6].payload), std::string("Cube\0\x01Model", 11));
        EXPECT_EQ(v[7].type, value_type::raw);
        EXPECT_EQ(std::get<std::vector<uint8_t>>(v[8].payload), (std::vector<uint8_t>{0, 1, 1}));
        EXPECT_EQ(v[9].type, value_type::bool_array); // 'c' byte arrays
        // The bytes 9 and 8 must come back as stored, not folded to 1.
        EXPECT_EQ(std::get<std::vector<uint8_t>>(v[9].payload), (std::vector<uint8_t>{9, 8}));
        EXPECT_EQ(std::get<std::vector<int32_t>>(v[10].payload), ints);
        EXPECT_EQ(std::get<std::vector<int64_t>>(v[11].payload), (std::vector<int64_t>{-1, 1}));
        EXPECT_EQ(std::get<std::vector<float>>(v[12].payload), (std::vector<float>{0.5f}));
        EXPECT_EQ(std::get<std::vector<double>>(v[13].payload), reals);
        ASSERT_EQ(doc.records[0].children.size(), 1u);
        EXPECT_EQ(doc.records[0].children[0].name, "Child");
        EXPECT_EQ(doc.records[1].name, "Empty");
        // The null record that closes an otherwise empty list must not show up as a child.
        EXPECT_TRUE(doc.records[1].children.empty());
    }
}

// Parent's header and name fill bytes 27 to 45, and Child takes 13 + 5 + 5 bytes from 46, so both
// records end at 69. The reader has to end the list there, with no bytes left for a null record.
TEST(FbxBinaryReaderTest, ChildrenFillingTheirParentNeedNoNullRecord) {
    raw_record parent{"Parent", "", 0, {leaf("Child", scalar<int32_t>('I', 5), 1)}, false};
    document doc;
    std::string error;
    ASSERT_TRUE(read_bytes(binary_file(7400, {parent}), doc, error)) << error;
    EXPECT_EQ(doc.records.at(0).children.size(), 1u);
}

// The record tree of a little-endian file with every number in big-endian order, as a
// raw_record list: headers, scalars, string lengths, array headers and elements (compressed
// arrays inflated, reversed and deflated again).
template <class T> T take_le(const std::string& b, std::size_t& at) {
    T v{};
    // Copying allows any alignment of `at`. Nothing checks the bounds, so sizeof(T) bytes must
    // remain.
    std::memcpy(&v, b.data() + at, sizeof(T));
    at += sizeof(T);
    return v;
}
// Reverses what `le` gives: 7400 is E8 1C 00 00 there and 00 00 1C E8 here.
template <class T> std::string be(T v) {
    std::string s = le(v);
    return std::string(s.rbegin(), s.rend());
}
// Reverses the bytes inside each element and keeps the elements in order: 01 00 02 00 at width 2
// becomes 00 01 00 02. Width 1 changes nothing, and a last partial element is copied as it is. The
// width must not be zero, or the loop would not advance.
std::string reversed_elements(const std::string& raw, std::size_t width) {
    std::string out = raw;
    for (std::size_t i = 0; i + width <= out.size(); i += width)
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(i + width));
    return out;
}
// Walks the values in [at, end) by their type codes, since the size of one value is what locates
// the next. The input must be well formed.
std::string swapped_values(const std::string& b, std::size_t at, std::size_t end) {
    std::string out;
    while (at < end) {
        const char code = b[at++];
        out += code;
        // Scalars have no length field; the code alone gives the size.
        if (std::string_view("CYIFLD").find(code) != std::string_view::npos) {
            const std::size_t size = code == 'C' ? 1 : code == 'Y' ? 2 : (code == 'I' || code == 'F') ? 4 : 8;
            out += reversed_elements(b.substr(at, size), size);
            at += size;
        } else if (code == 'S' || code == 'R') {
            // The length is swapped, but the content is a run of single bytes and keeps its order.
            const uint32_t length = take_le<uint32_t>(b, at);
            out += be(length) + b.substr(at, length);
            at += length;
        } else {
            // Declarators are initialized from left to right, so the three reads take the fields
            // in their stored order.
            const uint32_t count = take_le<uint32_t>(b, at), encoding = take_le<uint32_t>(b, at),
                           stored = take_le<uint32_t>(b, at);
            // Codes not named here, such as 'l' and 'd', count as 8 bytes wide.
            const std::size_t size = code == 'b' || code == 'c' ? 1 : code == 'i' || code == 'f' ? 4 : 8;
            std::string raw = b.substr(at, stored);
            at += stored;
            if (encoding == 1) {
                // The inflated size is not in the stream; it follows from the element count and
                // width, and uncompress needs the buffer ready beforehand.
                std::string plain(count * size, '\0');
                uLongf produced = static_cast<uLongf>(plain.size());
                ::uncompress(reinterpret_cast<Bytef*>(plain.data()), &produced,
                             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
                // Element bytes can't be reversed inside a deflate stream. The new stream may
                // differ in length from the old one, which is why the stored size written below
                // comes from `raw`.
                raw = deflate(reversed_elements(plain, size));
            } else {
                raw = reversed_elements(raw, size);
            }
            out += be(count) + be(encoding) + be(static_cast<uint32_t>(raw.size())) + raw;
        }
    }
    return out;
}
// Reads the records between `at` and `end` and calls itself for their children. Values come back
// already swapped, while end offsets are dropped because the encoder works them out again.
// `closed` tells whether a null record ended the list.
std::vector<raw_record> swapped_list(const std::string& b, std::size_t& at, std::size_t end, bool wide,
                                     bool& closed) {
    const std::size_t header = wide ? 25 : 13;
    std::vector<raw_record> out;
    closed = false;
    // A remainder shorter than a header can't hold a record, so the list ends there with `closed`
    // still false. `at` must not pass `end`, or the unsigned difference would wrap.
    while (end - at >= header) {
        const uint64_t record_end = wide ? take_le<uint64_t>(b, at) : take_le<uint32_t>(b, at);
        const uint64_t count = wide ? take_le<uint64_t>(b, at) : take_le<uint32_t>(b, at);
        const uint64_t bytes = wide ? take_le<uint64_t>(b, at) : take_le<uint32_t>(b, at);
        // Without the cast, a length above 127 would turn negative where char is signed.
        const std::size_t name_length = static_cast<unsigned char>(b[at++]);
        // End offsets are absolute, so a real record can't end at 0. `at` is left just past the
        // null record, and the footer test relies on that to find where it began.
        if (record_end == 0) {
            closed = true;
            return out;
        }
        raw_record r;
        r.name = b.substr(at, name_length);
        at += name_length;
        r.values = swapped_values(b, at, at + bytes);
        r.value_count = count;
        // swapped_values takes its position by value, so the step over the value bytes happens
        // here.
        at += bytes;
        // `null_end` receives the `closed` result, so the copy has a null record wherever the
        // source list had one.
        r.children = swapped_list(b, at, record_end, wide, r.null_end);
        at = record_end;
        out.push_back(std::move(r));
    }
    return out;
}
// Lays a record out as `encode` does, with the header numbers in big-endian order. The value bytes
// are copied unchanged, so they must have been swapped before.
std::string encode_big_endian(const raw_record& r, std::size_t at, bool wide) {
    const std::size_t header = wide ? 25 : 13;
    // Children need their absolute start because their own end offsets are absolute. They begin
    // after this record's header, name and values.
    std::size_t child_at = at + header + r.name.size() + r.values.size();
    std::string kids;
    for (const raw_record& c : r.children)
        kids += encode_big_endian(c, child_at + kids.size(), wide);
    if (r.null_end) kids += std::string(header, '\0');
    // Offsets can't be taken from the source, as recompressed arrays may change size. A narrow
    // record "A" at 27 with one int32 ends at 27 + 13 + 1 + 5 = 46.
    const uint64_t end = child_at + kids.size();
    std::string out = wide ? be<uint64_t>(end) + be<uint64_t>(r.value_count) + be<uint64_t>(r.values.size())
                           : be<uint32_t>(static_cast<uint32_t>(end)) +
                                 be<uint32_t>(static_cast<uint32_t>(r.value_count)) +
                                 be<uint32_t>(static_cast<uint32_t>(r.values.size()));
    out += static_cast<char>(r.name.size());
    return out + r.name + r.values + kids;
}
std::string big_endian_copy(const std::string& little) {
    // The version follows 20 characters of text, 00 1A and the byte-order flag, 23 bytes in all.
    std::size_t at = 23;
    const uint32_t version = take_le<uint32_t>(little, at);
    const bool wide = version >= 7500;
    bool closed = false;
    const std::vector<raw_record> top = swapped_list(little, at, little.size(), wide, closed);
    // The last signature byte is 1 here, where the little-endian header has 0.
    std::string out = std::string("Kaydara FBX Binary  \0\x1a\x01", 23) + be(version);
    for (const raw_record& r : top)
        out += encode_big_endian(r, out.size(), wide);
    // The copy stops after the closing null record; the source's footer is not carried over.
    return out + std::string(wide ? 25 : 13, '\0');
}

// Files other writers make: big-endian ones, and ones whose closing null record and footer
// are missing or zeroed. Each reads as the tree our writer stored.
TEST(FbxBinaryReaderTest, BigEndianFilesAndMissingOrZeroedFooters) {
    document original;
    original.records.push_back(record{"FBXHeaderExtension", {}, {}});
    record objects{"Objects", {}, {}};
    record geometry{"Geometry", {value{value_type::int64, int64_t{42}}, value{value_type::string, std::string("g")}}, {}};
    geometry.children.push_back(record{"Vertices", {value{value_type::float64_array, std::vector<double>(300, 1.25)}}, {}});
    geometry.children.push_back(record{"Index", {value{value_type::int32_array, std::vector<int32_t>{0, 1, -3}}}, {}});
    // The payload is int64_t or double whatever the stored width; the type tag selects the width.
    // 0.5 is exact as a float, and 1 << 40 needs more than 32 bits.
    geometry.children.push_back(record{"Flags", {value{value_type::boolean, int64_t{'Y'}}, value{value_type::int16, int64_t{-2}},
                                                 value{value_type::float32, 0.5}, value{value_type::raw, std::string("\x01\x02", 2)},
                                                 value{value_type::int64_array, std::vector<int64_t>{-1, 1ll << 40}}}, {}});
    objects.children.push_back(std::move(geometry));
    original.records.push_back(std::move(objects));
    for (const uint32_t version : {6100u, 7400u, 7500u}) {
        SCOPED_TRACE(version);
        std::string little, error;
        ASSERT_TRUE(fbx_io::write_document(original, fbx_io::encoding::binary, version, little, error)) << error;
        document expected;
        // Variants are compared with the little-endian file as read back, not with `original`, so
        // records the writer adds itself don't count as differences.
        ASSERT_TRUE(read_bytes(little, expected, error)) << error;
        // The last top-level record ends where the closing null record begins.
        std::size_t at = 27;
        bool closed = false;
        // The returned list is not needed; the call moves `at` past the closing null record.
        swapped_list(little, at, little.size(), version >= 7500, closed);
        ASSERT_TRUE(closed);
        const std::size_t null_at = at - (version >= 7500 ? 25 : 13);
        // Seven zero bytes are fewer than either header size, so the last variant can't hold a
        // null record.
        const std::pair<const char*, std::string> variants[] = {
            {"big-endian", big_endian_copy(little)},
            {"no footer", little.substr(0, null_at)},
            {"zeroed footer", little.substr(0, null_at) + std::string(little.size() - null_at, '\0')},
            {"short zeroed footer", little.substr(0, null_at) + std::string(7, '\0')},
        };
        for (const auto& [label, bytes] : variants) {
            SCOPED_TRACE(label);
            document doc;
            ASSERT_TRUE(read_bytes(bytes, doc, error)) << error;
            std::string diff;
            EXPECT_TRUE(fbx_test::same_tree(doc, expected, diff)) << diff;
            // A zeroed footer long enough for a null record has one.
            const std::string_view l(label);
            // The big-endian copy has no footer either, but its null record is there, so the flag
            // stays false. The string_view compares text, where two char pointers would compare
            // addresses.
            EXPECT_EQ(doc.footer_missing, l == "no footer" || l == "short zeroed footer");
        }
    }
}

// Takes the string by value, so `good` stays intact for the next case.
std::string with_byte(std::string s, std::size_t at, char c) {
    s[at] = c;
    return s;
}

TEST(FbxBinaryReaderTest, HostileFilesFailWithRecordAndOffset) {
    // Claims 800,000,000 bytes of doubles from a stream that inflates to 16.
    const std::string big_claim = array_bytes('d', 100000000, 1, deflate(std::string(16, '\0')));
    // 100 doubles need 800 bytes, but the stream gives 80.
    const std::string short_inflate = array_bytes('d', 100, 1, deflate(std::string(80, '\0')));
    // The patched offsets below rely on this layout: end offset at 27, value count at 31, value
    // size at 35, name length at 39, name at 40, values from 41 to 45, then the null record up to
    // the file's end at 59.
    const std::string good = binary_file(7400, {leaf("A", scalar<int32_t>('I', 1), 1)});
    raw_record outer{"Outer", "", 0, {raw_record{"Inner", "", 0, {}, true}}, true};
    std::string trailing = binary_file(7400, {outer});
    // Grow Outer by four bytes after its children's null record.
    trailing.insert(trailing.size() - 13, "\0\0\0\0", 4);
    // Outer's end offset is its first field, at byte 27. It moves from 89 to 93, which puts the
    // four added bytes inside Outer.
    std::memcpy(trailing.data() + 27, le<uint32_t>(static_cast<uint32_t>(trailing.size() - 13)).data(), 4);

    struct hostile_case {
        const char* label;
        std::string bytes;
        const char* reason;
        // Cases that need small limits set them. 64 doubles take 512 bytes, over an array limit of
        // 256; two arrays of 20 take 160 bytes each, so just their sum of 320 passes the total
        // limit.
        fbx_io::read_limits limits = {};
    } cases[] = {
        {"magic", with_byte(good, 21, 0x1b), "not a binary FBX header"},
        {"old version", binary_file(5800, {}), "unsupported FBX version 5800"},
        {"new version", binary_file(8000, {}), "unsupported FBX version 8000"},
        {"header cut", good.substr(0, 25), "file ends inside the header"},
        {"no closing null", binary_file(7400, {leaf("A", "", 0)}, false) + "\x01\x02",
         "file ends before the closing null record"},
        {"end past file", with_byte(good, 27, 0x7f), "outside its parent"},
        {"end before start", with_byte(good, 27, 3), "outside its parent"},
        {"name overrun", with_byte(good, 39, 100), "record name overruns"},
        {"values overrun", with_byte(good, 35, 100), "overrun the record"},
        {"count beyond bytes", binary_file(7400, {leaf("A", scalar<int32_t>('I', 1), 9)}),
         "values cannot fit"},
        {"value count short", binary_file(7400, {leaf("A", scalar<int32_t>('I', 1) + "II", 1)}),
         "before their stated size"},
        {"unknown type", binary_file(7400, {leaf("A", scalar<int32_t>('Z', 1), 1)}), "unknown value type 90"},
        {"string overrun", binary_file(7400, {leaf("A", std::string("S") + le<uint32_t>(1000) + "abc", 1)}),
         "string overruns"},
        {"raw array size", binary_file(7400, {leaf("A", array_bytes('i', 5, 0, std::string(8, '\0')), 1)}),
         "stored in 8 bytes"},
        {"ratio", binary_file(7400, {leaf("A", big_claim, 1)}), "compressed array claims 100000000 elements"},
        {"bad deflate", binary_file(7400, {leaf("A", array_bytes('i', 4, 1, "garbage!"), 1)}),
         "does not inflate"},
        {"short deflate", binary_file(7400, {leaf("A", short_inflate, 1)}), "short by"},
        {"encoding", binary_file(7400, {leaf("A", array_bytes('i', 1, 2, "abcd"), 1)}),
         "unknown array encoding 2"},
        {"array limit", binary_file(7400, {leaf("A", array<double>('d', std::vector<double>(64), false), 1)}),
         "exceeds the reader's limit", fbx_io::read_limits{64, 256, 1 << 20}},
        {"total limit",
         binary_file(7400, {leaf("A", array<double>('d', std::vector<double>(20), false), 1),
                            leaf("B", array<double>('d', std::vector<double>(20), false), 1)}),
         "total limit", fbx_io::read_limits{64, 256, 256}},
        {"null record",
         binary_file(7400, {leaf("A", "", 0)}, false) + le<uint32_t>(0) + le<uint32_t>(1) +
             std::string(5, '\0'),
         "malformed null record"},
        {"bytes after null", trailing, "bytes after the closing null record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        document doc;
        std::string error;
        EXPECT_FALSE(read_bytes(c.bytes, doc, error, c.limits));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("at byte "), std::string::npos) << error;
        // A failed read must not leave a partial tree behind.
        EXPECT_TRUE(doc.records.empty());
    }
}

TEST(FbxBinaryReaderTest, FailureNamesTheRecordPath) {
    // 'Q' is not a value type code, so the failure comes one level below the top.
    raw_record parent{"Objects", "", 0, {leaf("Geometry", scalar<int32_t>('Q', 1), 1)}, true};
    document doc;
    std::string error;
    EXPECT_FALSE(read_bytes(binary_file(7500, {parent}), doc, error));
    EXPECT_NE(error.find("in record \"Objects/Geometry\""), std::string::npos) << error;
    // The type byte: file header 27, Objects header and name 25 + 7, Geometry's 25 + 8.
    EXPECT_NE(error.find("at byte 92"), std::string::npos) << error;
}

TEST(FbxBinaryReaderTest, NestingDepthIsBounded) {
    // The loop wraps this innermost record 100 times, giving 101 nested levels.
    raw_record chain{"N", "", 0, {}, true};
    for (int i = 0; i < 100; ++i)
        chain = raw_record{"N", "", 0, {chain}, true};
    document doc;
    std::string error;
    EXPECT_FALSE(read_bytes(binary_file(7400, {chain}), doc, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    fbx_io::read_limits deep;
    deep.max_depth = 200;
    // The same bytes read once the limit is 200, which shows that depth alone caused the failure
    // above.
    EXPECT_TRUE(read_bytes(binary_file(7400, {chain}), doc, error, deep)) << error;
}

} // namespace
