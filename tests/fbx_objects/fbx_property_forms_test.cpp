// The properties of a written FBX 7.3 file, whether read from a 6.1 file, from a 7.x file, from
// another format or made by the layer itself: each in the form (type name, label, flags) that
// 7.x files use for it, which readers of 7.x files check before they take a value.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "fbxsdk.h"
#include "records/record.h"
#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// Checks how properties look in exported FBX 7.3 files by reading the raw records back instead of
// importing the result. write exports a scene, properties_of parses that output and collect
// flattens it into rows tagged with the object that owns them. expect_seven_form then applies the
// general rules to one row. The first test builds a scene with older or unusual property forms and
// also compares chosen rows exactly; the second imports existing models of several formats and
// applies only the general rules. Both go through the same exporter, so a change to how it writes
// properties shows up in each.
struct written_property {
    std::string object; // the object's record name and subclass, "Model/Mesh"
    std::string name, type, label, flags;
    std::vector<fbx_io::value> values;
};

// A payload that is not a string gives an empty string instead of throwing, so a field of the
// wrong kind surfaces later as a mismatch.
std::string text(const fbx_io::value& v) {
    const std::string* s = std::get_if<std::string>(&v.payload);
    return s ? *s : std::string();
}

// Walks the record tree and carries the owner's label down with it. Property containers pass the
// label on unchanged, while each child of "Objects" starts a new one from its record name and
// third value: a Model whose third value is "Mesh" becomes "Model/Mesh", and a Material with an
// empty one becomes "Material/". Other nested records are not entered.
void collect(const fbx_io::record& r, const std::string& object, std::vector<written_property>& out) {
    for (const fbx_io::record& c : r.children) {
        // The first four values are name, type, label and flags, and the rest are the property's
        // values, possibly none. The size check keeps the reads and the begin() + 4 range within
        // bounds.
        if (c.name == "P" && c.values.size() >= 4)
            out.push_back({object, text(c.values[0]), text(c.values[1]), text(c.values[2]), text(c.values[3]),
                           std::vector<fbx_io::value>(c.values.begin() + 4, c.values.end())});
        else if (c.name == "Properties70" || c.name == "PropertyTemplate" || c.name == "ObjectType")
            collect(c, object, out);
        else if (r.name == "Objects")
            collect(c, c.name + "/" + (c.values.size() > 2 ? text(c.values[2]) : std::string()), out);
        else if (c.name == "Objects" || c.name == "Definitions")
            collect(c, c.name, out);
    }
}

// Every property of a written file's global settings, templates and objects.
std::vector<written_property> properties_of(const std::string& path) {
    fbx_io::document doc;
    std::string error;
    // A failed read is recorded but does not stop the function, so the caller goes on with
    // whatever rows were collected, perhaps none.
    EXPECT_TRUE(fbx_io::read_document_file(path, doc, error)) << error;
    std::vector<written_property> out;
    for (const fbx_io::record& r : doc.records) {
        if (r.name == "GlobalSettings") collect(r, "GlobalSettings", out);
        if (r.name == "Objects" || r.name == "Definitions") {
            // collect takes labels from the names of a record's children, so the record is wrapped
            // in an unnamed parent. "Definitions" then gets its own label, and "Objects" is
            // entered with its name in place, which makes its children start labels of their own.
            fbx_io::record top{"", {}, {r}};
            collect(top, "", out);
        }
    }
    return out;
}

bool write(FbxManager* manager, FbxScene* scene, const std::string& path) {
    FbxExporter* exporter = FbxExporter::Create(manager, "");
    // Export is tried only if Initialize succeeds, and the exporter is destroyed in either case
    // before the result is returned.
    const bool ok = exporter->Initialize(path.c_str(), 0, nullptr) && exporter->Export(scene);
    exporter->Destroy();
    return ok;
}

bool is(const fbx_io::value& v, std::initializer_list<fbx_io::value_type> types) {
    for (fbx_io::value_type t : types)
        if (v.type == t) return true;
    return false;
}

