// Comparisons of record trees for the round-trip tests.
#include "tree_compare.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace fbx_test {

using fbx_io::document;
using fbx_io::record;
using fbx_io::value;
using fbx_io::value_type;

namespace {

// With plain ==, 0.0 and -0.0 would pass as equal and a NaN would differ from itself. The bit cast
// tells the two zeros apart, and the NaN test comes first so that NaNs with different bits still
// match.
bool same_real(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The index test must come first: std::get<T> on b throws when b holds another alternative than a.
// The value's type tag is not looked at here, so same_tree checks it separately.
bool same_payload(const value& a, const value& b) {
    if (a.payload.index() != b.payload.index()) return false;
    return std::visit(
        [&](const auto& pa) {
            using T = std::decay_t<decltype(pa)>;
            const T& pb = std::get<T>(b.payload);
            if constexpr (std::is_same_v<T, double>) {
                return same_real(pa, pb);
            } else if constexpr (std::is_same_v<T, std::vector<double>> ||
                                 std::is_same_v<T, std::vector<float>>) {
                // Sizes are compared first because this form of std::equal takes no end for the
                // second range and would read past pb if pa were longer. Floats widen to double
                // without loss, so same_real serves both element types.
                return pa.size() == pb.size() && std::equal(pa.begin(), pa.end(), pb.begin(),
                                                            [](auto x, auto y) { return same_real(x, y); });
            } else {
                return pa == pb;
            }
        },
        a.payload);
}

// One element of a flattened value list.
struct atom {
    // The kind tells which field counts: i for integer, d for real, s for text and raw. The others
    // keep their zero or empty defaults.
    enum kind_t { integer, real, text, raw } kind;
    int64_t i = 0;
    double d = 0;
    std::string s;
};

// Appends one atom per scalar and one per array element, dropping type tags and array bounds. An
// int32 array {0, 1, -3} and three separate integers 0, 1, -3 thus give the same three atoms, and
// an empty array gives none.
void flatten(const std::vector<value>& values, std::vector<atom>& out) {
    for (const value& v : values) {
        std::visit(
            [&](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, int64_t>) {
                    out.push_back({atom::integer, p, 0, {}});
                } else if constexpr (std::is_same_v<T, double>) {
                    out.push_back({atom::real, 0, p, {}});
                } else if constexpr (std::is_same_v<T, std::string>) {
                    std::string_view name, class_name;
                    std::string s = p;
                    // The length 2 is needed: built from the bare literal, the view would stop at
                    // the zero byte, be empty and be found in every string. A string
                    // "Cube\0\x01Model" becomes "Model::Cube", while raw bytes with the same
                    // content stay as they are.
                    if (v.type == value_type::string &&
                        p.find(std::string_view("\0\x01", 2)) != std::string::npos) {
                        fbx_io::split_object_name(p, name, class_name);
                        s = fbx_io::ascii_object_name(name, class_name);
                    }
                    out.push_back({v.type == value_type::raw ? atom::raw : atom::text, 0, 0, std::move(s)});
                } else if constexpr (std::is_same_v<T, std::vector<float>> ||
                                     std::is_same_v<T, std::vector<double>>) {
                    // A float element keeps its exact value as a double, so 0.1f matches only a
                    // double equal to the widened 0.1f, not 0.1 itself.
                    for (auto x : p)
                        out.push_back({atom::real, 0, static_cast<double>(x), {}});
                } else {
                    for (auto x : p)
                        out.push_back({atom::integer, static_cast<int64_t>(x), 0, {}});
                }
            },
            v.payload);
    }
}

bool same_atoms(const std::vector<atom>& a, const std::vector<atom>& b, std::string& why) {
    if (a.size() != b.size()) {
        why = std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " elements";
        return false;
    }
    // The equal sizes checked above make b[k] valid for each k.
    for (std::size_t k = 0; k < a.size(); ++k) {
        bool same = a[k].kind == b[k].kind && (a[k].kind == atom::integer ? a[k].i == b[k].i
                                               : a[k].kind == atom::real  ? same_real(a[k].d, b[k].d)
                                                                          : a[k].s == b[k].s);
        if (!same) {
            why = "element " + std::to_string(k) + " differs";
            return false;
        }
    }
    return true;
}

// Walks both trees in step, depth first, and stops at the first difference, so sibling order
// matters. The diff starts with a path such as "/Parent[2]/Child[0]", where the number is the
// position among all siblings, not among those of the same name. values_equal decides how strictly
// values are compared and is passed on as an lvalue because each level uses it again.
template <class ValuesEqual>
bool same_records(const std::vector<record>& a, const std::vector<record>& b, const std::string& path,
                  ValuesEqual&& values_equal, std::string& diff) {
    if (a.size() != b.size()) {
        diff = path + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " records";
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::string here = path + "/" + a[k].name + "[" + std::to_string(k) + "]";
        if (a[k].name != b[k].name) {
            diff = here + ": name vs \"" + b[k].name + "\"";
            return false;
        }
        std::string why;
        if (!values_equal(a[k].values, b[k].values, why)) {
            diff = here + ": values differ: " + why;
            return false;
        }
        // The nested call has already put the full path in diff, so nothing is added on the way
        // up.
        if (!same_records(a[k].children, b[k].children, here, values_equal, diff)) return false;
    }
    return true;
}

} // namespace

