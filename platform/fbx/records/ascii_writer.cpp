// Writer of ASCII FBX files from the record tree. Reals are written in their shortest form that
// reads back to the same double, always marked as reals (see records/record.h).
#include "records/records_internal.h"

#include <charconv>
#include <cmath>

namespace fbx_io::detail {

namespace {

// Lists wrap after the comma that takes a line past this many characters.
constexpr std::size_t wrap_column = 120;

// Tests the full 64-bit value against ASCII ranges, so a value that passes can be cast to char
// without loss: 84 passes and is written as T, while 1 does not and is written as a digit.
bool is_letter(int64_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Record names go out bare, with neither quotes nor escapes, so a name holding a separator such as
// the colon in "a:b" would be split when read back. Such names are refused rather than altered.
bool writable_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\f':
        case '\v':
        case ',':
        case ':':
        case '{':
        case '}':
        case ';':
        case '"':
            return false;
        default:
            break;
        }
    }
    return true;
}

// One writer serves one output: text is appended to `out_` as the tree is walked, so after a
// failure the string still holds whatever was written before it.
class ascii_writer {
  public:
    // From version 7000 on, arrays are written as a counted block; below that, their elements are
    // plain comma-separated values.
    ascii_writer(uint32_t version, std::string& out, std::string& error)
        : version_(version), arrays_(version >= 7000), out_(out), error_(error) {}

    bool write(const std::vector<const record*>& records) {
        out_ += "; FBX ";
        // Takes the thousands, hundreds and tens digits: 7400 gives 7, 4 and 0, written as
        // "7.4.0". The units digit is dropped.
        out_ += std::to_string(version_ / 1000) + "." + std::to_string(version_ / 100 % 10) + "." +
                std::to_string(version_ / 10 % 10);
        out_ += " project file\n; Created by Trimview\n; "
                "----------------------------------------------------\n\n";
        for (const record* r : records)
            if (!write_record(*r, 0)) return false;
        return true;
    }

  private:
    // Returns false so that callers can return its result directly. A failing record is not popped
    // from `path_`, so the message names the record where writing stopped.
    bool fail(const std::string& what) {
        error_ = what;
        if (!path_.empty()) error_ += " in record \"" + record_path(path_) + "\"";
        return false;
    }

    void indent(std::size_t depth) { out_.append(depth, '\t'); }

    void new_line(std::size_t depth) {
        out_.push_back('\n');
        // Taken before the indent is added, so each tab counts as one character towards the wrap
        // width.
        line_start_ = out_.size();
        indent(depth);
    }

    // After a list comma: breaks the line when it has grown long.
    void separator(std::size_t depth) {
        // The comma goes in before the length test, so a wrapped list leaves it at the end of the
        // old line and the next line starts with a value.
        out_.push_back(',');
        if (out_.size() - line_start_ > wrap_column) new_line(depth);
    }

    // Recursive; `depth` is the number of enclosing records and sets the indent. The name is
    // pushed before it is checked, so that an error about it can show it.
    bool write_record(const record& r, std::size_t depth) {
        path_.push_back(r.name);
        if (!writable_name(r.name)) return fail("record name cannot be written in ASCII");
        indent(depth);
        out_ += r.name;
        out_ += ':';
        // Whether any value text was written. It becomes false for a record without values, or
        // with nothing but empty arrays in the older form, and then decides on the braces below.
        bool shown = true;
        // Applies only when the raw value stands alone; raw data among other values goes through
        // write_value and gets no empty element.
        if (r.values.size() == 1 && r.values[0].type == value_type::raw) {
            // Raw data: an empty first element, then the bytes in base64.
            const std::string* s = std::get_if<std::string>(&r.values[0].payload);
            if (s == nullptr) return fail("payload does not match type R");
            out_ += " , \"";
            out_ += base64_encode(*s);
            out_ += '"';
        } else {
            bool first = true;
            for (const value& v : r.values) {
                // Skipped before the separator, so no stray comma is left: 5, an empty array and 7
                // give "5,7".
                if (!arrays_ && is_array(v.type) && element_count(v) == 0) continue; // no text in 6.x
                out_ += first ? " " : "";
                if (!first) separator(depth + 1);
                first = false;
                if (!write_value(v, depth)) return false;
            }
            shown = !first;
        }
        // A record with no value text gets braces even when it has no children, so its line never
        // ends at the bare colon.
        if (!r.children.empty() || !shown) {
            out_ += shown ? " {" : "  {";
            // No indent here, because each child adds its own.
            new_line(0);
            for (const record& child : r.children)
                if (!write_record(child, depth + 1)) return false;
            indent(depth);
            out_ += '}';
        }
        new_line(0);
        path_.pop_back();
        return true;
    }