// What a reader of 7.x files checks of the properties it knows (Blender's importer asserts on
// each of these), and of every property: a pair of type name and label that 7.x files use.
void expect_seven_form(const written_property& p) {
    // Names the whole row in any failure below, since the same checks run over hundreds of rows.
    SCOPED_TRACE(p.object + " \"" + p.name + "\": \"" + p.type + "\", \"" + p.label + "\", \"" + p.flags +
                 "\"");
    using fbx_io::value_type;
    // These sets are matched by property name alone, whichever object carries the property. They
    // are static, so they are built once and not for every row.
    static const std::set<std::string> numbers = {"UnitScaleFactor",  "OriginalUnitScaleFactor",
                                                  "CustomFrameRate",  "Opacity",
                                                  "Shininess",        "SpecularFactor",
                                                  "ReflectionFactor", "EmissiveFactor",
                                                  "BumpFactor",       "TransparencyFactor",
                                                  "Intensity",        "FocalLength",
                                                  "NearPlane",        "FarPlane",
                                                  "DecayStart"};
    static const std::set<std::string> colours = {"DiffuseColor", "EmissiveColor", "ReflectionColor",
                                                  "TransparentColor", "ShadowColor"};
    static const std::set<std::string> integers = {"UpAxis",        "UpAxisSign", "FrontAxis",
                                                   "FrontAxisSign", "CoordAxis",  "CoordAxisSign"};
    static const std::set<std::string> enums = {"TimeMode",  "RotationOrder", "LightType",
                                                "WrapModeU", "WrapModeV",     "CameraProjectionType"};
    static const std::set<std::string> bools = {"RotationActive", "CastShadow", "UseDepthOfField"};
    // Type and label are checked as one pair, because a type can be right with one label and wrong
    // with another. "Number|" means type Number with an empty label.
    const std::string form = p.type + "|" + p.label;
    if (numbers.count(p.name)) {
        EXPECT_TRUE(form == "double|Number" || form == "Number|");
        // The assertion must come before values[0], which an empty list does not have. It leaves
        // only this function, so the remaining rows are still checked.
        ASSERT_FALSE(p.values.empty());
        EXPECT_EQ(p.values[0].type, value_type::float64);
    }
    // A property named "Color" is held to the colour form unless its type is ColorAndAlpha, which
    // has a form of its own. Exactly three doubles are required, so a fourth component fails.
    if (colours.count(p.name) || (p.name == "Color" && p.type != "ColorAndAlpha")) {
        EXPECT_TRUE(form == "Color|" || form == "ColorRGB|Color");
        ASSERT_EQ(p.values.size(), 3u);
        for (const fbx_io::value& v : p.values)
            EXPECT_EQ(v.type, value_type::float64);
    }
    if (integers.count(p.name)) {
        EXPECT_TRUE(form == "int|Integer");
        ASSERT_FALSE(p.values.empty());
        // Either integer width is accepted here, while the enum and bool checks below insist on 32
        // bits.
        EXPECT_TRUE(is(p.values[0], {value_type::int32, value_type::int64}));
    }
    if (enums.count(p.name)) {
        EXPECT_EQ(form, "enum|");
        // Enums must carry no flags at all, unlike the other groups, where flags are left to the
        // general check at the end.
        EXPECT_EQ(p.flags, "");
        ASSERT_FALSE(p.values.empty());
        EXPECT_EQ(p.values[0].type, value_type::int32);
    }
    if (bools.count(p.name)) {
        EXPECT_TRUE(p.type == "bool" || p.type == "Bool");
        EXPECT_EQ(p.label, "");
        ASSERT_FALSE(p.values.empty());
        EXPECT_EQ(p.values[0].type, value_type::int32);
    }
    if (p.name == "Visibility") {
        EXPECT_EQ(form, "Visibility|");
    }
    // 6.1's single type names, which 7.x files pair with a label or write otherwise.
    static const std::set<std::string> single = {"double", "int", "ColorRGB", "Vector3D", "KTime", "Real"};
    // Only the lone type name is rejected: "int" with "Integer" passes, "int" with an empty label
    // fails. "Number" is not in the set because it is valid without a label.
    EXPECT_FALSE(p.label.empty() && single.count(p.type));
    // Flags: "A" animatable, then "+" animated; 6.1's "N" is not a 7.x flag.
    EXPECT_EQ(p.flags.find('N'), std::string::npos);
    const size_t plus = p.flags.find('+');
    // A plus sign may be absent or stand right after a leading A. "A+" and "A+U" pass; "+" and
    // "AU+" fail.
    EXPECT_TRUE(plus == std::string::npos || (plus == 1 && p.flags[0] == 'A'));
}

