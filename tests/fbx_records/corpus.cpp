// Finds the real FBX files of the model folders.
#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fbx_test {

namespace {

// Files that are not valid FBX, with the reason a reader must refuse them.
std::string broken_reason(const std::string& name) {
    // The whole file name must match, including case. A version of 7300 is stored as 84 1C 00 00;
    // with spaces for zeros it becomes 84 1C 20 20, which reads as 538975364.
    if (name == "transparentTest.fbx")
        return "every zero byte was replaced by a space: the version field reads 538975364";
    return {};
}

void collect(const std::filesystem::path& root, std::vector<corpus_file>& out) {
    std::error_code ec;
    // A missing folder adds nothing and is no error, so either model folder may be absent.
    if (!std::filesystem::is_directory(root, ec)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        // tolower is undefined for negative values other than EOF, hence the unsigned char
        // parameter.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".fbx") continue;
        std::string name = entry.path().filename().string();
        out.push_back({entry.path().string(), name, broken_reason(name)});
    }
}

} // namespace

std::vector<corpus_file> corpus_files() {
    std::vector<corpus_file> out;
    collect(std::filesystem::path(TRIMVIEW_ASSIMP_MODELS) / "FBX", out);
    collect(std::filesystem::path(TRIMVIEW_SHARED_MODELS) / "fbx", out);
    // Directory iteration has no specified order; sorting by path keeps runs comparable.
    std::sort(out.begin(), out.end(),
              [](const corpus_file& a, const corpus_file& b) { return a.path < b.path; });
    return out;
}

std::string shared_model(const std::string& name) {
    std::filesystem::path p = std::filesystem::path(TRIMVIEW_SHARED_MODELS) / "fbx" / name;
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

// A file that can't be opened gives an empty string. Binary mode prevents newline translation from
// changing the bytes.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace fbx_test
