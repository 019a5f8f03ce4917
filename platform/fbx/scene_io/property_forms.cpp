// The form an FBX 7 file gives a property: its type name, its label (the second type name) and
// its flags. Properties read from 6.1 files carry one type name and 6.1 flags, ours may carry
// the form of their value type only; readers of 7.x files check the pair of a property they
// know, so every property is written in the form 7.x files use for it.
#include <cstring>

#include "scene_io/scene_io.h"

namespace fbx_scene_io {

namespace {

// A kind is the step between the stored type and the 7.x form. The table below or
// kind_of_single_type picks it, holds checks that the stored type can carry it, and form_of turns
// it into a type and a label. A new kind needs a case in both switches.
enum class kind { number, integer, boolean, enumeration, vector, colour, time, text, url, xref_url, named };

// The properties whose 7.x form does not follow from the type a 6.1 file or our own layer
// gives them: by the 7.x class they belong to ("" for any class).
struct known_property {
    // Matched as a prefix of the class, so "FbxSurface" also covers "FbxSurfacePhong". An empty
    // owner matches even when the class is unknown.
    const char* owner;
    const char* name;
    kind value;
    // Replaces the "A" flag the property came with and also picks the spelling in form_of: a
    // number is "Number" without a label when true, "double" labelled "Number" when false.
    bool animatable;
};

// Searched from the top, and the first entry that fits wins. A name may stand under several owners
// with different answers: "AmbientColor" is animatable under FbxSurface but not under
// FbxGlobalSettings.
constexpr known_property known[] = {
    {"", "Lcl Translation", kind::named, true},
    {"", "Lcl Rotation", kind::named, true},
    {"", "Lcl Scaling", kind::named, true},
    {"", "Visibility", kind::named, true},
    {"", "Visibility Inheritance", kind::named, false},
    {"FbxGlobalSettings", "TimeMode", kind::enumeration, false},
    {"FbxGlobalSettings", "TimeProtocol", kind::enumeration, false},
    {"FbxGlobalSettings", "SnapOnFrameMode", kind::enumeration, false},
    {"FbxGlobalSettings", "AmbientColor", kind::colour, false},
    {"FbxDocumentInfo", "DocumentUrl", kind::url, false},
    {"FbxDocumentInfo", "SrcDocumentUrl", kind::url, false},
    {"FbxNode", "QuaternionInterpolate", kind::enumeration, false},
    {"FbxNode", "DefaultAttributeIndex", kind::integer, false},
    {"FbxNode", "InheritType", kind::enumeration, false},
    {"FbxNode", "RotationOrder", kind::enumeration, false},
    {"FbxNode", "RotationActive", kind::boolean, false},
    {"FbxSurface", "AmbientColor", kind::colour, true},
    {"FbxSurface", "DiffuseColor", kind::colour, true},
    {"FbxSurface", "EmissiveColor", kind::colour, true},
    {"FbxSurface", "SpecularColor", kind::colour, true},
    {"FbxSurface", "ReflectionColor", kind::colour, true},
    {"FbxSurface", "TransparentColor", kind::colour, true},
    {"FbxSurface", "DisplacementColor", kind::colour, false},
    {"FbxSurface", "VectorDisplacementColor", kind::colour, false},
    {"FbxSurface", "AmbientFactor", kind::number, true},
    {"FbxSurface", "DiffuseFactor", kind::number, true},
    {"FbxSurface", "EmissiveFactor", kind::number, true},
    {"FbxSurface", "SpecularFactor", kind::number, true},
    {"FbxSurface", "ReflectionFactor", kind::number, true},
    {"FbxSurface", "TransparencyFactor", kind::number, true},
    {"FbxSurface", "Shininess", kind::number, true},
    {"FbxSurface", "ShininessExponent", kind::number, true},
    {"FbxSurface", "Opacity", kind::number, true},
    {"FbxSurface", "BumpFactor", kind::number, false},
    {"FbxSurface", "DisplacementFactor", kind::number, false},
    {"FbxSurface", "VectorDisplacementFactor", kind::number, false},
    {"FbxSurface", "Reflectivity", kind::number, false},
    {"FbxSurface", "Bump", kind::vector, false},
    {"FbxSurface", "NormalMap", kind::vector, false},
    {"FbxSurface", "Ambient", kind::vector, false},
    {"FbxSurface", "Diffuse", kind::vector, false},
    {"FbxSurface", "Specular", kind::vector, false},
    {"FbxSurface", "Emissive", kind::vector, false},
    {"FbxFileTexture", "Translation", kind::vector, true},
    {"FbxFileTexture", "Rotation", kind::vector, true},
    {"FbxFileTexture", "Scaling", kind::vector, true},
    {"FbxFileTexture", "Texture alpha", kind::number, true},
    {"FbxVideo", "Path", kind::xref_url, false},
    {"FbxVideo", "RelPath", kind::xref_url, false},
    {"FbxCamera", "Position", kind::vector, true},
    {"FbxCamera", "UpVector", kind::vector, true},
    {"FbxCamera", "InterestPosition", kind::vector, true},
    {"FbxCamera", "AudioColor", kind::vector, false},
    {"FbxCamera", "BackgroundColor", kind::colour, true},
    {"FbxCamera", "FieldOfView", kind::named, true},
    {"FbxCamera", "FieldOfViewX", kind::named, true},
    {"FbxCamera", "FieldOfViewY", kind::named, true},
    {"FbxCamera", "OpticalCenterX", kind::named, true},
    {"FbxCamera", "OpticalCenterY", kind::named, true},
    {"FbxCamera", "Roll", kind::named, true},
    {"FbxCamera", "FocalLength", kind::number, true},
    {"FbxCamera", "TurnTable", kind::number, true},
    {"FbxCamera", "Motion Blur Intensity", kind::number, true},
    {"FbxCamera", "2D Magnifier X", kind::number, true},
    {"FbxCamera", "2D Magnifier Y", kind::number, true},
    {"FbxCamera", "2D Magnifier Zoom", kind::number, true},
    {"FbxCamera", "FilmOffsetX", kind::number, true},
    {"FbxCamera", "FilmOffsetY", kind::number, true},
    {"FbxCamera", "PreScale", kind::number, true},
    {"FbxCamera", "FilmTranslateX", kind::number, true},
    {"FbxCamera", "FilmTranslateY", kind::number, true},
    {"FbxCamera", "FilmRollPivotX", kind::number, true},
    {"FbxCamera", "FilmRollPivotY", kind::number, true},
    {"FbxCamera", "FilmRollValue", kind::number, true},
    {"FbxCamera", "BackPlaneDistance", kind::number, true},
    {"FbxCamera", "BackPlaneOffsetX", kind::number, true},
    {"FbxCamera", "BackPlaneOffsetY", kind::number, true},
    {"FbxCamera", "BackPlaneRotation", kind::number, true},
    {"FbxCamera", "BackPlaneScaleX", kind::number, true},
    {"FbxCamera", "BackPlaneScaleY", kind::number, true},
    {"FbxCamera", "FrontPlaneDistance", kind::number, true},
    {"FbxCamera", "FrontPlaneOffsetX", kind::number, true},
    {"FbxCamera", "FrontPlaneOffsetY", kind::number, true},
    {"FbxCamera", "FrontPlaneRotation", kind::number, true},
    {"FbxCamera", "FrontPlaneScaleX", kind::number, true},
    {"FbxCamera", "FrontPlaneScaleY", kind::number, true},
    {"FbxCamera", "Color", kind::colour, false},
    {"FbxLight", "Color", kind::colour, true},
    {"FbxLight", "ShadowColor", kind::colour, true},
    {"FbxLight", "Intensity", kind::number, true},
    {"FbxLight", "DecayStart", kind::number, false},
    {"FbxMesh", "Color", kind::colour, false},
    {"FbxSkeleton", "Color", kind::colour, false},
    {"FbxNull", "Color", kind::colour, false},
    {"FbxVideo", "Color", kind::colour, false},
    {"FbxAnimLayer", "Color", kind::colour, false},
    {"FbxAnimLayer", "Weight", kind::number, true},
    {"FbxBlendShapeChannel", "DeformPercent", kind::number, true},
};

// The kind a stored type stands for, where a 7.x file would store it otherwise: the types of
// 6.1 files (a single type name, no label).
bool kind_of_single_type(const std::string& type, kind& out) {
    // Spelling and case must match exactly. A type that is not listed, such as "KString", is no
    // failure: fbx7_form then writes the stored type unchanged.
    static const std::pair<const char*, kind> types[] = {
        {"double", kind::number},   {"Real", kind::number},     {"int", kind::integer},
        {"ColorRGB", kind::colour}, {"Vector3D", kind::vector}, {"KTime", kind::time},
    };
    for (const auto& [name, k] : types)
        if (type == name) {
            out = k;
            return true;
        }
    // `out` is not set on this path, so a caller may read it only after a true result.
    return false;
}

// Whether a value stored under `type` can be written as the kind: the same count of numbers.
bool holds(const std::string& type, kind k, const std::string& name) {
    auto any = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (type == n) return true;
        return false;
    };
    // Only the type name is tested, not the values. An enumeration accepts "int" and "bool", so a
    // RotationOrder stored as "int" is still written as "enum"; a number does not accept "int", so
    // such a property finds no entry and goes by its type.
    switch (k) {
    case kind::number:
        return any({"double", "Number", "Real", "Float", "float"});
    case kind::integer:
        return any({"int", "Integer", "enum", "Enum"});
    case kind::boolean:
        return any({"bool", "Bool"});
    case kind::enumeration:
        return any({"enum", "Enum", "int", "Integer", "bool", "Bool"});
    // Both are three numbers, so a colour stored as "Vector3D" can be written as "ColorRGB", and
    // the other way round.
    case kind::vector:
    case kind::colour:
        return any({"Vector3D", "Vector", "ColorRGB", "Color"});
    case kind::time:
        return type == "KTime";
    case kind::text:
    // The text kinds share one stored type and differ only in the label form_of gives them.
    case kind::url:
    case kind::xref_url:
        return type == "KString";
    // A type equal to the name already has the 7.x form. The prefix test lets FieldOfViewX pass
    // when it is stored as "FieldOfView", and the plain number types let a Roll stored as "Real"
    // become "Roll".
    case kind::named:
        return type == name || type.rfind("FieldOfView", 0) == 0 || type == "Real" || type == "Number" ||
               type == "double";
    }
    return false;
}

// Sets the type and label only; the flags are left to fbx7_form.
void form_of(kind k, bool animatable, const std::string& name, property_form& out) {
    // Returns nothing, which is what lets the cases below return either call of a conditional
    // expression.
    auto set = [&](const char* type, const char* label) {
        out.type = type;
        out.label = label;
    };
    switch (k) {
    case kind::number:
        return animatable ? set("Number", "") : set("double", "Number");
    case kind::integer:
        return animatable ? set("Integer", "") : set("int", "Integer");
    case kind::boolean:
        return animatable ? set("Bool", "") : set("bool", "");
    // The animatable flag does not change the type here, nor for times, texts and named
    // properties; it shows only in the flags.
    case kind::enumeration:
        return set("enum", "");
    case kind::vector:
        return animatable ? set("Vector", "") : set("Vector3D", "Vector");
    case kind::colour:
        return animatable ? set("Color", "") : set("ColorRGB", "Color");
    case kind::time:
        return set("KTime", "Time");
    case kind::text:
        return set("KString", "");
    case kind::url:
        return set("KString", "Url");
    case kind::xref_url:
        return set("KString", "XRefUrl");
    case kind::named:
        // The type repeats the property's name, as in "Lcl Translation", "Lcl Translation". The
        // label has to be cleared because `out` starts as a copy of the stored form.
        out.type = name;
        out.label.clear();
        return;
    }
}

// The entry for a property of that name in the class (or in any class), when the stored
// value fits it; a user's own property follows its value type alone.
const known_property* known_entry(const std::string& cls, const fbx_property_data& p) {
    // Tested before the table, since a user may give a property a name that is also listed there,
    // such as "Color".
    if (p.flags.find('U') != std::string::npos) return nullptr;
    // Owner, name and stored type must all fit; a name whose type does not fit is passed over and
    // the search goes on. The result points into the constant table, so it stays valid.
    for (const known_property& k : known)
        if ((*k.owner == '\0' || (!cls.empty() && cls.rfind(k.owner, 0) == 0)) && p.name == k.name &&
            holds(p.type, k.value, p.name))
            return &k;
    return nullptr;
}

} // namespace