// Compares the records only; the version and other fields of the documents play no part. On
// success diff is left untouched.
bool same_tree(const document& a, const document& b, std::string& diff) {
    auto exact = [](const std::vector<value>& x, const std::vector<value>& y, std::string& why) {
        if (x.size() != y.size()) {
            why = std::to_string(x.size()) + " vs " + std::to_string(y.size()) + " values";
            return false;
        }
        for (std::size_t k = 0; k < x.size(); ++k) {
            // Scalars of different integer types share the int64_t payload, so without this test
            // an int32 7 would pass for an int64 7.
            if (x[k].type != y[k].type) {
                why = "value " + std::to_string(k) + " type " + static_cast<char>(x[k].type) + " vs " +
                      static_cast<char>(y[k].type);
                return false;
            }
            if (!same_payload(x[k], y[k])) {
                why = "value " + std::to_string(k) + " payload";
                return false;
            }
        }
        return true;
    };
    return same_records(a.records, b.records, "", exact, diff);
}

// The number of values per record may differ as long as the flattened elements agree, but record
// names, order and nesting must still match exactly.
bool same_values(const document& a, const document& b, std::string& diff) {
    auto loose = [](const std::vector<value>& x, const std::vector<value>& y, std::string& why) {
        std::vector<atom> ax, ay;
        flatten(x, ax);
        flatten(y, ay);
        return same_atoms(ax, ay, why);
    };
    return same_records(a.records, b.records, "", loose, diff);
}

// Works on its own copy, so the caller's document stays whole. Only top-level records are dropped
// by name; a nested Creator stays, and so does FBXHeaderExtension with its other children.
document without_header(document doc) {
    auto& top = doc.records;
    top.erase(std::remove_if(top.begin(), top.end(),
                             [](const record& r) {
                                 return r.name == "FileId" || r.name == "CreationTime" || r.name == "Creator";
                             }),
              top.end());
    for (record& r : top) {
        if (r.name != "FBXHeaderExtension") continue;
        auto& c = r.children;
        c.erase(std::remove_if(c.begin(), c.end(), [](const record& x) { return x.name == "FBXVersion"; }),
                c.end());
    }
    return doc;
}

// The size is passed along, so zero bytes in binary files do not end the input.
bool read_string(std::string_view bytes, document& out, std::string& error) {
    return fbx_io::read_document(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out,
                                 error);
}

} // namespace fbx_test
