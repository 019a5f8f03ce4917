// What the Collada and OBJ writers make of FBX material properties: opacity as FBX readers read
// it, and colours with their factors.
#include <gtest/gtest.h>

#include "fbxsdk.h"
#include "formats/format_writers.h"

namespace {

// Each TEST_F gets a new fixture, so materials from one test are not seen by another. The manager
// is declared before the scene because the scene's initialiser uses it, and destroying the manager
// releases the scene and its materials.
struct material_fixture : testing::Test {
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "");
    ~material_fixture() override { manager->Destroy(); }
};

using MaterialValuesTest = material_fixture;

TEST_F(MaterialValuesTest, OpacityIsWhatTheTransparentColourAndFactorLetThrough) {
    struct {
        const char* what;
        FbxDouble3 transparent;
        double factor;
        // Zero is a valid opacity, so a negative number is what marks a case without the property.
        double opacity_property; // < 0: none
        double opacity;
    } cases[] = {
        {"Maya: black colour, factor 1", FbxDouble3(0, 0, 0), 1.0, -1, 1.0},
        {"MotionBuilder: white colour, factor 0", FbxDouble3(1, 1, 1), 0.0, -1, 1.0},
        {"half through", FbxDouble3(1, 1, 1), 0.5, -1, 0.5},
        {"grey colour, factor 1", FbxDouble3(0.25, 0.25, 0.25), 1.0, -1, 0.75},
        {"fully through", FbxDouble3(1, 1, 1), 1.0, -1, 0.0},
        {"an Opacity property wins", FbxDouble3(1, 1, 1), 1.0, 0.3, 0.3},
        {"out of range is clamped", FbxDouble3(2, 2, 2), 1.0, -1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FbxSurfacePhong* m = FbxSurfacePhong::Create(scene, "m");
        m->TransparentColor.Set(c.transparent);
        m->TransparencyFactor.Set(c.factor);
        if (c.opacity_property >= 0)
            m->add_property("Opacity", "double", "Number", "").values = {
                fbx_values::of_double(c.opacity_property)};
        // Without an Opacity property the expected value is one minus colour times factor: grey
        // 0.25 at factor 1 gives 0.75. White at 2 would give -1, which has to come out as 0.
        EXPECT_NEAR(fbx_format_writers::material_opacity(*m), c.opacity, 1e-9);
    }
}

TEST_F(MaterialValuesTest, ColoursCarryTheirFactor) {
    FbxSurfacePhong* m = FbxSurfacePhong::Create(scene, "m");
    m->Diffuse.Set(FbxDouble3(0.25, 0.5, 1.0));
    m->DiffuseFactor.Set(0.5);
    const FbxDouble3 d = fbx_format_writers::factored_color(*m, FbxSurfaceMaterial::sDiffuse,
                                                            FbxSurfaceMaterial::sDiffuseFactor, FbxDouble3());
    // Each channel is scaled on its own: 0.25, 0.5 and 1.0 times 0.5.
    EXPECT_DOUBLE_EQ(d[0], 0.125);
    EXPECT_DOUBLE_EQ(d[1], 0.25);
    EXPECT_DOUBLE_EQ(d[2], 0.5);
    // A colour name the material lacks must return the fallback unchanged, here with a null factor
    // name as well.
    const FbxDouble3 none =
        fbx_format_writers::factored_color(*m, "NoSuchColor", nullptr, FbxDouble3(0.8, 0.8, 0.8));
    EXPECT_DOUBLE_EQ(none[0], 0.8);
}

} // namespace
