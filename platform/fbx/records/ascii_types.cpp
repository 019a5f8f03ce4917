// Types of numbers read from ASCII where FBX files store them wider than their text says:
// integers that binary files keep in 64 bits, and reals written without a fraction; and the
// object names that records other than an object's own header carry.
#include "records/records_internal.h"

#include <algorithm>
#include <array>

namespace fbx_io::detail {

namespace {

// Records whose numbers are reals in binary files, whatever their text.
constexpr std::array<std::string_view, 31> real_records = {"AmbientLightColor",
                                                           "AudioColor",
                                                           "Binormals",
                                                           "BinormalsW",
                                                           "CameraOrthoZoom",
                                                           "Color",
                                                           "Colors",
                                                           "Default",
                                                           "DeformPercent",
                                                           "FogColor",
                                                           "FogDensity",
                                                           "FogEnd",
                                                           "FogStart",
                                                           "FullWeights",
                                                           "KeyAttrDataFloat",
                                                           "KeyValueFloat",
                                                           "KnotVector",
                                                           "KnotVectorU",
                                                           "KnotVectorV",
                                                           "Link_DeformAcuracy",
                                                           "LookAt",
                                                           "Matrix",
                                                           "Normals",
                                                           "NormalsW",
                                                           "Points",
                                                           "Position",
                                                           "Tangents",
                                                           "TangentsW",
                                                           "Transform",
                                                           "TransformAssociateModel",
                                                           "TransformLink"};
constexpr std::array<std::string_view, 6> more_real_records = {
    "ModelUVScaling", "ModelUVTranslation", "UV", "Up", "Vertices", "Weights"};

// Property types whose values are integers in binary files; other numeric types are reals.
constexpr std::array<std::string_view, 8> integer_properties = {
    "BOOL", "Bool", "Enum", "Integer", "Visibility Inheritance", "bool", "enum", "int"};

bool is_real_record(std::string_view name) {
    return std::find(real_records.begin(), real_records.end(), name) != real_records.end() ||
           std::find(more_real_records.begin(), more_real_records.end(), name) != more_real_records.end();
}

void to_int64(value& v) {
    if (v.type == value_type::int32) v.type = value_type::int64;
    if (v.type == value_type::int32_array) {
        const auto& small = std::get<std::vector<int32_t>>(v.payload);
        std::vector<int64_t> wide(small.begin(), small.end());
        v.type = value_type::int64_array;
        v.payload = std::move(wide);
    }
}

void to_real(value& v) {
    if (v.type == value_type::int32 || v.type == value_type::int64) {
        v.payload = static_cast<double>(std::get<int64_t>(v.payload));
        v.type = value_type::float64;
    } else if (v.type == value_type::int32_array || v.type == value_type::int64_array) {
        std::vector<double> reals;
        std::visit(
            [&](const auto& p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, std::vector<int32_t>> ||
                              std::is_same_v<T, std::vector<int64_t>>)
                    reals.assign(p.begin(), p.end());
            },
            v.payload);
        v.type = value_type::float64_array;
        v.payload = std::move(reals);
    }
}

// Records whose string names an object, as "Class::Name" in ASCII: binary files store the
// name in their object-name form.
bool is_name_record(std::string_view name) {
    return name == "TextureName" || name == "Media";
}

void to_binary_name(value& v) {
    if (v.type != value_type::string) return;
    const std::string& text = std::get<std::string>(v.payload);
    std::string_view name, class_name;
    if (text.find(std::string_view("\0\x01", 2)) != std::string::npos || !split_object_name(text, name, class_name))
        return;
    v.payload = binary_object_name(name, class_name);
}

// Embedded media written as quoted base64, in one string or several (over several lines):
// the bytes, as binary files store them. Left alone when any piece is not base64.
void to_raw_content(record& r) {
    if (r.values.empty()) return;
    std::string bytes;
    for (const value& v : r.values)
        if (v.type != value_type::string || !base64_decode(std::get<std::string>(v.payload), bytes)) return;
    r.values.assign(1, value{value_type::raw, std::move(bytes)});
}

template <class F> void each_value(record& r, std::size_t first, std::size_t last, F&& f) {
    for (std::size_t i = first; i < r.values.size() && i <= last; ++i)
        f(r.values[i]);
}

// P: name, type, label, flags, values... (7.x); Property: name, type, flags, values... (6.x).
void settle_property(record& r, std::size_t first) {
    if (r.values.size() <= first || r.values[1].type != value_type::string) return;
    const std::string& type = std::get<std::string>(r.values[1].payload);
    if (type == "KTime" || type == "ULongLong")
        each_value(r, first, SIZE_MAX, to_int64);
    else if (std::find(integer_properties.begin(), integer_properties.end(), type) ==
             integer_properties.end())
        each_value(r, first, SIZE_MAX, to_real);
}

void settle(record& r, const record* parent, const record* grandparent) {
    if (r.name == "P")
        settle_property(r, 4);
    else if (r.name == "Property")
        settle_property(r, 3);
    else if (r.name == "KeyTime" || r.name == "TimeLineStartTime" || r.name == "TimeLineStopTime" ||
             ((r.name == "LocalTime" || r.name == "ReferenceTime") && parent && parent->name == "Take"))
        each_value(r, 0, SIZE_MAX, to_int64);
    else if (r.name == "Node" && parent && parent->name == "PoseNode")
        each_value(r, 0, 0, to_int64);
    else if (r.name == "RootNode" || r.name == "Document")
        each_value(r, 0, 0, to_int64);
    else if (r.name == "C" && parent && parent->name == "Connections")
        each_value(r, 1, 2, to_int64);
    else if (is_real_record(r.name))
        each_value(r, 0, SIZE_MAX, to_real);
    else if (r.name == "Content" && parent && parent->name == "Video")
        to_raw_content(r);
    else if (is_name_record(r.name) && grandparent && grandparent->name == "Objects")
        each_value(r, 0, 0, to_binary_name);
    // Object ids: the first value of every record directly under Objects.
    if (parent && parent->name == "Objects" && grandparent == nullptr) each_value(r, 0, 0, to_int64);
    for (record& c : r.children)
        settle(c, &r, parent);
}

} // namespace

void settle_ascii_types(std::vector<record>& top) {
    for (record& r : top) {
        for (record& c : r.children)
            settle(c, &r, nullptr);
    }
}

} // namespace fbx_io::detail