// Tries the object's class, then its attribute class, then the bare type, and otherwise keeps the
// stored pair. For a 6.1 camera model, FocalLength with type "Real" and flags "A" has no FbxNode
// entry but fits the FbxCamera one, giving "Number", an empty label and "A", or "A+" when
// animated.
property_form fbx7_form(const property_owner& owner, const fbx_property_data& p, bool animated) {
    // The flags start empty because they are rebuilt below, while type and label survive if no
    // rule applies.
    property_form out{p.type, p.label, ""};
    bool animatable = p.flags.find('A') != std::string::npos;
    const known_property* k = known_entry(owner.cls, p);
    // For owners other than 6.1 cameras and lights this class is empty; only entries for any class
    // could then match, and the first call has already tried those.
    if (!k) k = known_entry(owner.attribute_cls, p);
    // Left without a value on purpose of the test below: it is read only after kind_of_single_type
    // has returned true.
    kind single;
    if (k) {
        form_of(k->value, k->animatable, p.name, out);
        // The table overrules the stored flag both ways: a material's DiffuseColor gains a missing
        // "A", a mesh's Color loses one.
        animatable = k->animatable;
    } else if (p.label.empty() && kind_of_single_type(p.type, single)) {
        // A lone "Vector3D" becomes "Vector" when flagged "A", else "Vector3D" with the label
        // "Vector".
        form_of(single, animatable, p.name, out);
    }
    // "A" animatable, "+" animated; the other letters (user, hidden, ...) as they were, less
    // 6.1's "N", which 7.x files do not know.
    if (animatable) out.flags = animated ? "A+" : "A";
    // The stored "A" and "+" are dropped because they were decided above. Flags "AUN" on an
    // animated property come out as "A+U"; without "A", `animated` has no effect.
    for (char c : p.flags)
        if (c != 'A' && c != '+' && c != 'N') out.flags += c;
    return out;
}

