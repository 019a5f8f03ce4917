// Checks of input and output paths, and temporary names for outputs.
#include "records/file_places.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fbx_io {

namespace {

// Gives the reason for a mode already found not to be a regular file; the last line catches the
// kinds not listed.
std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
    if (S_ISFIFO(mode)) return "not a regular file (a pipe)";
    if (S_ISSOCK(mode)) return "not a regular file (a socket)";
    return "not a regular file";
}

// "a/b" gives "a", "b" gives "." and "/b" gives "/". The root needs its own case, as substr(0, 0)
// would give an empty string.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string too_large(std::uint64_t limit) {
    return "larger than " + std::to_string(limit) + " bytes";
}

} // namespace

// stat follows links, so a link to a regular file passes. A file of exactly `limit` bytes passes
// too.
bool check_input_file(const std::string& path, std::string& error, std::uint64_t limit) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        error = errno == ENOENT ? "file not found" : std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = kind_of(st.st_mode);
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        error = too_large(limit);
        return false;
    }
    return true;
}

bool read_input_file(const std::string& path, std::string& bytes, std::string& error, std::uint64_t limit) {
    bytes.clear();
    if (!check_input_file(path, error, limit)) return false;
    // O_NONBLOCK: should the path have become a pipe since the check, opening does not wait.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? "file not found" : std::strerror(errno);
        return false;
    }
    // Checks the opened file itself, since the path may have come to name something else after the
    // first check.
    struct stat st;
    const bool stated = ::fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        // The message is built before close, which may change errno.
        error = stated ? kind_of(st.st_mode) : std::strerror(errno);
        ::close(fd);
        return false;
    }
    // The size is only a hint for the reservation, capped by the limit; the loop below reads until
    // the end whatever the size was.
    bytes.reserve(static_cast<size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), limit)));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        // Tested before appending, so `bytes` never exceeds the limit even when the file has grown
        // since fstat.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            error = too_large(limit);
            ::close(fd);
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Resolves links by hand because a rename onto a link would replace the link and not the file it
// points to. lstat looks at the link itself, so each round either ends or moves `target` one link
// further.
bool output_target(const std::string& path, std::string& target, std::string& error) {
    target = path;
    // Links are followed one by one, as the system would, with its bound on their number.
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            // Also the end for a link whose destination does not exist: `target` then already
            // names the file to create.
            if (errno == ENOENT) return true; // a new file
            error = std::strerror(errno);
            return false;
        }
        if (S_ISREG(st.st_mode)) return true;
        if (!S_ISLNK(st.st_mode)) {
            error = kind_of(st.st_mode);
            return false;
        }
        // Forty links are followed; a forty-first gives the error, which also ends a cycle.
        if (hops >= 40) {
            error = std::strerror(ELOOP);
            return false;
        }
        // Some file systems report size 0 for a link, hence the 4096. The extra byte reveals
        // truncation: readlink cuts silently, so a completely filled buffer may hold only part of
        // the text.
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<size_t>(n) >= link.size()) {
            error = n < 0 ? std::strerror(errno) : "a link that changed while it was read";
            return false;
        }
        link.resize(static_cast<size_t>(n));
        // A relative link counts from the folder that holds it: "../d" found in "/a/b/c" becomes
        // "/a/b/../d".
        target = !link.empty() && link[0] == '/' ? link : folder_of(target) + "/" + link;
    }
}

int create_temporary_beside(const std::string& target, std::string& temp, std::string& error) {
    // Short, so that a target name of the longest length the folder allows still has one.
    temp = folder_of(target) + "/.tv-XXXXXX";
    // mkostemp replaces the X's inside `temp`, which then holds the real name, and it fails rather
    // than open an existing file.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a file beside \"" + target + "\": " + std::strerror(errno);
        temp.clear();
        return -1;
    }
    // A replaced file keeps its permissions; a new one is readable by all.
    struct stat st;
    ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    // The caller now owns the descriptor and the file named by `temp`.
    return fd;
}

} // namespace fbx_io
