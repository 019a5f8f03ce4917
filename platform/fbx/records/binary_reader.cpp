// Reader of binary FBX files (versions 6100 to 7700) into the record tree.
#include "records/byte_cursor.h"
#include "records/records_internal.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace fbx_io::detail {

namespace {

// Deflate cannot shrink data by more than about 1032:1; an array that claims more elements
// than its stored bytes could hold is hostile or corrupt.
constexpr std::uint64_t max_deflate_ratio = 1032;

// One zlib stream reused for every array of a file: a file holds many small arrays, and setting
// up a stream (state and window) per array costs more than inflating most of them.
class inflater {
  public:
    inflater() = default;
    // The zlib state belongs to one object; a copy would release it a second time in its
    // destructor.
    inflater(const inflater&) = delete;
    inflater& operator=(const inflater&) = delete;
    ~inflater() {
        if (ready_) ::inflateEnd(&stream_);
    }

    // Z_STREAM_END when the whole stream fit in `out`; `produced` bytes were written.
    int inflate(const unsigned char* in, uint32_t in_size, unsigned char* out, std::uint64_t out_size,
                std::uint64_t& produced) {
        // zlib counts output space in uInt, so a larger size would be cut by the cast below.
        // `produced` is left untouched on this path and on a failed set-up.
        if (out_size > std::numeric_limits<uInt>::max()) return Z_MEM_ERROR;
        // The first call sets the stream up and later calls reset it, which keeps its memory.
        // `ready_` is set only after success, so a failed set-up is tried again by the next array
        // and never passed to inflateEnd.
        int status = ready_ ? ::inflateReset(&stream_) : ::inflateInit(&stream_);
        if (status != Z_OK) return status;
        ready_ = true;
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = in_size;
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(out_size); // bounded by the array limit (< 4 GiB)
        // Z_FINISH asks for the whole stream in a single call, which fits because all the input
        // and all the output space are present. Anything but Z_STREAM_END means the data was
        // damaged, cut short or larger than `out`.
        status = ::inflate(&stream_, Z_FINISH);
        // The reset clears total_out, so this counts the bytes of the current array alone.
        produced = stream_.total_out;
        return status;
    }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

// Header fields in file order, held in 64 bits so that both header layouts share one type. `end`
// is an offset from the start of the file, not a length.
struct record_header {
    std::uint64_t end = 0;
    std::uint64_t value_count = 0;
    std::uint64_t values_bytes = 0;
    std::uint8_t name_length = 0;
};

// Walks the file once, depth first, with `cursor_` as the shared position. The input bytes, the
// limits and the error string are referenced rather than copied, so they must outlive the reader.
class binary_reader {
  public:
    binary_reader(const unsigned char* data, std::size_t size, const read_limits& limits, std::string& error)
        : cursor_(data, size), size_(size), limits_(limits), error_(error) {}

    bool read(document& out) {
        // The header's last byte tells the byte order: 0 little-endian, 1 big-endian.
        const unsigned char* header = nullptr;
        // The comparison leaves out the last byte of the magic, since that one varies with the
        // byte order and is tested separately.
        const std::size_t order_at = binary_magic.size() - 1;
        if (!cursor_.take(binary_magic.size(), header) ||
            std::memcmp(header, binary_magic.data(), order_at) != 0 || header[order_at] > 1)
            return fail("not a binary FBX header", 0);
        // Must come before the version is read, the first number whose bytes depend on the order.
        cursor_.set_big_endian(header[order_at] == 1);
        uint32_t version = 0;
        if (!cursor_.read(version)) return fail("file ends inside the header", cursor_.offset());
        if (version < min_version || version > max_version)
            return fail("unsupported FBX version " + std::to_string(version), binary_magic.size());
        // From version 7500 the three header numbers take 8 bytes each instead of 4. With the
        // one-byte name length that makes 3 * 8 + 1 = 25 bytes, against 3 * 4 + 1 = 13. Both
        // fields must be set before read_list, which relies on them.
        wide_ = version >= 7500;
        header_size_ = wide_ ? 25 : 13;
        out.version = version;
        out.binary = true;
        // The whole file counts as the parent of the top-level list. Reading stops at its closing
        // null record, so what follows that record is not looked at.
        if (!read_list(size_, 0, out.records)) return false;
        out.footer_missing = footer_missing_;
        return true;
    }