property_owner fbx7_owner_of(const naming& n) {
    // Every material answers as FbxSurfacePhong. The property table asks only for the prefix
    // "FbxSurface", so the lookup does not depend on the shading model.
    static const std::pair<const char*, const char*> records[] = {
        {"Model", "FbxNode"},
        {"Geometry", "FbxMesh"},
        {"Material", "FbxSurfacePhong"},
        {"Texture", "FbxFileTexture"},
        {"Video", "FbxVideo"},
        {"AnimationStack", "FbxAnimStack"},
        {"AnimationLayer", "FbxAnimLayer"},
        {"AnimationCurveNode", "FbxAnimCurveNode"},
        {"SceneInfo", "FbxDocumentInfo"},
        {"GlobalSettings", "FbxGlobalSettings"},
    };
    // Any subclass not named here, an empty one included, counts as a skeleton. The model case
    // below calls this only for cameras and lights, so it does not meet that fallback.
    auto attribute = [](const std::string& subclass) -> std::string {
        if (subclass == "Camera") return "FbxCamera";
        if (subclass == "Light") return "FbxLight";
        if (subclass == "Null") return "FbxNull";
        return "FbxSkeleton";
    };
    if (n.record_name == "NodeAttribute") return {attribute(n.subclass), {}};
    // A 6.1 model holds the properties of its camera or light.
    if (n.record_name == "Model")
        return {"FbxNode", n.subclass == "Camera" || n.subclass == "Light" ? attribute(n.subclass) : ""};
    // Has to come before the table, where every "Geometry" record is an FbxMesh.
    if (n.record_name == "Geometry" && n.subclass == "Shape") return {"FbxShape", {}};
    if (n.record_name == "Deformer" && n.subclass == "BlendShapeChannel") return {"FbxBlendShapeChannel", {}};
    for (const auto& [record, cls] : records)
        if (n.record_name == record) return {cls, {}};
    // With both classes empty, only the table entries for any class can still match, such as
    // "Visibility".
    return {};
}

} // namespace fbx_scene_io
