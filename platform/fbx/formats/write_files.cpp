// Writing finished files in place: temporary files beside the targets, renamed once all are
// complete, so that a failed write leaves nothing behind.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/format_writers.h"

namespace fbx_format_writers {

namespace {

bool write_fully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The temporary file for one target, complete; empty (with the reason) when it cannot be had.
std::string write_temporary(const file_content& file, std::string& error) {
    std::string temp = file.path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a file beside \"" + file.path + "\": " + std::strerror(errno);
        return {};
    }
    bool ok = write_fully(fd, file.bytes);
    const int write_errno = errno;
    ::fchmod(fd, 0644);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        error = "cannot write \"" + file.path + "\": " + std::strerror(write_errno ? write_errno : errno);
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

} // namespace

bool write_files(const std::vector<file_content>& files, std::string& error) {
    // A folder in a target's place would refuse its rename only after others went through.
    for (const file_content& f : files) {
        struct stat st;
        if (::stat(f.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            error = "cannot write \"" + f.path + "\": it is a folder";
            return false;
        }
    }
    std::vector<std::string> temps;
    for (const file_content& f : files) {
        std::string temp = write_temporary(f, error);
        if (temp.empty()) {
            for (const std::string& t : temps)
                ::unlink(t.c_str());
            return false;
        }
        temps.push_back(std::move(temp));
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (std::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
            error = "cannot write \"" + files[i].path + "\": " + std::strerror(errno);
            for (size_t k = 0; k < temps.size(); ++k)
                ::unlink(k < i ? files[k].path.c_str() : temps[k].c_str());
            return false;
        }
    return true;
}

} // namespace fbx_format_writers
