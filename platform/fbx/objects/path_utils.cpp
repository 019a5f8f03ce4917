// Path names by string work; only Resolve and the program's folder ask the system.
#include "objects/path_utils.h"

#include <climits>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

size_t last_separator(const std::string& s) {
    size_t at = s.find_last_of("/\\");
    return at;
}

} // namespace

// Null and empty paths count as relative: the first character of an empty string is its
// terminator, which is no separator.
bool FbxPathUtils::IsRelative(const char* path) {
    return !path || !is_separator(path[0]);
}

FbxString FbxPathUtils::Clean(const char* path) {
    const std::string in = path ? path : "";
    const bool absolute = !in.empty() && is_separator(in[0]);
    std::vector<std::string> parts;
    std::string part;
    // Ends the part collected so far: "/a/./b/../c" leaves the parts a and c and gives "/a/c".
    auto flush = [&] {
        if (part.empty() || part == ".") {
        } else if (part == ".." && !parts.empty() && parts.back() != "..") {
            // A kept ".." is not popped by the next one, so "../../a" stays as it is instead of
            // shrinking to "a".
            parts.pop_back();
        } else if (part != ".." || !absolute) {
            // With nothing left to pop, ".." is dropped under a root, so "/../a" gives "/a", and
            // kept in a relative path.
            parts.push_back(part);
        }
        part.clear();
    };
    for (char c : in) {
        if (is_separator(c))
            flush();
        else
            part += c;
    }
    // The last part may have no separator after it, so it needs its own flush.
    flush();
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    return out;
}

FbxString FbxPathUtils::Resolve(const char* path) {
    std::string p = path ? path : "";
    if (IsRelative(p.c_str())) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) p = std::string(cwd) + "/" + p;
    }
    return Clean(p.c_str());
}

FbxString FbxPathUtils::GetFolderName(const char* path) {
    const std::string p = path ? path : "";
    const size_t at = last_separator(p);
    if (at == std::string::npos) return "";
    if (at == 0) return "/";
    return p.substr(0, at);
}

FbxString FbxPathUtils::GetFileName(const char* path, bool with_extension) {
    const std::string p = path ? path : "";
    const size_t at = last_separator(p);
    std::string name = at == std::string::npos ? p : p.substr(at + 1);
    if (!with_extension) {
        const size_t dot = name.rfind('.');
        // A leading dot starts no extension: ".png" stays whole, while "a.tar.gz" becomes "a.tar".
        if (dot != std::string::npos && dot > 0) name.resize(dot);
    }
    return name;
}

FbxString FbxPathUtils::Bind(const char* root, const char* path, bool clean) {
    const std::string r = root ? root : "", p = path ? path : "";
    // An absolute `path` still lands under `root`: "/r" and "/a" join to "/r//a", which Clean
    // turns into "/r/a".
    const std::string joined = r.empty() ? p : r + "/" + p;
    return clean ? Clean(joined.c_str()) : FbxString(joined);
}

FbxString FbxGetApplicationDirectory() {
    char buffer[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for the one added below.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    buffer[n] = '\0';
    return FbxPathUtils::GetFolderName(buffer);
}