  private:
    // `path_` still holds the failing record when this runs, because names are popped only after a
    // record was read in full. The message therefore gives both the byte offset and the chain of
    // record names.
    bool fail(const std::string& what, std::size_t at) {
        error_ = what + " at byte " + std::to_string(at);
        if (!path_.empty()) error_ += " in record \"" + record_path(path_) + "\"";
        return false;
    }

    bool read_header(record_header& h) {
        if (wide_) {
            return cursor_.read(h.end) && cursor_.read(h.value_count) && cursor_.read(h.values_bytes) &&
                   cursor_.read(h.name_length);
        }
        // read takes as many bytes as its argument is wide, so the narrow layout needs 32-bit
        // temporaries before widening.
        uint32_t end = 0, count = 0, bytes = 0;
        if (!(cursor_.read(end) && cursor_.read(count) && cursor_.read(bytes) && cursor_.read(h.name_length)))
            return false;
        h.end = end;
        h.value_count = count;
        h.values_bytes = bytes;
        return true;
    }

    // How many records a list holds, by hopping from one end offset to the next; stops early at
    // anything odd, which the reading pass then reports. Each record takes a header, which
    // bounds what is reserved by the bytes that are there.
    std::size_t count_list(std::size_t at, std::size_t end) const {
        std::size_t count = 0;
        // The end offset is the first field of a header, so its width is all that has to be read
        // to hop on.
        const std::size_t field = wide_ ? 8 : 4;
        while (end - at >= header_size_) {
            uint64_t next = 0;
            // Big-endian bytes are gathered from the most significant down: 00 00 01 2C gives 300.
            // In the other branch a 4-byte field fills the first half of `next`, and the rest
            // stays zero from its initialisation.
            if (cursor_.big_endian())
                for (std::size_t k = 0; k < field; ++k)
                    next = next << 8 | cursor_.base()[at + k];
            else
                std::memcpy(&next, cursor_.base() + at, field);
            // Requiring `next` to lie beyond `at` makes each hop move forward, so the loop ends. A
            // null record has an end of 0 and stops the count here as well.
            if (next <= at || next > end) break;
            ++count;
            at = static_cast<std::size_t>(next);
        }
        return count;
    }

    // Records up to `end`, closed by a null record. Below the top level a list that fills its
    // parent exactly is accepted without one.
    bool read_list(std::size_t end, std::size_t depth, std::vector<record>& out) {
        const bool top = depth == 0;
        // Reserving the counted number avoids regrowing the vector, which would move records
        // together with their values and children.
        out.reserve(count_list(cursor_.offset(), end));
        for (;;) {
            std::size_t at = cursor_.offset();
            if (!top && at == end) return true;
            // With at least a full header left, the read_header call below cannot run out of
            // bytes, which is why its result is not checked.
            if (end - at < header_size_) {
                // Some writers leave out the closing null record and footer, or zero them.
                if (top && !out.empty() &&
                    std::all_of(cursor_.here(), cursor_.base() + end, [](unsigned char b) { return b == 0; })) {
                    // Reached only at the top level, after at least one record, when fewer bytes
                    // than a header remain and all are zero. A file that ends right after its last
                    // record passes too, as all_of holds for an empty range.
                    footer_missing_ = true;
                    return true;
                }
                return fail(
                    top ? "file ends before the closing null record" : "record list overruns its parent", at);
            }
            record_header h;
            read_header(h);
            // An end offset of 0 marks the null record that closes a list. Its other fields must
            // be zero as well, or the header is taken as damaged.
            if (h.end == 0) {
                if (h.value_count != 0 || h.values_bytes != 0 || h.name_length != 0)
                    return fail("malformed null record", at);
                // Inside a record the null record must be the last thing before the parent's end.
                // At the top level the file's footer may follow, so the test is skipped there.
                if (!top && cursor_.offset() != end) return fail("bytes after the closing null record", at);
                return true;
            }
            // A record has to end after its own start and no later than its parent, so a corrupt
            // offset can neither send the reader backwards nor past the enclosing list.
            if (h.end <= at || h.end > end)
                return fail("record end " + std::to_string(h.end) + " outside its parent (" +
                                std::to_string(at) + " to " + std::to_string(end) + ")",
                            at);
            if (!read_record(h, static_cast<std::size_t>(h.end), depth, out.emplace_back())) return false;
        }
    }

