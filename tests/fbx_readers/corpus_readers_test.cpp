// Every Collada, OBJ, 3DS and DXF file of the library's test models through our importer
// and the load's conversions, compared with what the library itself makes of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "reader_support.h"

namespace {

using readers_test::summary;

void PrintTo(const summary& s, std::ostream* os) {
    *os << "{nodes " << s.nodes << ", mesh nodes " << s.mesh_nodes << ", triangles " << s.triangles
        << ", materials " << s.materials << ", UV sets " << s.uv_sets << "}";
}

TEST(ReaderCorpusTest, EveryFileReadsAsTheLibraryReadsItOrFailsCleanly) {
    std::vector<std::string> files = readers_test::corpus_files();
    if (files.empty()) GTEST_SKIP() << "no Collada, OBJ, 3DS or DXF models under " TRIMVIEW_ASSIMP_MODELS;
    int read = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        summary expected;
        std::string their_error;
        bool readable = readers_test::theirs(path, expected, their_error);
        auto ours = readers_test::load(path, true);
        if (!readable) {
            // A file the library refuses is a failed import with its reason.
            EXPECT_FALSE(ours->ok);
            EXPECT_NE(ours->error.find(their_error), std::string::npos) << ours->error;
            continue;
        }
        ASSERT_TRUE(ours->ok) << ours->error;
        summary got = readers_test::ours(ours->scene);
        PrintTo(got, &std::cout);
        std::cout << "  " << path << "\n";
        EXPECT_EQ(got, expected);
        ++read;
    }
    EXPECT_GT(read, 0);
}

// Big 3DS files, UTF-16 Collada and OBJ files that open with no keyword are still known by
// their extension.
TEST(ReaderCorpusTest, EveryFileIsDetectedAsItsFormat) {
    std::vector<std::string> files = readers_test::corpus_files();
    if (files.empty()) GTEST_SKIP() << "no Collada, OBJ, 3DS or DXF models under " TRIMVIEW_ASSIMP_MODELS;
    FbxManager* manager = FbxManager::Create();
    FbxIOPluginRegistry* registry = manager->GetIOPluginRegistry();
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::string ext = std::filesystem::path(path).extension().string().substr(1);
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        int id = -1;
        ASSERT_TRUE(registry->DetectReaderFileFormat(path.c_str(), id));
        EXPECT_EQ(registry->GetReaderFormatExtension(id), ext);
    }
    manager->Destroy();
}

} // namespace