class property_forms_test : public ::testing::Test {
  protected:
    void SetUp() override { manager = FbxManager::Create(); }
    void TearDown() override {
        manager->Destroy();
        // The path is empty until a test chooses one, so a test that stops earlier has nothing to
        // remove.
        if (!path.empty()) std::remove(path.c_str());
    }
    FbxManager* manager = nullptr;
    std::string path;
};

// Properties in the forms our layer makes them and 6.1 files give them, written as 7.x files
// write the same properties.
TEST_F(property_forms_test, EachPropertyTakesTheFormSevenFilesGiveIt) {
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxGlobalSettings& gs = scene->GetGlobalSettings();
    gs.SetTimeMode(FbxTime::eFrames24);
    // Empties the list first, so the old-style rows added next are not mixed with rows the
    // settings made for themselves.
    gs.properties().clear(); // as a 6.1 file stores them: one type name, no label
    gs.add_property("UnitScaleFactor", "double", "", "").values = {fbx_values::of_double(100)};
    gs.add_property("UpAxis", "int", "", "").values = {fbx_values::of_int(1)};
    // The property's name has to decide the result here: the row is stored as an integer with a
    // matching label, which is a valid pair in itself, yet it must be written as an enum with no
    // label.
    gs.add_property("TimeMode", "int", "Integer", "").values = {fbx_values::of_int(11)};
    gs.add_property("TimeSpanStop", "KTime", "", "").values = {fbx_values::of_long(46186158000)};

    FbxNode* node = FbxNode::Create(scene, "n");
    scene->GetRootNode()->AddChild(node);
    // Flagged as animated although no curve node is ever connected to it, so the plus must be gone
    // in the output. Lcl Rotation below is the opposite case: it is set as a plain value, gets a
    // curve node and must come out as "A+".
    node->add_property("Lcl Translation", "Lcl Translation", "", "A+").values = {
        fbx_values::of_double(0), fbx_values::of_double(0), fbx_values::of_double(0)};
    node->LclRotation.Set(FbxDouble3(0, 90, 0));
    node->add_property("QuaternionInterpolate", "bool", "", "").values = {fbx_values::of_int(0)};
    node->add_property("MaxHandle", "int", "", "UHN").values = {fbx_values::of_int(7)};
    // Three changes meet in one row: the type Real becomes Number, the N flag goes, and the plus
    // goes because nothing animates the property. "A+UN" therefore ends as "AU".
    node->add_property("Glow", "Real", "", "A+UN").values = {fbx_values::of_double(0.5)};
    FbxAnimStack* stack = FbxAnimStack::Create(scene, "take");
    FbxAnimLayer* layer = FbxAnimLayer::Create(scene, "layer");
    stack->ConnectSrcObject(layer);
    FbxAnimCurveNode* curves = FbxAnimCurveNode::Create(scene, "R");
    layer->ConnectSrcObject(curves);
    // This connection is what makes the rotation animated. The curve node also belongs to a layer,
    // and the layer to a stack, so the chain is complete.
    node->connect_src(curves, "Lcl Rotation");

    FbxSurfacePhong* material = FbxSurfacePhong::Create(scene, "m");
    material->Diffuse.Set(FbxDouble3(0.8, 0.1, 0.1));
    material->DiffuseFactor.Set(1.0);
    material->add_property("SpecularColor", "ColorRGB", "", "").values = {
        fbx_values::of_double(1), fbx_values::of_double(1), fbx_values::of_double(1)};
    node->AddMaterial(material);

    // The channel belongs to no mesh or blend shape. It is still expected in the output, so
    // objects are written because they are in the scene, not because a node reaches them.
    FbxBlendShapeChannel* channel = FbxBlendShapeChannel::Create(scene, "c");
    channel->DeformPercent.Set(35.0);

    path = temp_path(".fbx");
    ASSERT_TRUE(write(manager, scene, path));
    struct expected {
        const char* object;
        const char* name;
        const char* type;
        const char* label;
        const char* flags;
    };
    // The node has no attribute, hence "Model/Null", and the material's subclass is empty, hence
    // "Material/". The flags column shows what the writer must derive, which differs from the
    // input in several rows.
    const expected cases[] = {
        {"GlobalSettings", "UnitScaleFactor", "double", "Number", ""},
        {"GlobalSettings", "UpAxis", "int", "Integer", ""},
        {"GlobalSettings", "TimeMode", "enum", "", ""},
        {"GlobalSettings", "TimeSpanStop", "KTime", "Time", ""},
        {"Model/Null", "Lcl Translation", "Lcl Translation", "", "A"},
        {"Model/Null", "Lcl Rotation", "Lcl Rotation", "", "A+"},
        {"Model/Null", "QuaternionInterpolate", "enum", "", ""},
        {"Model/Null", "MaxHandle", "int", "Integer", "UH"},
        {"Model/Null", "Glow", "Number", "", "AU"},
        {"Material/", "DiffuseColor", "Color", "", "A"},
        {"Material/", "DiffuseFactor", "Number", "", "A"},
        {"Material/", "SpecularColor", "Color", "", "A"},
        {"Deformer/BlendShapeChannel", "DeformPercent", "Number", "", "A"},
    };
    const std::vector<written_property> written = properties_of(path);
    for (const expected& e : cases) {
        SCOPED_TRACE(std::string(e.object) + " " + e.name);
        auto it = std::find_if(written.begin(), written.end(), [&](const written_property& p) {
            return p.object == e.object && p.name == e.name;
        });
        // Stops before the iterator is used, since a missing row would leave it at the end of the
        // list.
        ASSERT_NE(it, written.end());
        EXPECT_EQ(it->type, e.type);
        EXPECT_EQ(it->label, e.label);
        EXPECT_EQ(it->flags, e.flags);
    }
    // The table covers chosen rows only. This pass applies the general rules to everything else in
    // the output too, including the templates.
    for (const written_property& p : written)
        expect_seven_form(p);
}

