// Damaged real files: cut at every record boundary and at random points, or with random bytes
// changed, a read ends in a clean failure or in a tree that writes and reads back.
#include "corpus.h"
#include "tree_compare.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <random>

namespace {

using fbx_io::document;

// Small files of each kind: binary with 32- and 64-bit headers, 6.x binary, 7.x and 6.x ASCII.
const char* const samples[] = {
    "blender_279_uv_sets_7400_binary.fbx", "maya_uv_and_color_sets_7500_binary.fbx",
    "maya_blend_shape_cube_6100_binary.fbx", "maya_blend_shape_cube_7100_ascii.fbx",
    "maya_blend_shape_cube_6100_ascii.fbx"};

std::string load(const char* name) {
    std::string path = fbx_test::shared_model(name);
    return path.empty() ? std::string() : fbx_test::read_bytes(path);
}

#define LOAD_OR_SKIP(var, name)                                                                              \
    const std::string var = load(name);                                                                      \
    if (var.empty()) GTEST_SKIP() << name << " not found under " TRIMVIEW_SHARED_MODELS "/fbx"

// A read either fails with a located reason, or gives a tree our writer stores and reads back.
void expect_clean(const std::string& bytes, const std::string& label) {
    document doc;
    std::string error;
    if (!fbx_test::read_string(bytes, doc, error)) {
        EXPECT_NE(error.find("at byte "), std::string::npos) << label << ": " << error;
        EXPECT_TRUE(doc.records.empty()) << label;
        return;
    }
    for (fbx_io::encoding enc : {fbx_io::encoding::binary, fbx_io::encoding::ascii}) {
        std::string out;
        if (!fbx_io::write_document(doc, enc, doc.version, out, error))
            continue; // e.g. a name ASCII cannot hold
        document again;
        EXPECT_TRUE(fbx_test::read_string(out, again, error)) << label << ": " << error;
    }
}

uint64_t field(const std::string& b, std::size_t at, bool wide) {
    uint64_t v = 0;
    std::memcpy(&v, b.data() + at, wide ? 8 : 4);
    return v;
}

// Start, end of values and end of every record, and both ends of every null record.
void record_boundaries(const std::string& b, std::size_t at, std::size_t end, bool wide,
                       std::vector<std::size_t>& out) {
    const std::size_t header = wide ? 25 : 13;
    const std::size_t width = wide ? 8 : 4;
    while (at + header <= end) {
        uint64_t record_end = field(b, at, wide);
        out.push_back(at);
        if (record_end == 0) {
            out.push_back(at + header);
            return;
        }
        std::size_t children =
            at + header + static_cast<unsigned char>(b[at + 3 * width]) + field(b, at + 2 * width, wide);
        out.push_back(children);
        if (children < record_end) record_boundaries(b, children, record_end, wide, out);
        out.push_back(record_end);
        at = record_end;
    }
}

TEST(FbxRobustnessTest, BinaryCutAtEveryRecordBoundary) {
    for (const char* name : {samples[0], samples[1], samples[2]}) {
        LOAD_OR_SKIP(bytes, name);
        uint32_t version = static_cast<uint32_t>(field(bytes, 23, false));
        std::vector<std::size_t> cuts;
        record_boundaries(bytes, 27, bytes.size(), version >= 7500, cuts);
        ASSERT_GT(cuts.size(), 100u) << name;
        const std::size_t top_null_end = cuts.back(); // the walk ends at the top-level null record
        // A cut after a top-level record (but the first) reads as a file without its footer,
        // and says so; every other cut fails.
        std::vector<std::size_t> top_ends;
        for (std::size_t at = 27; field(bytes, at, version >= 7500) != 0;)
            top_ends.push_back(at = static_cast<std::size_t>(field(bytes, at, version >= 7500)));
        for (std::size_t cut : cuts) {
            std::string part = bytes.substr(0, cut);
            document doc;
            std::string error;
            bool ok = fbx_test::read_string(part, doc, error);
            const bool after_top = std::find(top_ends.begin(), top_ends.end(), cut) != top_ends.end();
            EXPECT_EQ(ok, cut >= top_null_end || after_top) << name << " cut at " << cut << ": " << error;
            if (ok) {
                EXPECT_EQ(doc.footer_missing, cut < top_null_end) << name << " cut at " << cut;
            } else {
                EXPECT_NE(error.find("at byte "), std::string::npos) << error;
            }
        }
    }
}

TEST(FbxRobustnessTest, AsciiCutAtEveryLine) {
    for (const char* name : {samples[3], samples[4]}) {
        LOAD_OR_SKIP(bytes, name);
        int cuts = 0;
        for (std::size_t at = bytes.find('\n'); at != std::string::npos;
             at = bytes.find('\n', at + 1), ++cuts)
            expect_clean(bytes.substr(0, at + 1), std::string(name) + " cut at " + std::to_string(at + 1));
        EXPECT_GT(cuts, 100) << name;
    }
}

TEST(FbxRobustnessTest, CutAtRandomPoints) {
    std::mt19937 random(1234);
    for (const char* name : samples) {
        LOAD_OR_SKIP(bytes, name);
        for (int i = 0; i < 300; ++i) {
            std::size_t cut = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
            expect_clean(bytes.substr(0, cut), std::string(name) + " cut at " + std::to_string(cut));
        }
    }
}

TEST(FbxRobustnessTest, RandomByteChanges) {
    std::mt19937 random(99);
    for (const char* name : samples) {
        LOAD_OR_SKIP(bytes, name);
        for (int i = 0; i < 400; ++i) {
            std::string damaged = bytes;
            int changes = std::uniform_int_distribution<int>(1, 4)(random);
            std::string label = name;
            for (int k = 0; k < changes; ++k) {
                std::size_t at = std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random);
                damaged[at] =
                    static_cast<char>(damaged[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
                label += " @" + std::to_string(at);
            }
            expect_clean(damaged, label);
        }
    }
}

} // namespace
