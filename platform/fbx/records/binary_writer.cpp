// Writer of binary FBX files from the record tree.
#include "records/records_internal.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace fbx_io::detail {

namespace {

// In raw bytes, not elements: an array of 16 doubles (128 bytes) is tried with zlib, one of 15
// (120 bytes) is stored as it is.
constexpr std::size_t compress_from_bytes = 128;

constexpr std::string_view footer_id{"\xfa\xbc\xab\x09\xd0\xc8\xd4\x66\xb1\x76\xfb\x83\x1c\xf7\x26\x7e", 16};
constexpr std::string_view footer_magic{"\xf8\x5a\x8c\x6a\xde\xf5\xd9\x7e\xec\xe9\x0c\xe3\x75\x8f\x29\x0b",
                                        16};

// Appends the object's bytes in the machine's own order, which gives little-endian fields on the
// little-endian machines that byte_cursor.h asserts.
template <class T> void put(std::string& out, T v) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Overwrites bytes that must already be in `out`; it never grows the string. It fills in sizes and
// offsets that become known only after the data behind them is written.
template <class T> void put_at(std::string& out, std::size_t at, T v) {
    std::memcpy(out.data() + at, &v, sizeof(T));
}

// One zlib stream reused for every array: setting one up per array costs more than
// compressing most arrays. The fastest level: saving large meshes should not wait on it.
class deflater {
  public:
    deflater() = default;
    // A copy would share zlib's internal state, and both destructors would then end the same
    // stream.
    deflater(const deflater&) = delete;
    deflater& operator=(const deflater&) = delete;
    ~deflater() {
        if (ready_) ::deflateEnd(&stream_);
    }

    // Compresses `in` into `out` from offset `at` (resizing `out`); false when zlib fails.
    bool deflate(const unsigned char* in, std::size_t size, std::string& out, std::size_t at,
                 std::size_t& packed) {
        // avail_in is a uInt, so a longer input cannot be handed over in one call. The caller
        // treats false as "store uncompressed", not as an error.
        if (size > std::numeric_limits<uInt>::max()) return false;
        // The first call allocates the stream; later calls only reset it and keep its memory.
        // ready_ is set once the init succeeds, so the destructor ends only a stream that exists.
        int status = ready_ ? ::deflateReset(&stream_) : ::deflateInit(&stream_, Z_BEST_SPEED);
        if (status != Z_OK) return false;
        ready_ = true;
        // With room for the worst case, a single Z_FINISH call can complete the stream, so no
        // output loop is needed. `in` must not point into `out`, because the resize may move its
        // buffer.
        const uLong bound = ::deflateBound(&stream_, static_cast<uLong>(size));
        out.resize(at + bound);
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = static_cast<uInt>(size);
        stream_.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        stream_.avail_out = static_cast<uInt>(bound);
        status = ::deflate(&stream_, Z_FINISH);
        packed = stream_.total_out;
        // Cuts the worst-case room back to the bytes really produced, so that the next append
        // follows directly on the compressed data.
        out.resize(at + packed);
        return status == Z_STREAM_END;
    }

  private:
    // Zero-initialised, because deflateInit reads the allocator fields and takes null as a request
    // for zlib's defaults.
    z_stream stream_{};
    bool ready_ = false;
};

// Appends a whole binary file to `out_`: magic and version, the records depth first, a closing
// null record, the footer. Record headers hold end offsets and sizes that are unknown at first, so
// each is reserved as zeros and patched afterwards. Offsets are positions in `out_`, so they match
// file positions only if the string starts empty. One instance serves one file.
class binary_writer {
  public:
    // A record header is three offset fields plus one byte of name length: 3 * 8 + 1 = 25 from
    // version 7500 on, 3 * 4 + 1 = 13 before. The initialisers rely on wide_ being declared before
    // header_size_.
    binary_writer(uint32_t version, std::string& out, std::string& error)
        : wide_(version >= 7500), header_size_(wide_ ? 25 : 13), version_(version), out_(out), error_(error) {
    }

