// Writing finished files in place: temporary files beside the targets, renamed once all are
// complete, so that a failed write leaves nothing behind.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "formats/format_writers.h"
#include "records/file_places.h"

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
std::string write_temporary(const file_content& file, const std::string& target, std::string& error) {
    std::string temp;
    const int fd = fbx_io::create_temporary_beside(target, temp, error);
    if (fd < 0) return {};
    bool ok = write_fully(fd, file.bytes);
    const int write_errno = errno;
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
    // A folder or device in a target's place would refuse its rename only after others went
    // through; a link is written through to the file it points to.
    std::vector<std::string> targets;
    for (const file_content& f : files) {
        std::string target;
        if (!fbx_io::output_target(f.path, target, error)) {
            error = "cannot write \"" + f.path + "\": " + error;
            return false;
        }
        targets.push_back(std::move(target));
    }
    std::vector<std::string> temps;
    for (size_t i = 0; i < files.size(); ++i) {
        const file_content& f = files[i];
        std::string temp = write_temporary(f, targets[i], error);
        if (temp.empty()) {
            for (const std::string& t : temps)
                ::unlink(t.c_str());
            return false;
        }
        temps.push_back(std::move(temp));
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (std::rename(temps[i].c_str(), targets[i].c_str()) != 0) {
            error = "cannot write \"" + files[i].path + "\": " + std::strerror(errno);
            for (size_t k = 0; k < temps.size(); ++k)
                ::unlink(k < i ? targets[k].c_str() : temps[k].c_str());
            return false;
        }
    return true;
}

} // namespace fbx_format_writers
