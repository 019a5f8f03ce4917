// Image files named by textures and videos, found again from the file a scene is written to.
#include <string>
#include <sys/stat.h>
#include <vector>

#include "objects/path_utils.h"
#include "scene_io/scene_io.h"

namespace fbx_scene_io {

namespace {

// stat follows symbolic links, so a link to a regular file counts, while a folder or a dangling
// link does not.
bool is_file(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Empty parts are skipped, so leading, doubled and trailing slashes do not matter: "/a//b/" gives
// "a", "b".
std::vector<std::string> parts_of(const std::string& cleaned) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : cleaned) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// `file` (absolute, cleaned) as seen from `folder` (absolute, cleaned).
std::string relative_to(const std::string& folder, const std::string& file) {
    const std::vector<std::string> from = parts_of(folder), to = parts_of(file);
    size_t common = 0;
    // `common + 1 < to.size()` keeps the file's last part out of the shared prefix, so the result
    // always ends in the file name. Folder /a/b and file /a/c/t.png share one part, which gives
    // "../c/t.png".
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    std::string out;
    for (size_t i = common; i < from.size(); ++i)
        out += "../";
    for (size_t i = common; i < to.size(); ++i)
        out += to[i] + (i + 1 < to.size() ? "/" : "");
    return out;
}

} // namespace

// Builds a list of candidates from most to least specific and takes the first that is a regular
// file. Without a source path only an absolute stored path can be tried.
media_location locate_media(const std::string& stored, const std::string& relative, const std::string& source,
                            const std::string& written) {
    std::vector<std::string> candidates;
    if (!stored.empty() && !FbxPathUtils::IsRelative(stored.c_str())) candidates.push_back(stored);
    if (!source.empty()) {
        const FbxString folder = FbxPathUtils::GetFolderName(FbxPathUtils::Resolve(source.c_str()));
        // Relative names are bound to the source file's folder, the `relative` name first. Next
        // come the bare file names in that same folder: for source /s/a.fbx and stored /old/w.png,
        // /s/w.png is tried last. A repeated candidate only costs another stat.
        for (const std::string& name : {relative, stored})
            if (!name.empty() && FbxPathUtils::IsRelative(name.c_str()))
                candidates.push_back(FbxPathUtils::Bind(folder, name.c_str()).Buffer());
        for (const std::string& name : {stored, relative})
            if (!name.empty())
                candidates.push_back(
                    FbxPathUtils::Bind(folder, FbxPathUtils::GetFileName(name.c_str())).Buffer());
    }
    media_location at;
    for (const std::string& candidate : candidates) {
        if (!is_file(candidate)) continue;
        at.found = true;
        at.absolute = FbxPathUtils::Resolve(candidate.c_str()).Buffer();
        break;
    }
    if (!at.found) return at;
    // With no written path there is no folder to start from, so `relative` holds the absolute path
    // instead.
    at.relative =
        written.empty()
            ? at.absolute
            : relative_to(FbxPathUtils::GetFolderName(FbxPathUtils::Resolve(written.c_str())).Buffer(),
                          at.absolute);
    return at;
}

} // namespace fbx_scene_io
