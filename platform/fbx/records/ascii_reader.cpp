// Reader of ASCII FBX files (versions 6100 to 7700) into the record tree; the type rules are in
// records/record.h.
#include "records/records_internal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace fbx_io::detail {

namespace {

// Turns ASCII FBX text into a tree of records in one forward pass with a single cursor, p_. read
// takes the version from the header comment, then parse_list reads names and recurses into braces,
// while parse_values reads what follows a name and picks plain values, raw data or a counted
// array. Helpers leave p_ just past what they consumed, and on failure p_ marks the spot the error
// text reports. Once the whole text is parsed, the version is checked and settle_ascii_types goes
// over the tree.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
// These characters end an unquoted token, so names and values may contain others such as '-', '|'
// or '#'. A comment's ';' ends a token even with no space before it.
bool is_delimiter(char c) {
    return is_space(c) || c == ',' || c == ':' || c == '{' || c == '}' || c == ';' || c == '"';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool fits_int32(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// "FBX 7.1.0" in the first comment line, as 7100; 0 when absent.
uint32_t version_from_comment(std::string_view text) {
    constexpr std::string_view lead = "; FBX ";
    if (text.substr(0, lead.size()) != lead) return 0;
    std::string_view rest = text.substr(lead.size());
    uint32_t parts[3] = {0, 0, 0};
    std::size_t i = 0;
    // Reads one digit per part, with the dot after it optional: "7.1.0" gives 7, 1, 0 and so 7 *
    // 1000 + 1 * 100 + 0 * 10 = 7100.
    for (uint32_t& part : parts) {
        if (i >= rest.size() || !is_digit(rest[i])) return 0;
        part = static_cast<uint32_t>(rest[i++] - '0');
        if (i < rest.size() && rest[i] == '.') ++i;
    }
    return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10;
}

// A number as the reader types it: integer or real.
struct number {
    bool is_real = false;
    int64_t integer = 0;
    double real = 0;
};

// Parses the whole token; false when it is not a number.
bool parse_number(std::string_view token, number& out) {
    // Tries an integer first, then a real, then the '#' spellings. The token is a view into the
    // file with no terminating NUL, so each step is bounded by e.
    const char* s = token.data();
    const char* e = s + token.size();
    const char* q = s;
    if (q < e && (*q == '+' || *q == '-')) ++q;
    const char* digits = q;
    while (q < e && is_digit(*q))
        ++q;
    // Digits alone, with an optional sign, make an integer. One too large for int64_t, such as
    // 9223372036854775808, falls through and is read as a real.
    if (q == e && q > digits) {
        // std::from_chars accepts a leading '-' but not a '+', so the plus is stepped over here
        // and again for reals.
        const char* from = *s == '+' ? s + 1 : s;
        auto [ptr, ec] = std::from_chars(from, e, out.integer);
        if (ec == std::errc() && ptr == e) {
            out.is_real = false;
            return true;
        }
    }
    const char* from = (s < e && *s == '+') ? s + 1 : s;
    auto [ptr, ec] = std::from_chars(from, e, out.real);
    if (ec == std::errc::result_out_of_range) {
        // Beyond double range: strtod gives the rounded value (inf or 0 with its sign).
        std::string copy(from, e);
        char* stop = nullptr;
        out.real = std::strtod(copy.c_str(), &stop);
        // strtod ran on a NUL-terminated copy, so its stop position is carried back to the same
        // offset in the token.
        ptr = from + (stop - copy.c_str());
    } else if (ec != std::errc()) {
        return false;
    }
    out.is_real = true;
    // A real must use up the whole token; "1.5x" stops at 'x' and is refused below.
    if (ptr == e) return true;
    // Microsoft runtime spellings: 1.#INF, -1.#IND, 1.#QNAN, 1.#SNAN (digits may follow).
    if (*ptr != '#' || ptr == from || ptr[-1] != '.') return false;
    // For "1.#INF00" the number parser stops at '#', the tag is "INF00", and dropping the trailing
    // digits leaves "INF". Letter case does not matter.
    std::string_view tag(ptr + 1, static_cast<std::size_t>(e - ptr - 1));
    while (!tag.empty() && is_digit(tag.back()))
        tag.remove_suffix(1);
    auto upper = [](std::string_view t) {
        std::string u(t);
        for (char& c : u)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        return u;
    };
    std::string u = upper(tag);
    // The sign comes from the token's first character, so "-1.#IND" gives a NaN with its sign bit
    // set.
    bool negative = *s == '-';
    if (u == "INF") {
        out.real =
            negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (u == "IND" || u == "QNAN" || u == "SNAN" || u == "NAN") {
        out.real = std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
        return true;
    }
    return false;
}

// Holds views and references to the input, the limits and the error text, so they must outlive the
// reader. Parsing methods return false after setting error_, and callers pass that straight up
// without trying to recover.
class ascii_reader {
  public:
    ascii_reader(const unsigned char* data, std::size_t size, const read_limits& limits, std::string& error)
        : begin_(reinterpret_cast<const char*>(data)), p_(begin_), end_(begin_ + size), limits_(limits),
          error_(error) {}

    bool read(document& out) {
        // The byte order mark has to go before the version check, which expects the comment at the
        // very start of the text.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        // Read before parse_list, which skips comments and moves p_ to the end.
        uint32_t comment_version =
            version_from_comment(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
        // On failure out.records may hold the part read so far; version and binary are set only on
        // success.
        if (!parse_list(out.records, 0)) return false;
        // FBXVersion in the header record wins over the comment, which serves only when the record
        // gives no usable number.
        uint32_t version = header_version(out.records);
        if (version == 0) version = comment_version;
        if (version == 0)
            return fail_at("no FBX version in the file (neither FBXHeaderExtension nor header comment)", 0);
        if (version < min_version || version > max_version)
            return fail_at("unsupported FBX version " + std::to_string(version), 0);
        // Needs the complete tree, and is not reached when the version is missing or out of range.
        settle_ascii_types(out.records);
        out.version = version;
        out.binary = false;
        return true;
    }

  private:
    bool fail(const std::string& what) { return fail_at(what, static_cast<std::size_t>(p_ - begin_)); }

    bool fail_at(const std::string& what, std::size_t at) {
        // Lines count from 1 and bytes from 0. Counting newlines here, on failure, saves tracking
        // the line while parsing.
        std::size_t line = 1 + static_cast<std::size_t>(std::count(begin_, begin_ + at, '\n'));
        error_ = what + " at byte " + std::to_string(at) + " (line " + std::to_string(line) + ")";
        // After a complete parse path_ is empty, so version errors name no record.
        if (!path_.empty()) error_ += " in record \"" + record_path(path_) + "\"";
        return false;
    }

    static uint32_t header_version(const std::vector<record>& records) {
        for (const record& r : records) {
            if (r.name != "FBXHeaderExtension") continue;
            for (const record& c : r.children) {
                if (c.name != "FBXVersion" || c.values.empty()) continue;
                // parse_value stores small and large integers alike as int64_t, so one get_if
                // covers both. A string or real version is passed over and the search goes on.
                const int64_t* v = std::get_if<int64_t>(&c.values[0].payload);
                if (v && *v > 0 && *v <= std::numeric_limits<uint32_t>::max())
                    return static_cast<uint32_t>(*v);
            }
        }
        return 0;
    }

    // Moves over white space and ';' comments, across lines. A ';' within quotes is not mistaken
    // for a comment, because parse_string jumps straight to the closing quote.
    void skip_space() {
        while (p_ < end_) {
            if (is_space(*p_)) {
                ++p_;
            } else if (*p_ == ';') {
                const void* nl = std::memchr(p_, '\n', static_cast<std::size_t>(end_ - p_));
                p_ = nl ? static_cast<const char*>(nl) + 1 : end_;
            } else {
                break;
            }
        }
    }

    // May return an empty view when p_ is on a delimiter or at the end; callers check for that
    // where it matters.
    std::string_view word() {
        const char* start = p_;
        while (p_ < end_ && !is_delimiter(*p_))
            ++p_;
        return std::string_view(start, static_cast<std::size_t>(p_ - start));
    }

    // Records up to the matching '}' (or the end of the file at the top level).
    bool parse_list(std::vector<record>& out, std::size_t depth) {
        // The depth tells the two endings apart: the top list must end with the file, a nested one
        // with its '}'.
        const bool top = depth == 0;
        for (;;) {
            skip_space();
            if (p_ == end_) return top ? true : fail("file ends before a closing '}'");
            if (*p_ == '}') {
                if (top) return fail("'}' without a matching '{'");
                ++p_;
                return true;
            }
            std::string_view name = word();
            if (name.empty()) return fail(std::string("expected a record name, found '") + *p_ + "'");
            // Only blanks and tabs may stand between a name and its ':'. at_value looks for the
            // colon in the same way, and the two must agree on what a name is.
            while (p_ < end_ && (*p_ == ' ' || *p_ == '\t'))
                ++p_;
            if (p_ == end_ || *p_ != ':') return fail("expected ':' after \"" + std::string(name) + "\"");
            ++p_;
            // The reference stays valid through the recursion, because nested records go into
            // r.children and not into out.
            record& r = out.emplace_back();
            r.name.assign(name);
            // Pushed before the values are read, so an error in them names this record. It is
            // popped only on success, since a failure ends the whole read.
            path_.push_back(name);
            if (!parse_values(r.values)) return false;
            skip_space();
            if (p_ < end_ && *p_ == '{') {
                // Bounds the recursion, and with it the stack a deeply nested file can use. With
                // max_depth 3, lists at depths 0, 1 and 2 are read and a further '{' is refused.
                if (depth + 1 >= limits_.max_depth) return fail("records nested too deeply");
                ++p_;
                if (!parse_list(r.children, depth + 1)) return false;
            }
            path_.pop_back();
        }
    }

    // True when the text at p_ is a value rather than '{', '}', ',' or the next record's name.
    bool at_value() const {
        // Needs p_ before end_. Quotes, '*', signs, dots and digits settle the matter at once; a
        // word needs a look ahead, as in "Shading: T" against an empty record followed by "Next:
        // 5".
        char c = *p_;
        if (c == '"' || c == '*' || c == '-' || c == '+' || c == '.' || is_digit(c)) return true;
        if (is_delimiter(c)) return false;
        const char* q = p_;
        while (q < end_ && !is_delimiter(*q))
            ++q;
        while (q < end_ && (*q == ' ' || *q == '\t'))
            ++q;
        return q == end_ || *q != ':';
    }

    bool parse_values(std::vector<value>& out) {
        skip_space();
        if (p_ == end_) return true;
        if (*p_ == ',') {
            // `Name: , "base64"...` is raw data; some writers put a comma before a plain list too.
            ++p_;
            // The first thing after a leading comma decides: a quote means raw data, and `Name: ,
            // 1, 2` goes on as a plain list. With nothing there, parse_raw adds one empty raw
            // value.
            skip_space();
            if (p_ == end_ || *p_ == '"' || !at_value()) return parse_raw(out);
        }
        // A record may have no values, as in `Name: {` or a name directly followed by the next
        // record.
        if (!at_value()) return true;
        for (;;) {
            if (!parse_value(out.emplace_back())) return false;
            skip_space();
            if (p_ == end_ || *p_ != ',') return true;
            ++p_;
            skip_space();
            // Without this test, the name of the next record after "1, 2," would be taken for a
            // third value.
            if (p_ == end_ || !at_value()) return true; // a trailing comma
        }
    }

    bool parse_value(value& out) {
        // Quoted text stays a string even if it looks like a number: "12" in quotes is not an
        // integer.
        if (*p_ == '"') {
            std::string text;
            if (!parse_string(text, true)) return false;
            out.type = value_type::string;
            out.payload = std::move(text);
            return true;
        }
        if (*p_ == '*') return parse_array(out);
        const char* at = p_;
        std::string_view token = word();
        if (token.empty()) return fail(std::string("expected a value, found '") + *p_ + "'");
        number n;
        if (parse_number(token, n)) {
            if (n.is_real) {
                out.type = value_type::float64;
                out.payload = n.real;
            } else {
                // Both integer types carry an int64_t payload; only the type tag tells them apart.
                // 2147483647 is tagged int32 and 2147483648 int64.
                out.type = fits_int32(n.integer) ? value_type::int32 : value_type::int64;
                out.payload = n.integer;
            }
            return true;
        }
        // A token that starts like a number but does not parse is an error, reported at its first
        // character.
        if (!is_letter(token[0])) {
            p_ = at;
            return fail("bad number \"" + std::string(token) + "\"");
        }
        // A single unquoted letter is stored as its character code, so T becomes 84 and Y becomes
        // 89. Longer bare words become strings.
        if (token.size() == 1) {
            out.type = value_type::boolean;
            out.payload = static_cast<int64_t>(static_cast<unsigned char>(token[0]));
        } else {
            out.type = value_type::string;
            out.payload = std::string(token);
        }
        return true;
    }

    // A quoted string; `entities` turns "&quot;" back into '"'.
    bool parse_string(std::string& out, bool entities) {
        // Expects p_ on the opening quote. The string runs to the next '"', across line breaks if
        // need be, and backslashes have no special meaning.
        const char* start = p_ + 1;
        const void* close = std::memchr(start, '"', static_cast<std::size_t>(end_ - start));
        if (close == nullptr) return fail("string without a closing quote");
        const char* stop = static_cast<const char*>(close);
        std::string_view text(start, static_cast<std::size_t>(stop - start));
        p_ = stop + 1;
        if (!entities || text.find('&') == std::string_view::npos) {
            out.assign(text);
            return true;
        }
        constexpr std::string_view quote = "&quot;";
        out.clear();
        for (std::size_t i = 0; i < text.size();) {
            // Decodes in one pass and leaves other entities alone: a&quot;b becomes a"b, while
            // &amp; stays as written.
            if (text.compare(i, quote.size(), quote) == 0) {
                out.push_back('"');
                i += quote.size();
            } else {
                out.push_back(text[i++]);
            }
        }
        return true;
    }

    // `Name: , "base64", "base64"...`: raw data, each fragment decoded on its own.
    bool parse_raw(std::vector<value>& out) {
        std::string bytes;
        std::string fragment;
        skip_space();
        while (p_ < end_ && *p_ == '"') {
            const char* at = p_;
            // Entities stay undecoded here, since the fragment must reach the base64 decoder
            // exactly as written.
            if (!parse_string(fragment, false)) return false;
            if (!base64_decode(fragment, bytes)) {
                // Moves back to the fragment's opening quote, so the error points at the bad
                // fragment and not past it.
                p_ = at;
                return fail("raw data is not base64");
            }
            skip_space();
            if (p_ == end_ || *p_ != ',') break;
            ++p_;
            skip_space();
        }
        out.push_back(value{value_type::raw, std::move(bytes)});
        return true;
    }

    // `*N { a: v, v, ... }`
    bool parse_array(value& out) {
        // Remembers the '*', where a bad size or a wrong element count is reported.
        const char* at = p_;
        ++p_;
        std::string_view count_text = word();
        uint64_t count = 0;
        auto [ptr, ec] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
        // The whole token must be a number, so "*12x" is refused.
        if (count_text.empty() || ec != std::errc() || ptr != count_text.data() + count_text.size()) {
            p_ = at;
            return fail("bad array size");
        }
        skip_space();
        if (p_ == end_ || *p_ != '{') return fail("expected '{' after the array size");
        ++p_;
        skip_space();
        std::vector<int64_t> ints;
        std::vector<double> reals;
        bool real = false;
        // Each element takes at least two characters, which bounds what a size may reserve.
        const std::size_t room = static_cast<std::size_t>(end_ - p_) / 2 + 1;
        // The count comes from the file and cannot be trusted for allocation: a size of 1000000000
        // with 100 bytes left reserves 100 / 2 + 1 = 51 elements.
        const std::size_t reserve = static_cast<std::size_t>(std::min<uint64_t>(count, room));
        // An array with nothing between its braces needs no 'a:' and passes if its size is 0.
        if (p_ < end_ && *p_ != '}') {
            std::string_view a = word();
            skip_space();
            if (a != "a" || p_ == end_ || *p_ != ':') return fail("expected 'a:' in an array");
            ++p_;
            skip_space();
            if (p_ < end_ && *p_ == ',') ++p_; // `a: ,1,2,3`, as some writers have it
            ints.reserve(reserve);
            for (;;) {
                skip_space();
                if (p_ == end_) return fail("file ends inside an array");
                // Also reached after a trailing comma, which is accepted.
                if (*p_ == '}') break;
                const char* element_at = p_;
                std::string_view token = word();
                number n;
                if (token.empty() || !parse_number(token, n)) {
                    p_ = element_at;
                    return fail("bad array element");
                }
                // Elements collect as integers until the first real, then move over in order: 1,
                // 2, 2.5 becomes 1.0, 2.0, 2.5. Later integers are converted as they come.
                if (n.is_real && !real) {
                    real = true;
                    reals.reserve(reserve);
                    for (int64_t v : ints)
                        reals.push_back(static_cast<double>(v));
                    ints = {};
                }
                if (real)
                    reals.push_back(n.is_real ? n.real : static_cast<double>(n.integer));
                else
                    ints.push_back(n.integer);
                skip_space();
                if (p_ == end_) return fail("file ends inside an array");
                if (*p_ == ',') {
                    ++p_;
                } else if (*p_ != '}') {
                    return fail("expected ',' or '}' in an array");
                }
            }
        }
        if (p_ == end_ || *p_ != '}') return fail("expected '}' closing the array");
        ++p_;
        std::size_t found = real ? reals.size() : ints.size();
        // Checked after the closing brace, so too few and too many elements are both refused.
        if (found != count) {
            p_ = at;
            return fail("array says " + std::to_string(count) + " elements but holds " +
                        std::to_string(found));
        }
        // An empty array has no elements to show its type, so it becomes a float64 array.
        if (real || count == 0) {
            // One element outside int32 widens the whole array: 1, 3000000000 is stored as int64.
            out.type = value_type::float64_array;
            out.payload = std::move(reals);
        } else if (std::all_of(ints.begin(), ints.end(), fits_int32)) {
            out.type = value_type::int32_array;
            out.payload = std::vector<int32_t>(ints.begin(), ints.end());
        } else {
            out.type = value_type::int64_array;
            out.payload = std::move(ints);
        }
        return true;
    }

    const char* begin_;
    // Stays between begin_ and end_; the text has no terminator, so it is compared with end_
    // before a read.
    const char* p_;
    const char* end_;
    const read_limits& limits_;
    std::string& error_;
    // Names of the records being read, outermost first, as views into the input text.
    std::vector<std::string_view> path_;
};

} // namespace

bool read_ascii(const unsigned char* data, std::size_t size, const read_limits& limits, document& out,
                std::string& error) {
    // The reader lives for this one call, and the records own copies of their names and values, so
    // data may be freed afterwards.
    ascii_reader reader(data, size, limits, error);
    return reader.read(out);
}

} // namespace fbx_io::detail
