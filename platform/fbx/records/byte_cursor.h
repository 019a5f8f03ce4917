// Checked reads over a file's bytes: every read knows how many bytes are left.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace fbx_io::detail {

static_assert(std::endian::native == std::endian::little, "FBX files are read on little-endian machines");

// Reverses the bytes of a number in place.
template <class T> void swap_bytes(T& v) {
    auto* bytes = reinterpret_cast<unsigned char*>(&v);
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
        const unsigned char b = bytes[i];
        bytes[i] = bytes[sizeof(T) - 1 - i];
        bytes[sizeof(T) - 1 - i] = b;
    }
}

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
        if (big_endian_) swap_bytes(out);
        pos_ += sizeof(T);
        return true;
    }

    // Numbers are read in big-endian order from now on (files whose header says so).
    void set_big_endian(bool big) { big_endian_ = big; }
    bool big_endian() const { return big_endian_; }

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
    byte_cursor window(std::size_t n) const { return byte_cursor(data_, pos_ + n, pos_, big_endian_); }

  private:
    byte_cursor(const unsigned char* data, std::size_t size, std::size_t pos, bool big)
        : data_(data), size_(size), pos_(pos), big_endian_(big) {}

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool big_endian_ = false;
};

} // namespace fbx_io::detail
