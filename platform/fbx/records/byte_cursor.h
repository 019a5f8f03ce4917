// Checked reads over a file's bytes: every read knows how many bytes are left.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace fbx_io::detail {

static_assert(std::endian::native == std::endian::little, "FBX files are little-endian");

class byte_cursor {
  public:
    byte_cursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t offset() const { return pos_; }
    std::size_t left() const { return size_ - pos_; }
    const unsigned char* here() const { return data_ + pos_; }
    const unsigned char* base() const { return data_; }

    // False, with the cursor unmoved, when fewer than sizeof(T) bytes are left.
    template <class T> bool read(T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (left() < sizeof(T)) return false;
        std::memcpy(&out, data_ + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }

    // A view of the next n bytes, and steps over them.
    bool take(std::uint64_t n, const unsigned char*& out) {
        if (n > left()) return false;
        out = data_ + pos_;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }

    bool skip(std::uint64_t n) {
        if (n > left()) return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }

    // A cursor over the next n bytes only, with the same offsets (the caller has checked
    // n <= left()).
    byte_cursor window(std::size_t n) const { return byte_cursor(data_, pos_ + n, pos_); }

  private:
    byte_cursor(const unsigned char* data, std::size_t size, std::size_t pos)
        : data_(data), size_(size), pos_(pos) {}

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace fbx_io::detail