// Real files of every kind that reaches the 7.3 writer: 6.1 binary and ASCII, 7.x, and the
// formats read through the Open Asset Import Library.
TEST_F(property_forms_test, RealScenesAreWrittenInSevenForms) {
    const fs::path shared = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx";
    const fs::path assimp = fs::path(TRIMVIEW_ASSIMP_MODELS);
    int written = 0;
    for (const fs::path& input :
         {shared / "blender_279_sausage_6100_ascii.fbx", shared / "max2009_blob_6100_binary.fbx",
          shared / "maya_blend_shape_cube_6100_binary.fbx", shared / "max_transformed_skin_6100_binary.fbx",
          shared / "maya_textured_cube_7500_binary.fbx", assimp / "FBX" / "maxPbrMaterial_metalRough.fbx",
          assimp / "Collada" / "duck.dae", assimp / "OBJ" / "spider.obj", assimp / "3DS" / "test1.3ds",
          assimp / "DXF" / "wuson.dxf"}) {
        // Models that are not installed are passed over one by one. The test counts as skipped
        // only when none was found, so a partial set still gives a real result.
        if (!fs::exists(input)) continue;
        SCOPED_TRACE(input.string());
        FbxScene* scene = FbxScene::Create(manager, "s");
        FbxImporter* importer = FbxImporter::Create(manager, "");
        // The format index -1 leaves it to the importer to detect the format, as the inputs are of
        // several kinds. Import runs only if Initialize succeeded.
        const bool read = importer->Initialize(input.string().c_str(), -1) && importer->Import(scene);
        importer->Destroy();
        ASSERT_TRUE(read);
        path = temp_path(".fbx");
        ASSERT_TRUE(write(manager, scene, path));
        for (const written_property& p : properties_of(path))
            expect_seven_form(p);
        // Each scene is destroyed with its contents before the next model is loaded, so one
        // manager can serve the whole list without the scenes piling up.
        scene->Destroy(true);
        ++written;
    }
    if (written == 0) GTEST_SKIP() << "no test models installed";
}

} // namespace