    // Expects the cursor just behind the record's header, then reads name, values and children in
    // that order. Recursion runs through read_list, one `depth` step per level.
    bool read_record(const record_header& h, std::size_t end, std::size_t depth, record& out) {
        const unsigned char* name = nullptr;
        std::size_t name_at = cursor_.offset();
        if (h.name_length > end - name_at || !cursor_.take(h.name_length, name))
            return fail("record name overruns the record", name_at);
        out.name.assign(reinterpret_cast<const char*>(name), h.name_length);
        // A view of the input bytes rather than a copy, so keeping the path for error messages
        // costs no string per record.
        path_.emplace_back(reinterpret_cast<const char*>(name), h.name_length);

        std::size_t values_at = cursor_.offset();
        if (h.values_bytes > end - values_at)
            return fail("values of " + std::to_string(h.values_bytes) + " bytes overrun the record",
                        values_at);
        // Every value takes at least two bytes (type and payload), which bounds the count
        // before reserving.
        if (h.value_count > h.values_bytes / 2)
            return fail(std::to_string(h.value_count) + " values cannot fit in " +
                            std::to_string(h.values_bytes) + " bytes",
                        values_at);
        // The values get their own cursor, limited to the stated size, so a value with a wrong
        // length cannot run on into the child records. `cursor_` is moved past them separately by
        // the skip below.
        byte_cursor values = cursor_.window(static_cast<std::size_t>(h.values_bytes));
        out.values.reserve(static_cast<std::size_t>(h.value_count));
        for (std::uint64_t i = 0; i < h.value_count; ++i)
            if (!read_value(values, out.values.emplace_back())) return false;
        // The values must use up the stated size exactly; leftover bytes mean that the count or
        // the size is wrong.
        if (values.left() != 0)
            return fail("values end " + std::to_string(values.left()) + " bytes before their stated size",
                        values.offset());
        cursor_.skip(h.values_bytes);

        // Bytes between the values and the record's end are its children; a record that ends with
        // its values has none.
        if (cursor_.offset() < end) {
            // Top-level records have depth 0, so a max_depth of 1 allows no children at all. The
            // check comes before the recursive call and so bounds the use of the stack.
            if (depth + 1 >= limits_.max_depth) return fail("records nested too deeply", cursor_.offset());
            if (!read_list(end, depth + 1, out.children)) return false;
        }
        path_.pop_back();
        return true;
    }

    // T sets how many bytes are read, while the payload is widened to int64_t or double. `type`
    // keeps the stored width, which the payload alone no longer shows.
    template <class T> bool scalar(byte_cursor& in, value& out, value_type type) {
        T v{};
        if (!in.read(v)) return fail("value overruns the record", in.offset());
        out.type = type;
        if constexpr (std::is_floating_point_v<T>)
            out.payload = static_cast<double>(v);
        else
            out.payload = static_cast<int64_t>(v);
        return true;
    }

    bool read_value(byte_cursor& in, value& out) {
        // Position of the type code, so errors in strings and arrays point to the start of the
        // value rather than to the place inside it where reading stopped.
        std::size_t at = in.offset();
        char code = 0;
        if (!in.read(code)) return fail("value overruns the record", at);
        switch (code) {
        case 'C':
            return scalar<uint8_t>(in, out, value_type::boolean);
        case 'Y':
            return scalar<int16_t>(in, out, value_type::int16);
        case 'I':
            return scalar<int32_t>(in, out, value_type::int32);
        case 'L':
            return scalar<int64_t>(in, out, value_type::int64);
        case 'F':
            return scalar<float>(in, out, value_type::float32);
        case 'D':
            return scalar<double>(in, out, value_type::float64);
        case 'S':
        case 'R': {
            uint32_t length = 0;
            const unsigned char* bytes = nullptr;
            if (!in.read(length) || !in.take(length, bytes)) return fail("string overruns the record", at);
            out.type = code == 'S' ? value_type::string : value_type::raw;
            // Built with an explicit length, since the bytes may contain zeros, as binary object
            // names do between name and class.
            out.payload = std::string(reinterpret_cast<const char*>(bytes), length);
            return true;
        }
        case 'b':
        // Both codes hold one byte per element and end up as the same type, so the tree does not
        // tell them apart.
        case 'c':
            return array<uint8_t>(in, out, value_type::bool_array, at);
        case 'i':
            return array<int32_t>(in, out, value_type::int32_array, at);
        case 'l':
            return array<int64_t>(in, out, value_type::int64_array, at);
        case 'f':
            return array<float>(in, out, value_type::float32_array, at);
        case 'd':
            return array<double>(in, out, value_type::float64_array, at);
        default:
            return fail("unknown value type " + std::to_string(static_cast<unsigned char>(code)), at);
        }
    }