    // The longest int64_t, -9223372036854775808, takes 20 characters, so the buffer suffices and
    // the result's error code need not be checked. to_chars adds no terminator, hence the end
    // pointer.
    void integer(int64_t v) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        out_.append(buffer, result.ptr);
    }

    void real(double v) {
        char buffer[40];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        out_ += text;
        // Text of only digits and a minus sign would read back as an integer, so -3 becomes
        // "-3.0". Forms with a point or an exponent, such as 0.5 or 1e+30, stay as they are.
        if (text.find_first_not_of("-0123456789") == std::string_view::npos) out_ += ".0";
    }

    // An object name in its binary form is turned round for ASCII: name Cube with class Model is
    // written as "Model::Cube". Other strings are written as one piece.
    void quoted(std::string_view s) {
        out_ += '"';
        std::string_view name, class_name;
        // The explicit length of 2 is needed: the literal starts with a zero byte, and a view
        // built from the pointer alone would be empty and match every string.
        if (s.find(std::string_view("\0\x01", 2)) != std::string_view::npos) {
            split_object_name(s, name, class_name);
            quoted_text(class_name);
            out_ += "::";
            quoted_text(name);
        } else {
            quoted_text(s);
        }
        out_ += '"';
    }

    // Copies the text up to each quote, writes the entity in its place and goes on after it, so
    // the closing quote of the string stays unambiguous.
    void quoted_text(std::string_view s) {
        for (std::size_t at; (at = s.find('"')) != std::string_view::npos; s.remove_prefix(at + 1)) {
            out_.append(s.substr(0, at));
            out_ += "&quot;";
        }
        out_.append(s);
    }

    template <class T> bool elements(const value& v, std::size_t depth) {
        const std::vector<T>* p = std::get_if<std::vector<T>>(&v.payload);
        if (p == nullptr) return fail("payload does not match an array type");
        std::size_t inner = depth + 1;
        // Three elements 1, 2, 3 give "*3 {", then "a: 1,2,3" on its own line, then the closing
        // brace. An empty array keeps the block with a count of 0.
        if (arrays_) {
            out_ += '*';
            integer(static_cast<int64_t>(p->size()));
            out_ += " {";
            new_line(inner);
            out_ += "a: ";
            inner = depth + 2;
        }
        for (std::size_t i = 0; i < p->size(); ++i) {
            if (i > 0) separator(inner);
            if constexpr (std::is_floating_point_v<T>)
                real(static_cast<double>((*p)[i]));
            else
                integer(static_cast<int64_t>((*p)[i]));
        }
        if (arrays_) {
            new_line(depth);
            out_ += '}';
        }
        return true;
    }

    // The type tag and the payload are separate fields that can disagree, so every branch checks
    // the payload with get_if and reports a mismatch instead of throwing.
    bool write_value(const value& v, std::size_t depth) {
        switch (v.type) {
        case value_type::boolean:
        case value_type::int16:
        case value_type::int32:
        case value_type::int64: {
            const int64_t* p = std::get_if<int64_t>(&v.payload);
            if (p == nullptr) return fail("payload does not match an integer type");
            // Only booleans may be written as letters; an int16 of 84 is still written as 84.
            if (v.type == value_type::boolean && is_letter(*p))
                out_ += static_cast<char>(*p);
            else
                integer(*p);
            return true;
        }
        case value_type::float32:
        case value_type::float64: {
            const double* p = std::get_if<double>(&v.payload);
            if (p == nullptr) return fail("payload does not match a real type");
            // F is widened exactly: the text then reads back to the same double.
            real(v.type == value_type::float32 ? static_cast<double>(static_cast<float>(*p)) : *p);
            return true;
        }
        case value_type::string:
        case value_type::raw: {
            const std::string* p = std::get_if<std::string>(&v.payload);
            if (p == nullptr) return fail("payload does not match a string type");
            if (v.type == value_type::raw) {
                out_ += '"';
                out_ += base64_encode(*p);
                out_ += '"';
            } else {
                quoted(*p);
            }
            return true;
        }
        case value_type::bool_array:
            return elements<uint8_t>(v, depth);
        case value_type::int32_array:
            return elements<int32_t>(v, depth);
        case value_type::int64_array:
            return elements<int64_t>(v, depth);
        case value_type::float32_array:
            return elements<float>(v, depth);
        case value_type::float64_array:
            return elements<double>(v, depth);
        }
        return fail("unknown value type " + std::to_string(static_cast<int>(v.type)));
    }

    uint32_t version_;
    bool arrays_;
    std::string& out_;
    std::string& error_;
    // Offset in `out_` where the current line begins; separator measures the line length from it.
    std::size_t line_start_ = 0;
    // Names from the top record down to the current one, as views into the tree, which must not
    // change while it is being written.
    std::vector<std::string_view> path_;
};

} // namespace

// `top` holds the list of record pointers that the writer walks, so it has to live until write
// returns.
bool write_ascii(const document& doc, uint32_t version, std::string& out, std::string& error) {
    top_level top;
    make_top_level(doc, version, false, top);
    ascii_writer writer(version, out, error);
    return writer.write(top.records);
}

} // namespace fbx_io::detail