    bool write(const std::vector<const record*>& records) {
        out_.append(binary_magic);
        put<uint32_t>(out_, version_);
        for (const record* r : records)
            if (!write_record(*r)) return false;
        // A null record, that is a header with every field zero, ends the top-level list just as
        // it ends a list of children.
        out_.append(header_size_, '\0');
        // Each record checked its own end offset, but the closing null record can still carry the
        // size past the limit. The path is empty here, so the message names no record.
        if (!wide_ && out_.size() > std::numeric_limits<uint32_t>::max())
            return fail("file exceeds 4 GiB, which needs version 7500 or later");
        write_footer();
        return true;
    }

  private:
    // Returns false so that callers can write `return fail(...)`. A failing write_record leaves
    // its name on path_, so the message names the innermost record reached.
    bool fail(const std::string& what) {
        error_ = what;
        if (!path_.empty()) error_ += " in record \"" + record_path(path_) + "\"";
        return false;
    }

    void write_footer() {
        out_.append(footer_id);
        out_.append(4, '\0');
        // With 27 bytes written, 27 % 16 is 11 and 5 zeros follow; with 32 written, 16 follow.
        std::size_t pad = 16 - out_.size() % 16; // a full 16 when already aligned
        out_.append(pad, '\0');
        put<uint32_t>(out_, version_);
        out_.append(120, '\0');
        out_.append(footer_magic);
    }

    // The narrow branch drops the upper 32 bits, so write_record checks the sizes before it calls
    // this.
    void put_offset(std::size_t at, uint64_t v) {
        if (wide_)
            put_at<uint64_t>(out_, at, v);
        else
            put_at<uint32_t>(out_, at, static_cast<uint32_t>(v));
    }

    bool write_record(const record& r) {
        // Pushed before the first check, so that even an overlong name appears in its own error.
        // The path holds views, so the records must stay alive and unchanged during the write.
        path_.push_back(r.name);
        if (r.name.size() > 255) return fail("record name longer than 255 bytes");
        const std::size_t start = out_.size();
        const std::size_t field = wide_ ? 8 : 4;
        // Room for the end offset, the value count and the byte size of the values, in that order;
        // put_offset fills them in below.
        out_.append(3 * field, '\0');
        out_.push_back(static_cast<char>(r.name.size()));
        out_.append(r.name);
        const std::size_t values_start = out_.size();
        for (const value& v : r.values)
            if (!write_value(v)) return false;
        // Taken before the children are written, since the field covers the values alone.
        const std::size_t values_bytes = out_.size() - values_start;
        // A null record closes the children, and also an empty record: readers take a record
        // without values, children or null record for a malformed one.
        if (!r.children.empty() || r.values.empty()) {
            for (const record& child : r.children)
                if (!write_record(child)) return false;
            out_.append(header_size_, '\0');
        }
        // Tested after the children and the null record, when out_.size() is the end offset to be
        // stored. The values' byte size is smaller than that, so it needs no test of its own.
        if (!wide_ && (out_.size() > std::numeric_limits<uint32_t>::max() ||
                       r.values.size() > std::numeric_limits<uint32_t>::max()))
            return fail("file exceeds 4 GiB, which needs version 7500 or later");
        put_offset(start, out_.size());
        put_offset(start + field, r.values.size());
        put_offset(start + 2 * field, values_bytes);
        path_.pop_back();
        return true;
    }

    // Integers of every width travel as int64_t in the payload, and T is the width in the file.
    // The range test comes before anything is appended: 40000 fails for 'Y', whose limit is 32767,
    // but passes for 'I'.
    template <class T> bool integer(const value& v, char code) {
        const int64_t* p = std::get_if<int64_t>(&v.payload);
        if (p == nullptr) return fail(std::string("payload does not match type ") + code);
        if (*p < std::numeric_limits<T>::min() || *p > std::numeric_limits<T>::max())
            return fail(std::string("value ") + std::to_string(*p) + " out of range for type " + code);
        out_.push_back(code);
        put<T>(out_, static_cast<T>(*p));
        return true;
    }

