// Entry points of the record tree: format detection, files, and small value helpers.
#include "records/records_internal.h"
#include "records/file_places.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fbx_io {

namespace {

// Compares 18 bytes, a shorter prefix than the 23-byte detail::binary_magic. The size test runs
// first, so memcmp never reads past a short buffer. Input that does not match, empty input
// included, goes to the ASCII reader in read_document.
bool looks_binary(const unsigned char* data, std::size_t size) {
    constexpr std::string_view prefix = "Kaydara FBX Binary";
    return size >= prefix.size() && std::memcmp(data, prefix.data(), prefix.size()) == 0;
}

// A single write may take only part of the bytes, so the loop goes on from `done`. An interrupted
// call is repeated, and a return of 0 counts as failure, which keeps the loop from spinning. On an
// error return errno is still that of the failed write, and write_document_file relies on this for
// its message.
bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool read_document(const unsigned char* data, std::size_t size, document& out, std::string& error) {
    return read_document(data, size, out, error, read_limits{});
}

bool read_document(const unsigned char* data, std::size_t size, document& out, std::string& error,
                   const read_limits& limits) {
    out = document{};
    error.clear();
    if (data == nullptr && size != 0) {
        error = "no data";
        return false;
    }
    // Parsed into a local and moved out on success, so a reader that fails halfway leaves `out` as
    // the empty document set above.
    document doc;
    bool ok = looks_binary(data, size) ? detail::read_binary(data, size, limits, doc, error)
                                       : detail::read_ascii(data, size, limits, doc, error);
    if (ok) out = std::move(doc);
    return ok;
}

bool read_document_file(const std::string& path, document& out, std::string& error) {
    out = document{};
    std::string bytes;
    if (!read_input_file(path, bytes, error)) return false;
    return read_document(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, error);
}

bool write_document(const document& doc, encoding enc, uint32_t version, std::string& out,
                    std::string& error) {
    out.clear();
    error.clear();
    // Checked before either writer runs. The range in the message is literal text, so it has to
    // change together with min_version and max_version.
    if (version < detail::min_version || version > detail::max_version) {
        error = "cannot write FBX version " + std::to_string(version) + " (6100 to 7700)";
        return false;
    }
    bool ok = enc == encoding::binary ? detail::write_binary(doc, version, out, error)
                                      : detail::write_ascii(doc, version, out, error);
    if (!ok) out.clear();
    return ok;
}

bool write_document_file(const document& doc, encoding enc, uint32_t version, const std::string& path,
                         std::string& error) {
    // The whole file is built in memory first, so a tree that cannot be stored fails before any
    // file is created.
    std::string bytes;
    if (!write_document(doc, enc, version, bytes, error)) return false;
    std::string target, temp;
    if (!output_target(path, target, error)) {
        error = "cannot write \"" + path + "\": " + error;
        return false;
    }
    // The temporary sits beside the target because rename works only within one file system. Until
    // that rename, an existing target keeps its old content.
    const int fd = create_temporary_beside(target, temp, error);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes);
    // Saved at once, because the close below can overwrite errno before the message for a failed
    // write is put together.
    const int write_errno = errno;
    // close stands on the left of && so that it runs after a failed write too; otherwise the
    // descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), target.c_str()) == 0) return true;
    error = "cannot write \"" + path + "\": " + std::strerror(ok ? errno : write_errno);
    ::unlink(temp.c_str());
    return false;
}

bool is_array(value_type type) {
    switch (type) {
    case value_type::bool_array:
    case value_type::int32_array:
    case value_type::int64_array:
    case value_type::float32_array:
    case value_type::float64_array:
        return true;
    default:
        return false;
    }
}

std::size_t element_count(const value& v) {
    if (!is_array(v.type)) return 1;
    return std::visit(
        [](const auto& payload) -> std::size_t {
            using T = std::decay_t<decltype(payload)>;
            // The lambda has to compile for every payload alternative, and the scalar numbers have
            // no size(). A value with an array type but a scalar or string payload therefore
            // counts as 1.
            if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, double> ||
                          std::is_same_v<T, std::string>)
                return 1;
            else
                return payload.size();
        },
        v.payload);
}

bool split_object_name(std::string_view text, std::string_view& name, std::string_view& class_name) {
    // The explicit length is needed, since a view made from the bare literal would end at its
    // leading NUL and be empty.
    constexpr std::string_view binary_separator{"\0\x01", 2};
    if (std::size_t at = text.find(binary_separator); at != std::string_view::npos) {
        name = text.substr(0, at);
        class_name = text.substr(at + 2);
        return true;
    }
    // The parts stand in the opposite order to the binary form: "Material::wood" gives name "wood"
    // and class "Material". The first "::" splits, so "A::B::C" gives class "A" and name "B::C".
    if (std::size_t at = text.find("::"); at != std::string_view::npos) {
        class_name = text.substr(0, at);
        name = text.substr(at + 2);
        return true;
    }
    name = text;
    class_name = {};
    return false;
}

std::string binary_object_name(std::string_view name, std::string_view class_name) {
    std::string out;
    out.reserve(name.size() + 2 + class_name.size());
    out.append(name);
    out.push_back('\0');
    out.push_back('\x01');
    out.append(class_name);
    return out;
}

std::string ascii_object_name(std::string_view name, std::string_view class_name) {
    std::string out;
    out.reserve(name.size() + 2 + class_name.size());
    out.append(class_name);
    out.append("::");
    out.append(name);
    return out;
}

namespace detail {

// The slash goes in only once something precedes it: {"Objects", "Model"} gives "Objects/Model",
// and an empty list gives an empty string.
std::string record_path(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::string_view n : names) {
        if (!out.empty()) out.push_back('/');
        out.append(n);
    }
    return out;
}

} // namespace detail

} // namespace fbx_io