    // Reads count, encoding and stored size, then the data. Encoding 0 is plain elements and 1 is
    // a zlib stream. The size checks all come before the allocation, so a false count is refused
    // without claiming memory for it.
    template <class T> bool array(byte_cursor& in, value& out, value_type type, std::size_t at) {
        uint32_t count = 0, encoding = 0, stored = 0;
        if (!(in.read(count) && in.read(encoding) && in.read(stored)))
            return fail("array header overruns the record", at);
        const unsigned char* bytes = nullptr;
        if (!in.take(stored, bytes))
            return fail("array of " + std::to_string(stored) + " stored bytes overruns the record", at);
        // Widened before multiplying: 600,000,000 doubles make 4,800,000,000 bytes, which would
        // wrap in 32 bits and slip under the limit.
        const std::uint64_t size = std::uint64_t{count} * sizeof(T);
        if (size > limits_.max_array_bytes)
            return fail("array of " + std::to_string(count) + " elements exceeds the reader's limit", at);
        if (encoding == 0 && stored != size)
            return fail("array of " + std::to_string(count) + " elements stored in " +
                            std::to_string(stored) + " bytes",
                        at);
        // For example, 100 stored bytes may claim at most 103,200 bytes, or 12,900 doubles.
        if (encoding == 1 && size > std::uint64_t{stored} * max_deflate_ratio)
            return fail("compressed array claims " + std::to_string(count) + " elements from " +
                            std::to_string(stored) + " bytes",
                        at);
        if (encoding > 1) return fail("unknown array encoding " + std::to_string(encoding), at);
        // Adds the unpacked size across the whole file, since many arrays that each pass the
        // single limit could still exhaust memory together.
        total_array_bytes_ += size;
        if (total_array_bytes_ > limits_.max_total_array_bytes)
            return fail("arrays exceed the reader's total limit", at);

        std::vector<T> elements(count);
        if (encoding == 0) {
            // An empty vector may return a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (size != 0) std::memcpy(elements.data(), bytes, static_cast<std::size_t>(size));
        } else {
            std::uint64_t produced = 0;
            int status = inflater_.inflate(bytes, stored, reinterpret_cast<unsigned char*>(elements.data()),
                                           size, produced);
            // Both conditions are needed: a stream can end properly and still give fewer bytes
            // than the count calls for, which would leave zeros at the end of the array.
            if (status != Z_STREAM_END || produced != size)
                return fail("compressed array of " + std::to_string(count) + " elements does not inflate (" +
                                (status == Z_STREAM_END || status == Z_BUF_ERROR
                                     ? "short by " + std::to_string(size - produced) + " bytes"
                                     : std::string("zlib error ") + std::to_string(status)) +
                                ")",
                            at);
        }
        // Elements arrive in the file's byte order by either route, so the swap waits until they
        // are unpacked; the compressed bytes themselves have no element order.
        if (in.big_endian())
            for (T& e : elements)
                swap_bytes(e);
        out.type = type;
        out.payload = std::move(elements);
        return true;
    }

    byte_cursor cursor_;
    std::size_t size_;
    const read_limits& limits_;
    std::string& error_;
    bool wide_ = false;
    bool footer_missing_ = false;
    std::size_t header_size_ = 13;
    // Running sum for the whole file; it is never reset between records.
    std::uint64_t total_array_bytes_ = 0;
    std::vector<std::string_view> path_;
    // A member of the reader, so that every array of the file shares the one stream.
    inflater inflater_;
};

} // namespace

// On failure `out` may already hold the version and the records read so far, so callers should
// rely on it only when the result is true.
bool read_binary(const unsigned char* data, std::size_t size, const read_limits& limits, document& out,
                 std::string& error) {
    binary_reader reader(data, size, limits, error);
    return reader.read(out);
}

} // namespace fbx_io::detail