    // Both widths come from a double; for 'F' the value is rounded to the nearest float, so 0.1
    // does not read back as the same double.
    template <class T> bool real(const value& v, char code) {
        const double* p = std::get_if<double>(&v.payload);
        if (p == nullptr) return fail(std::string("payload does not match type ") + code);
        out_.push_back(code);
        put<T>(out_, static_cast<T>(*p));
        return true;
    }

    // Layout: type code, element count, encoding (1 for zlib, 0 for plain), stored byte size,
    // data. The payload must be a vector of exactly T; elements are not converted.
    template <class T> bool array(const value& v, char code) {
        const std::vector<T>* p = std::get_if<std::vector<T>>(&v.payload);
        if (p == nullptr) return fail(std::string("payload does not match type ") + code);
        if (p->size() > std::numeric_limits<uint32_t>::max()) return fail("array longer than 2^32 elements");
        const std::size_t raw = p->size() * sizeof(T);
        out_.push_back(code);
        put<uint32_t>(out_, static_cast<uint32_t>(p->size()));
        if (raw >= compress_from_bytes) {
            const std::size_t at = out_.size();
            std::size_t packed = 0;
            // Compresses straight into the output, 8 bytes past `at`, leaving room for the
            // encoding and the size. The result is kept only if it is smaller than the plain data.
            if (deflater_.deflate(reinterpret_cast<const unsigned char*>(p->data()), raw, out_, at + 8,
                                  packed) &&
                packed < raw) {
                put_at<uint32_t>(out_, at, 1);
                put_at<uint32_t>(out_, at + 4, static_cast<uint32_t>(packed));
                return true;
            }
            // Drops the compressed attempt and its reserved 8 bytes, so the plain form starts
            // right after the element count.
            out_.resize(at);
        }
        put<uint32_t>(out_, 0);
        put<uint32_t>(out_, static_cast<uint32_t>(raw));
        if (raw != 0) out_.append(reinterpret_cast<const char*>(p->data()), raw);
        return true;
    }

    bool write_value(const value& v) {
        switch (v.type) {
        case value_type::boolean:
            return integer<uint8_t>(v, 'C');
        case value_type::int16:
            return integer<int16_t>(v, 'Y');
        case value_type::int32:
            return integer<int32_t>(v, 'I');
        case value_type::int64:
            return integer<int64_t>(v, 'L');
        case value_type::float32:
            return real<float>(v, 'F');
        case value_type::float64:
            return real<double>(v, 'D');
        case value_type::string:
        case value_type::raw: {
            const std::string* s = std::get_if<std::string>(&v.payload);
            if (s == nullptr) return fail("payload does not match a string type");
            if (s->size() > std::numeric_limits<uint32_t>::max()) return fail("string longer than 4 GiB");
            // The code byte is the enumerator's own value here, unlike the literal codes of the
            // other cases, so the values of `string` and `raw` are part of the file format.
            out_.push_back(static_cast<char>(v.type));
            put<uint32_t>(out_, static_cast<uint32_t>(s->size()));
            out_.append(*s);
            return true;
        }
        case value_type::bool_array:
            return array<uint8_t>(v, 'b');
        case value_type::int32_array:
            return array<int32_t>(v, 'i');
        case value_type::int64_array:
            return array<int64_t>(v, 'l');
        case value_type::float32_array:
            return array<float>(v, 'f');
        case value_type::float64_array:
            return array<double>(v, 'd');
        }
        // Reached only when v.type matches none of the cases. Leaving out a default lets compilers
        // warn about an enumerator without a case.
        return fail("unknown value type " + std::to_string(static_cast<int>(v.type)));
    }

    bool wide_;
    std::size_t header_size_;
    uint32_t version_;
    std::string& out_;
    std::string& error_;
    std::vector<std::string_view> path_;
    deflater deflater_;
};

} // namespace

// `top` holds the generated header records and pointers to them and to records of `doc`, so both
// must live until write returns. On false, `out` keeps whatever was appended before the failure.
bool write_binary(const document& doc, uint32_t version, std::string& out, std::string& error) {
    top_level top;
    make_top_level(doc, version, true, top);
    binary_writer writer(version, out, error);
    return writer.write(top.records);
}

} // namespace fbx_io::detail
