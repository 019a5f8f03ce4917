// Writers: header records, binary layout (null records, footer, compression), ASCII text,
// exact numbers, refused trees and files.
#include "tree_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using fbx_io::document;
using fbx_io::encoding;
using fbx_io::record;
using fbx_io::value;
using fbx_io::value_type;

// A record with exactly one value and no children, the shape that a binary file ends without a
// null record.
record leaf(const std::string& name, value v) {
    record r;
    r.name = name;
    r.values.push_back(std::move(v));
    return r;
}
// The payload is int64_t whatever the integer type; the tag alone says int32.
value i32(int64_t v) {
    return value{value_type::int32, v};
}
value str(const std::string& s) {
    return value{value_type::string, s};
}

// Covers three record shapes: a value only, nothing at all, and a value with a child. The tests
// below depend on these names, on their order and on there being three top-level records.
document small_document() {
    document doc;
    record parent;
    parent.name = "Parent";
    parent.values.push_back(i32(1));
    parent.children.push_back(leaf("Child", str("x")));
    record empty;
    empty.name = "Empty";
    doc.records = {leaf("Leaf", i32(7)), std::move(empty), std::move(parent)};
    return doc;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the test goes on with whatever out holds.
std::string write(const document& doc, encoding enc, uint32_t version) {
    std::string out, error;
    EXPECT_TRUE(fbx_io::write_document(doc, enc, version, out, error)) << error;
    return out;
}

document reread(const std::string& bytes) {
    document doc;
    std::string error;
    EXPECT_TRUE(fbx_test::read_string(bytes, doc, error)) << error;
    return doc;
}

// What a document holds beyond the records the writer makes.
document content(const document& doc) {
    // without_header leaves the extension record in place, but the writer adds one even when the
    // input has none. Dropping it lets the result be compared with a tree built by hand.
    document out = fbx_test::without_header(doc);
    std::erase_if(out.records, [](const record& r) { return r.name == "FBXHeaderExtension"; });
    return out;
}

std::vector<std::string> top_names(const document& doc) {
    std::vector<std::string> names;
    for (const record& r : doc.records)
        names.push_back(r.name);
    return names;
}

// Looks at direct children only and returns the first match, or null if there is none. The pointer
// goes into r, so r must outlive it.
const record* child(const record& r, const std::string& name) {
    for (const record& c : r.children)
        if (c.name == name) return &c;
    return nullptr;
}

TEST(FbxWriterTest, WriterMakesTheHeaderRecords) {
    document binary = reread(write(small_document(), encoding::binary, 7300));
    EXPECT_EQ(top_names(binary), (std::vector<std::string>{"FBXHeaderExtension", "FileId", "CreationTime",
                                                           "Creator", "Leaf", "Empty", "Parent"}));
    const record& ext = binary.records[0];
    ASSERT_NE(child(ext, "FBXVersion"), nullptr);
    EXPECT_EQ(std::get<int64_t>(child(ext, "FBXVersion")->values.at(0).payload), 7300);
    EXPECT_NE(child(ext, "CreationTimeStamp"), nullptr);
    // Index 2 is CreationTime in the order checked above. The time is a constant, so the output
    // does not depend on the clock.
    EXPECT_EQ(std::get<std::string>(binary.records[2].values.at(0).payload), "1970-01-01 10:00:00:000");

    // At 6100 in ASCII the writer adds the extension alone, without FileId, CreationTime or
    // Creator at top level.
    document ascii = reread(write(small_document(), encoding::ascii, 6100));
    EXPECT_EQ(ascii.version, 6100u);
    EXPECT_EQ(top_names(ascii), (std::vector<std::string>{"FBXHeaderExtension", "Leaf", "Empty", "Parent"}));

    // The document's own extension and Creator are kept; FBXVersion follows the written version.
    document own = small_document();
    // Says 7500 but is written as 6100 below, so a stale FBXVersion would show. The other two
    // children must come through unchanged.
    record ext_own;
    ext_own.name = "FBXHeaderExtension";
    ext_own.children = {leaf("FBXHeaderVersion", i32(1004)), leaf("FBXVersion", i32(7500)),
                        leaf("SceneInfo", str("s"))};
    own.records.insert(own.records.begin(),
                       {ext_own, leaf("FileId", value{value_type::raw, std::string("id")}),
                        leaf("Creator", str("Someone"))});
    // No CreationTime was given, so the writer puts one in at index 2, which moves the document's
    // own Creator to index 3. The two-byte FileId at index 1 is replaced by one of 16 bytes.
    document again = reread(write(own, encoding::binary, 6100));
    EXPECT_EQ(again.version, 6100u);
    const record& kept = again.records.at(0);
    EXPECT_EQ(std::get<int64_t>(child(kept, "FBXHeaderVersion")->values.at(0).payload), 1004);
    EXPECT_EQ(std::get<int64_t>(child(kept, "FBXVersion")->values.at(0).payload), 6100);
    EXPECT_NE(child(kept, "SceneInfo"), nullptr);
    EXPECT_EQ(std::get<std::string>(again.records.at(3).values.at(0).payload), "Someone");
    EXPECT_EQ(std::get<std::string>(again.records.at(1).values.at(0).payload).size(), 16u); // fixed FileId
}

// memcpy allows unaligned offsets. A narrow read fills four bytes of the zeroed v, which gives the
// stored number on a little-endian host. The caller must keep at plus the width inside bytes.
uint64_t field(const std::string& bytes, std::size_t at, bool wide) {
    uint64_t v = 0;
    std::memcpy(&v, bytes.data() + at, wide ? 8 : 4);
    return v;
}

// The binary layout other readers rely on: record ends, null records, the footer.
TEST(FbxWriterTest, BinaryLayoutNullRecordsAndFooter) {
    for (uint32_t version : {6100u, 7300u, 7500u}) {
        SCOPED_TRACE(version);
        const bool wide = version >= 7500;
        // A header is three numbers and one byte for the name length: 3 * 4 + 1 = 13, or 3 * 8 + 1
        // = 25 from version 7500 on.
        const std::size_t header = wide ? 25 : 13;
        std::string bytes = write(small_document(), encoding::binary, version);
        // Searches for the length byte followed by the name, such as "\x04Leaf". That byte is the
        // last of the header, so the record starts header - 1 bytes before it.
        auto record_at = [&](const std::string& name) {
            std::string key = std::string(1, static_cast<char>(name.size())) + name;
            return bytes.find(key) - (header - 1);
        };
        // A record with values and no children ends right after its values.
        std::size_t leaf_at = record_at("Leaf");
        // Four name bytes, then five for the value: a type character and a 32-bit integer. With
        // the short header the record is 13 + 4 + 5 = 22 bytes long, and the stored end is an
        // offset from the start of the file.
        EXPECT_EQ(field(bytes, leaf_at, wide), leaf_at + header + 4 + 5);
        // An empty record and a record with children end in a null record.
        std::size_t empty_at = record_at("Empty");
        // Five name bytes and a null record of header size, so 13 + 5 + 13 = 31 bytes with the
        // short header.
        EXPECT_EQ(field(bytes, empty_at, wide), empty_at + header + 5 + header);
        std::size_t parent_at = record_at("Parent");
        std::size_t parent_end = field(bytes, parent_at, wide);
        EXPECT_EQ(bytes.substr(parent_end - header, header), std::string(header, '\0'));
        // Then the top-level null record and the footer: id, padding to 16, version, magic.
        std::size_t footer = parent_end + header;
        EXPECT_EQ(bytes.substr(parent_end, header), std::string(header, '\0'));
        EXPECT_EQ(static_cast<unsigned char>(bytes[footer]), 0xfa);
        // Counted back from the end of the file: 16 bytes of magic, 120 bytes before it, and the
        // four-byte version.
        std::size_t version_at = bytes.size() - 16 - 120 - 4;
        EXPECT_EQ(version_at % 16, 0u);
        // Strictly greater, so there is padding even when the position after the id and four more
        // bytes is already a multiple of 16; the version then comes at least 16 bytes later.
        EXPECT_GT(version_at, footer + 16 + 4);
        // The version takes four bytes here even in files with 64-bit headers.
        EXPECT_EQ(field(bytes, version_at, false), version);
        EXPECT_EQ(bytes.substr(bytes.size() - 16),
                  std::string("\xf8\x5a\x8c\x6a\xde\xf5\xd9\x7e\xec\xe9\x0c\xe3\x75\x8f\x29\x0b", 16));
    }
}

TEST(FbxWriterTest, LargeNumericArraysAreStoredDeflated) {
    document doc;
    // Big is 8000 bytes of one repeated number, Small only 32 bytes, and Noise is filled below
    // with 512 random bytes.
    doc.records = {leaf("Big", value{value_type::float64_array, std::vector<double>(1000, 0.5)}),
                   leaf("Small", value{value_type::float64_array, std::vector<double>(4, 0.5)}),
                   leaf("Noise", value{value_type::int64_array, std::vector<int64_t>{}})};
    // The standard fixes this generator's output for a given seed, so each run tests the same
    // data.
    std::mt19937_64 random(7);
    auto& noise = std::get<std::vector<int64_t>>(doc.records[2].values[0].payload);
    for (int i = 0; i < 64; ++i)
        noise.push_back(static_cast<int64_t>(random()));
    std::string bytes = write(doc, encoding::binary, 7300);
    auto encoding_of = [&](const std::string& name) {
        std::size_t values =
            bytes.find(std::string(1, static_cast<char>(name.size())) + name) + 1 + name.size();
        // Skips the type character and the four-byte element count to reach the array's encoding
        // field: 1 for deflated, 0 for plain.
        return field(bytes, values + 1 + 4, false);
    };
    EXPECT_EQ(encoding_of("Big"), 1u);
    EXPECT_EQ(encoding_of("Small"), 0u);
    EXPECT_EQ(encoding_of("Noise"), 0u); // deflate would not make it smaller
    // Big alone would take 8000 bytes undeflated, so this limit fails unless its data really
    // shrank.
    EXPECT_LT(bytes.size(), 1500u);
    std::string diff;
    EXPECT_TRUE(fbx_test::same_tree(doc, content(reread(bytes)), diff)) << diff;
}

TEST(FbxWriterTest, AsciiTextForms) {
    document doc;
    record model;
    model.name = "Model";
    // The explicit length 11 (4 + 2 + 5) keeps the zero byte inside the string; without it the
    // text would end at "Cube".
    model.values = {str(std::string("Cube\0\x01Model", 11)), str("say \"hi\"")};
    // Each child stands for one text form: a whole real keeps its ".0", a boolean holding a letter
    // is written as that letter and one holding 1 as a digit, and raw bytes become base64 after an
    // empty first item.
    model.children = {leaf("Real", value{value_type::float64, 1.0}),
                      leaf("Tenth", value{value_type::float64, 0.1}),
                      leaf("Huge", value{value_type::float64, 1e20}),
                      leaf("NaN", value{value_type::float64, std::nan("")}),
                      leaf("Shading", value{value_type::boolean, int64_t{'T'}}),
                      leaf("Flag", value{value_type::boolean, int64_t{1}}),
                      leaf("Content", value{value_type::raw, std::string("Hello")}),
                      leaf("Index", value{value_type::int32_array, std::vector<int32_t>{0, 1, -3}})};
    doc.records = {model};
    std::string text = write(doc, encoding::ascii, 7300);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("; FBX 7.3.0 project file\n", 0), 0u);
    for (const char* expected : {"Model: \"Model::Cube\",\"say &quot;hi&quot;\" {", "Real: 1.0\n",
                                 "Tenth: 0.1\n", "Huge: 1e+20\n", "NaN: nan\n", "Shading: T\n", "Flag: 1\n",
                                 "Content: , \"SGVsbG8=\"\n", "Index: *3 {\n\t\ta: 0,1,-3\n\t}\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The same array that 7300 writes as a counted block is a plain list in 6100.
    std::string six = write(doc, encoding::ascii, 6100);
    EXPECT_NE(six.find("Index: 0,1,-3\n"), std::string::npos) << six;
}

TEST(FbxWriterTest, AsciiRealsReadBackToTheSameDouble) {
    std::mt19937_64 random(42);
    document doc;
    record r;
    r.name = "R";
    std::vector<double> reals;
    std::vector<float> floats;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach the whole exponent range, which evenly spread values would
        // hardly do. Infinities and NaNs are skipped here.
        double d = std::bit_cast<double>(random());
        if (!std::isfinite(d)) continue;
        reals.push_back(d);
        floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
        // Replaced rather than skipped, so that each double kept has a float beside it.
        if (!std::isfinite(floats.back())) floats.back() = 0.25f;
    }
    // Edge cases the random draw would hardly hit: both zeros, the smallest subnormal and the
    // largest finite double.
    reals.insert(reals.end(), {0.0, -0.0, 1.0, -1.0, 0.1, 1e-300, 5e-324, 1.7976931348623157e308});
    // The scalar float32 holds 0.1f widened to double, which is not 0.1, so the check fails if the
    // text comes back as plain 0.1.
    r.values = {value{value_type::float64_array, reals}, value{value_type::float32_array, floats},
                value{value_type::float32, static_cast<double>(0.1f)}};
    doc.records = {r};
    for (uint32_t version : {7300u, 6100u}) {
        document back = content(reread(write(doc, encoding::ascii, version)));
        std::string diff;
        // Uses same_values because ASCII need not keep widths or the split into values; only the
        // sequence of exact numbers has to survive.
        EXPECT_TRUE(fbx_test::same_values(doc, back, diff)) << version << ": " << diff;
    }
}

// Each case breaks one limit: a payload of the wrong kind, 40000 above the int16 maximum of 32767,
// 300 in a one-byte boolean, a name of 256 bytes where the length byte holds at most 255, and a
// space in an ASCII name.
TEST(FbxWriterTest, RefusesTreesItCannotStore) {
    struct refused_case {
        const char* label;
        record r;
        encoding enc;
        const char* reason;
    } cases[] = {
        {"payload", leaf("A", value{value_type::int32, std::string("x")}), encoding::binary,
         "payload does not match"},
        {"payload ascii", leaf("A", value{value_type::float64_array, int64_t{1}}), encoding::ascii,
         "payload does not match"},
        {"int16 range", leaf("A", value{value_type::int16, int64_t{40000}}), encoding::binary,
         "out of range for type Y"},
        {"bool range", leaf("A", value{value_type::boolean, int64_t{300}}), encoding::binary,
         "out of range for type C"},
        {"long name", leaf(std::string(256, 'n'), i32(1)), encoding::binary, "longer than 255 bytes"},
        {"ascii name", leaf("Two words", i32(1)), encoding::ascii, "cannot be written in ASCII"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        document doc;
        doc.records = {c.r};
        std::string out, error;
        EXPECT_FALSE(fbx_io::write_document(doc, c.enc, 7300, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refusal must leave no partial output behind.
        EXPECT_TRUE(out.empty());
    }
    std::string out, error;
    EXPECT_FALSE(fbx_io::write_document(small_document(), encoding::binary, 5000, out, error));
    // One version lies below the accepted range and one above. Both calls share error, so the
    // message checked next is the one for 8000.
    EXPECT_FALSE(fbx_io::write_document(small_document(), encoding::ascii, 8000, out, error));
    EXPECT_NE(error.find("cannot write FBX version 8000"), std::string::npos) << error;
}

TEST(FbxWriterTest, FilesAreReplacedWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time apart, and remove_all clears what
    // an earlier run with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("fbx_writer_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "out.fbx").string();
    std::string error;
    {
        // The inner scope closes the stream, so the old contents are on disk before the writer
        // replaces them.
        std::ofstream old(path);
        old << "old contents";
    }
    ASSERT_TRUE(fbx_io::write_document_file(small_document(), encoding::binary, 7300, path, error)) << error;
    document doc;
    ASSERT_TRUE(fbx_io::read_document_file(path, doc, error)) << error;
    // Four header records made by the writer plus the three of small_document.
    EXPECT_EQ(doc.records.size(), 7u);
    // A single directory entry shows that no temporary file was left beside the result.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    std::string missing = (dir / "no" / "such" / "dir.fbx").string();
    EXPECT_FALSE(fbx_io::write_document_file(small_document(), encoding::ascii, 7300, missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    // This tree is refused in ASCII for the space in its name, so the write must fail and leave
    // the good file from above readable at path.
    document bad;
    bad.records = {leaf("Two words", i32(1))};
    EXPECT_FALSE(fbx_io::write_document_file(bad, encoding::ascii, 7300, path, error));
    EXPECT_TRUE(fbx_io::read_document_file(path, doc, error)) << "the old file stays: " << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_FALSE(fbx_io::read_document_file(missing, doc, error));
    fs::remove_all(dir);
}

TEST(FbxWriterTest, ObjectNameHelpers) {
    std::string_view name, class_name;
    const std::string binary = fbx_io::binary_object_name("Cube", "Model");
    // The binary form puts the name first and the class last, with a zero byte and a 1 between
    // them; the ASCII form below has the class first.
    EXPECT_EQ(binary, std::string("Cube\0\x01Model", 11));
    EXPECT_TRUE(fbx_io::split_object_name(binary, name, class_name));
    EXPECT_EQ(name, "Cube");
    EXPECT_EQ(class_name, "Model");
    EXPECT_EQ(fbx_io::ascii_object_name("Cube", "Model"), "Model::Cube");
    // The split is at the first "::", so any later one stays part of the name.
    EXPECT_TRUE(fbx_io::split_object_name("Model::Cube::Top", name, class_name));
    EXPECT_EQ(class_name, "Model");
    EXPECT_EQ(name, "Cube::Top");
    // Without a separator the result is false, yet both outputs are still set: the whole text as
    // the name, and an empty class in place of the "Model" left from the call before.
    EXPECT_FALSE(fbx_io::split_object_name("Plain", name, class_name));
    EXPECT_EQ(name, "Plain");
    EXPECT_TRUE(class_name.empty());
}

} // namespace
