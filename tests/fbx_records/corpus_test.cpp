// Real files: every corpus file reads, writes back in both encodings, and our 7300 output is
// accepted by an independent reader (the Open Asset Import Library).
#include "corpus.h"
#include "tree_compare.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

// The importer leaks a few of its own objects on some files; only leaks inside it are forgiven.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libassimp.so\n";
}

namespace {

using fbx_io::document;
using fbx_io::encoding;
using fbx_test::corpus_files;

std::vector<fbx_test::corpus_file> good_files() {
    std::vector<fbx_test::corpus_file> out;
    for (auto& f : corpus_files())
        if (f.broken.empty()) out.push_back(f);
    return out;
}

#define SKIP_WITHOUT_CORPUS(files)                                                                           \
    if ((files).empty())                                                                                     \
    GTEST_SKIP() << "no FBX models under " TRIMVIEW_ASSIMP_MODELS "/FBX or " TRIMVIEW_SHARED_MODELS "/fbx"

bool read_file(const std::string& path, document& doc, std::string& error) {
    return fbx_io::read_document_file(path, doc, error);
}

// Shared models name their version and encoding: blender_279_sausage_7400_binary.fbx.
bool named_version(const std::string& name, uint32_t& version, bool& binary) {
    for (const char* tail : {"_binary.fbx", "_ascii.fbx"}) {
        const std::string t = tail;
        if (name.size() < t.size() + 5 || name.compare(name.size() - t.size(), t.size(), t) != 0) continue;
        const std::string digits = name.substr(name.size() - t.size() - 4, 4);
        if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
        version = static_cast<uint32_t>(std::stoul(digits));
        binary = t == "_binary.fbx";
        return true;
    }
    return false;
}

TEST(FbxCorpusTest, EveryFileReadsAndBrokenOnesFailCleanly) {
    auto files = corpus_files();
    SKIP_WITHOUT_CORPUS(files);
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        document doc;
        std::string error;
        bool ok = read_file(f.path, doc, error);
        if (!f.broken.empty()) {
            EXPECT_FALSE(ok) << "broken on purpose: " << f.broken;
            EXPECT_NE(error.find("at byte"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_GE(doc.records.size(), 5u);
        uint32_t version = 0;
        bool binary = false;
        if (named_version(f.name, version, binary)) {
            EXPECT_EQ(doc.version, version);
            EXPECT_EQ(doc.binary, binary);
        }
    }
}

// Written in its own encoding and version and read again: the same tree. The binary writer
// makes FileId, CreationTime and (when missing) Creator itself.
TEST(FbxCorpusTest, OwnEncodingRoundTripKeepsTheTree) {
    auto files = good_files();
    SKIP_WITHOUT_CORPUS(files);
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        document doc, again;
        std::string error, bytes, diff;
        ASSERT_TRUE(read_file(f.path, doc, error)) << error;
        encoding enc = doc.binary ? encoding::binary : encoding::ascii;
        ASSERT_TRUE(fbx_io::write_document(doc, enc, doc.version, bytes, error)) << error;
        ASSERT_TRUE(fbx_test::read_string(bytes, again, error)) << error;
        EXPECT_EQ(again.version, doc.version);
        EXPECT_EQ(again.binary, doc.binary);
        if (doc.binary)
            EXPECT_TRUE(
                fbx_test::same_tree(fbx_test::without_header(doc), fbx_test::without_header(again), diff))
                << diff;
        else
            EXPECT_TRUE(fbx_test::same_tree(doc, again, diff)) << diff;
        // Written again, the bytes are the same: for ASCII, text -> tree -> text is a fixed point.
        std::string twice;
        ASSERT_TRUE(fbx_io::write_document(again, enc, again.version, twice, error)) << error;
        EXPECT_TRUE(twice == bytes);
    }
}

// Through the other encoding and back, at the file's version and at the two export versions.
TEST(FbxCorpusTest, OtherEncodingKeepsEveryValue) {
    auto files = good_files();
    SKIP_WITHOUT_CORPUS(files);
    for (const auto& f : files) {
        document doc;
        std::string error;
        ASSERT_TRUE(read_file(f.path, doc, error)) << f.path << ": " << error;
        const document expected = fbx_test::without_header(doc);
        for (uint32_t version : {doc.version, 7300u, 6100u}) {
            SCOPED_TRACE(f.path + " at " + std::to_string(version));
            encoding other = doc.binary ? encoding::ascii : encoding::binary;
            document once, twice;
            std::string bytes, back, diff;
            ASSERT_TRUE(fbx_io::write_document(doc, other, version, bytes, error)) << error;
            ASSERT_TRUE(fbx_test::read_string(bytes, once, error)) << error;
            EXPECT_EQ(once.version, version);
            EXPECT_TRUE(fbx_test::same_values(expected, fbx_test::without_header(once), diff)) << diff;
            // And back into the file's own encoding.
            encoding own = doc.binary ? encoding::binary : encoding::ascii;
            ASSERT_TRUE(fbx_io::write_document(once, own, version, back, error)) << error;
            ASSERT_TRUE(fbx_test::read_string(back, twice, error)) << error;
            EXPECT_TRUE(fbx_test::same_values(expected, fbx_test::without_header(twice), diff)) << diff;
        }
    }
}

struct scene_counts {
    unsigned nodes = 0;
    unsigned meshes = 0;
};

void count_nodes(const aiNode* node, unsigned& n) {
    ++n;
    for (unsigned i = 0; i < node->mNumChildren; ++i)
        count_nodes(node->mChildren[i], n);
}

bool import_counts(const void* data, std::size_t size, scene_counts& out, std::string& error) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(data, size, 0, "fbx");
    if (scene == nullptr || scene->mRootNode == nullptr) {
        error = importer.GetErrorString();
        return false;
    }
    out.meshes = scene->mNumMeshes;
    count_nodes(scene->mRootNode, out.nodes);
    return true;
}

TEST(FbxCorpusTest, IndependentReaderAcceptsOur7300Files) {
    auto files = good_files();
    SKIP_WITHOUT_CORPUS(files);
    int compared = 0;
    for (const auto& f : files) {
        std::string original = fbx_test::read_bytes(f.path);
        scene_counts expected;
        std::string error;
        // The importer reads 7.x content only; 6.x files are refused by it in any form.
        if (!import_counts(original.data(), original.size(), expected, error)) continue;
        document doc;
        ASSERT_TRUE(fbx_test::read_string(original, doc, error)) << f.path << ": " << error;
        for (encoding enc : {encoding::binary, encoding::ascii}) {
            SCOPED_TRACE(f.path + (enc == encoding::binary ? " as binary 7300" : " as ASCII 7300"));
            std::string bytes;
            ASSERT_TRUE(fbx_io::write_document(doc, enc, 7300, bytes, error)) << error;
            scene_counts ours;
            ASSERT_TRUE(import_counts(bytes.data(), bytes.size(), ours, error)) << error;
            EXPECT_EQ(ours.nodes, expected.nodes);
            EXPECT_EQ(ours.meshes, expected.meshes);
        }
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

} // namespace
