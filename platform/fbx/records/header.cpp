// The header records a writer puts before the document's own, and base64 for ASCII raw data.
#include "records/records_internal.h"

#include <array>

namespace fbx_io::detail {

namespace {

// FileId and CreationTime pair with the footer id the binary writer emits; readers that check
// the footer expect the three to match, so they are fixed rather than taken from the clock.
constexpr std::string_view fixed_file_id{"\x28\xb3\x2a\xeb\xb6\x24\xcc\xc2\xbf\xc8\xb0\x2a\xa9\x2b\xfc\xf1",
                                         16};
// The same moment as the CreationTimeStamp fields in fresh_header_extension, hour 10 included;
// change them together.
constexpr std::string_view fixed_creation_time = "1970-01-01 10:00:00:000";
constexpr std::string_view default_creator = "Trimview";

// The payload is int64_t even for an int32 value, as the binary writer's integer() expects. That
// writer also does the range check, so a version above 2147483647 is refused there and not here.
value int_value(int64_t v) {
    return value{value_type::int32, v};
}
value string_value(std::string_view s) {
    return value{value_type::string, std::string(s)};
}

record leaf(std::string name, value v) {
    record r;
    r.name = std::move(name);
    r.values.push_back(std::move(v));
    return r;
}

// Used when the document has no extension of its own. EncryptionType is written for binary output
// only.
record fresh_header_extension(uint32_t version, bool binary) {
    record ext;
    ext.name = "FBXHeaderExtension";
    ext.children.push_back(leaf("FBXHeaderVersion", int_value(1003)));
    ext.children.push_back(leaf("FBXVersion", int_value(version)));
    if (binary) ext.children.push_back(leaf("EncryptionType", int_value(0)));
    record stamp;
    stamp.name = "CreationTimeStamp";
    const std::array<std::pair<const char*, int>, 8> fields{{{"Version", 1000},
                                                             {"Year", 1970},
                                                             {"Month", 1},
                                                             {"Day", 1},
                                                             {"Hour", 10},
                                                             {"Minute", 0},
                                                             {"Second", 0},
                                                             {"Millisecond", 0}}};
    for (const auto& [name, v] : fields)
        stamp.children.push_back(leaf(name, int_value(v)));
    ext.children.push_back(std::move(stamp));
    ext.children.push_back(leaf("Creator", string_value(default_creator)));
    return ext;
}

// The document's own extension, with FBXVersion set to the version being written.
record adapted_header_extension(const record& own, uint32_t version) {
    // Works on a copy, as the document is const and may be written again with another version.
    record ext = own;
    for (record& child : ext.children) {
        if (child.name == "FBXVersion") {
            // Replaces all values of the first FBXVersion by a single int32, whatever their number
            // or type was.
            child.values.assign(1, int_value(version));
            return ext;
        }
    }
    // Without an FBXVersion, one is inserted behind a leading FBXHeaderVersion, the order a fresh
    // extension has, or else at the very front.
    std::size_t at = 0;
    if (!ext.children.empty() && ext.children[0].name == "FBXHeaderVersion") at = 1;
    ext.children.insert(ext.children.begin() + static_cast<std::ptrdiff_t>(at),
                        leaf("FBXVersion", int_value(version)));
    return ext;
}

// Returns the first match among the top-level records, as a pointer into `doc`, or null.
const record* find_top(const document& doc, std::string_view name) {
    for (const record& r : doc.records)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace

// Builds the list to write: generated records live in out.storage, while the document's own are
// pointed to and not copied. Binary output starts with extension, FileId, CreationTime and
// Creator, then the rest in document order. `doc` must outlive `out`, and out.storage must not
// change afterwards.
void make_top_level(const document& doc, uint32_t version, bool binary, top_level& out) {
    out.storage.clear();
    out.records.clear();
    // Four is the most that is ever stored: the extension, FileId, CreationTime and Creator.
    out.storage.reserve(4);
    const record* own_ext = find_top(doc, "FBXHeaderExtension");
    out.storage.push_back(own_ext ? adapted_header_extension(*own_ext, version)
                                  : fresh_header_extension(version, binary));
    if (binary) {
        out.storage.push_back(leaf("FileId", value{value_type::raw, std::string(fixed_file_id)}));
        out.storage.push_back(leaf("CreationTime", string_value(fixed_creation_time)));
        // A default Creator is made only when the document has none; its own is added below by
        // pointer, which gives it the same place in the list.
        if (find_top(doc, "Creator") == nullptr)
            out.storage.push_back(leaf("Creator", string_value(default_creator)));
    }
    // Addresses are taken only once storage is complete, since a push_back that reallocates would
    // leave them dangling.
    for (const record& r : out.storage)
        out.records.push_back(&r);
    if (binary) {
        if (const record* creator = find_top(doc, "Creator")) out.records.push_back(creator);
    }
    // Skips what was already placed above. In ASCII output the document's CreationTime and Creator
    // were not placed, so they stay where they are; its FileId is dropped in both forms.
    for (const record& r : doc.records) {
        if (r.name == "FBXHeaderExtension" || r.name == "FileId") continue;
        if (binary && (r.name == "CreationTime" || r.name == "Creator")) continue;
        out.records.push_back(&r);
    }
}

namespace {

constexpr char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of base64_digits, from character to value. Other characters get -1 because 0 is the
// value of 'A'.
constexpr std::array<signed char, 256> base64_table() {
    std::array<signed char, 256> t{};
    for (auto& c : t)
        c = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(base64_digits[i])] = static_cast<signed char>(i);
    return t;
}

} // namespace

std::string base64_encode(std::string_view bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: for 4 bytes, (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Goes through unsigned char first; a negative char would otherwise spread its sign into the
    // upper bits of the group.
    auto at = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit digits: "Man" is 0x4D616E, giving 19, 22,
        // 5, 46 and so "TWFu".
        unsigned v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out.push_back(base64_digits[v >> 18]);
        out.push_back(base64_digits[(v >> 12) & 63]);
        out.push_back(base64_digits[(v >> 6) & 63]);
        out.push_back(base64_digits[v & 63]);
    }
    if (std::size_t rest = bytes.size() - i; rest > 0) {
        // Missing bytes count as zero bits and '=' marks their digits: "M" alone is 0x4D0000,
        // giving 19 and 16, so "TQ==".
        unsigned v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0u);
        out.push_back(base64_digits[v >> 18]);
        out.push_back(base64_digits[(v >> 12) & 63]);
        out.push_back(rest == 2 ? base64_digits[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Appends the bytes of `text` to `out`; whitespace is skipped, '=' ends the data.
bool base64_decode(std::string_view text, std::string& out) {
    static constexpr std::array<signed char, 256> table = base64_table();
    out.reserve(out.size() + text.size() / 4 * 3);
    unsigned acc = 0;
    int bits = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=') break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        int d = table[c];
        // Bytes decoded before the bad character stay in `out`.
        if (d < 0) return false;
        // Old bits run off the top of acc without harm, since only the low 8 + `bits` bits are
        // read below.
        acc = (acc << 6) | static_cast<unsigned>(d);
        bits += 6;
        // At most one byte is ready per digit. For "TWFu" the count goes 6, 12, 10, 8: no byte
        // after the first digit, then one after each of the others, with 4, 2 and 0 bits left
        // over.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    // After the first '=' only more '=' or whitespace may follow. Padding is not counted, so "TQ"
    // and "TQ==" both decode to "M", and the 4 bits left over are dropped.
    for (; i < text.size(); ++i)
        if (text[i] != '=' && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            return false;
    return true;
}

} // namespace fbx_io::detail
