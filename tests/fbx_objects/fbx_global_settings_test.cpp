// Global settings: the axes, unit, time mode and timeline span a file stores, as the SDK's
// value types, and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "fbxsdk.h"
#include "temp_path.h"

namespace {

// Checks that axes, unit, time mode and timeline span keep their meaning between the numbers of a
// file and the SDK's value types. The axis tests work in memory, setting raw axis numbers and
// reading an axis system, or going through one and back to the numbers. The last test imports a
// small ASCII file, exports the scene and imports the result into a second scene, with one set of
// checks for both. The scenes belong to the manager, which is made anew for each test.
class settings_test : public ::testing::Test {
  protected:
    void SetUp() override { manager = FbxManager::Create(); }
    void TearDown() override { manager->Destroy(); }
    FbxManager* manager = nullptr;
};

TEST_F(settings_test, NewSceneIsYUpRightHandedCentimetres) {
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxGlobalSettings& gs = scene->GetGlobalSettings();
    EXPECT_EQ(gs.GetAxisSystem(), FbxAxisSystem(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded));
    EXPECT_EQ(gs.GetSystemUnit().GetScaleFactor(), 1.0);
}

// The file's axis numbers and signs as the SDK's axis systems.
TEST_F(settings_test, FileAxesReadAsAxisSystems) {
    // The six numbers are up, front and coord, each axis followed by its sign, with 0, 1, 2 for X,
    // Y, Z. Parity tells which of the two axes left beside up is the front: with Y up, X and Z are
    // left, and front 2 is the second, so odd; with Z up, front 0 is the first, so even. The third
    // case differs from the first only in the sign of coord, which turns the system left-handed.
    struct {
        FbxGlobalSettings::axes file;
        FbxAxisSystem expected;
    } cases[] = {
        {{1, 1, 2, 1, 0, 1}, FbxAxisSystem::MayaYUp},
        {{2, 1, 1, -1, 0, 1}, FbxAxisSystem::MayaZUp},
        {{1, 1, 2, 1, 0, -1}, FbxAxisSystem(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eLeftHanded)},
        {{2, -1, 0, 1, 1, 1},
         FbxAxisSystem(static_cast<FbxAxisSystem::EUpVector>(-FbxAxisSystem::eZAxis), FbxAxisSystem::eParityEven,
                       FbxAxisSystem::eLeftHanded)},
    };
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxGlobalSettings& gs = scene->GetGlobalSettings();
    for (const auto& c : cases) {
        gs.set_axes(c.file);
        EXPECT_EQ(gs.GetAxisSystem(), c.expected) << c.file.up << c.file.front << c.file.coord;
    }
}

// Every consistent choice of axes and signs survives the way through an axis system.
TEST_F(settings_test, EveryAxisChoiceRoundTrips) {
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxGlobalSettings& gs = scene->GetGlobalSettings();
    int tried = 0;
    for (int up = 0; up < 3; ++up)
        for (int front = 0; front < 3; ++front)
            for (int s = 0; s < 8; ++s) {
                if (front == up) continue;
                // Bits 0, 1 and 2 of `s` make up, front and coord negative: s = 5 flips up and
                // coord. As the axis numbers add up to 3, the remaining axis is 3 - up - front: up
                // 2 and front 0 leave 1.
                FbxGlobalSettings::axes a{up, s & 1 ? -1 : 1, front, s & 2 ? -1 : 1, 3 - up - front, s & 4 ? -1 : 1};
                gs.set_axes(a);
                FbxAxisSystem system = gs.GetAxisSystem();
                // Clears the numbers set above, so that what is read back can only come from the
                // axis system.
                gs.set_defaults();
                gs.SetAxisSystem(system);
                FbxGlobalSettings::axes b = gs.get_axes();
                EXPECT_TRUE(a.up == b.up && a.up_sign == b.up_sign && a.front == b.front &&
                            a.front_sign == b.front_sign && a.coord == b.coord && a.coord_sign == b.coord_sign)
                    << up << front << s;
                ++tried;
            }
    // Three up axes, two fronts for each and eight sign choices: 3 * 2 * 8. The count shows that
    // the loop skipped nothing but front == up.
    EXPECT_EQ(tried, 48);
}

TEST_F(settings_test, ReadFromFileAndWrittenBack) {
    std::string path = temp_path("_in.fbx");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the importer opens it.
    std::ofstream(path) << R"(; FBX 7.3.0 project file
FBXHeaderExtension:  {
	FBXVersion: 7300
}
GlobalSettings:  {
	Version: 1000
	Properties70:  {
		P: "UpAxis", "int", "Integer", "",2
		P: "UpAxisSign", "int", "Integer", "",1
		P: "FrontAxis", "int", "Integer", "",1
		P: "FrontAxisSign", "int", "Integer", "",-1
		P: "CoordAxis", "int", "Integer", "",0
		P: "CoordAxisSign", "int", "Integer", "",1
		P: "UnitScaleFactor", "double", "Number", "",100
		P: "TimeMode", "enum", "", "",11
		P: "TimeSpanStart", "KTime", "Time", "",1924423250
		P: "TimeSpanStop", "KTime", "Time", "",230930790000
		P: "SomethingElse", "KString", "", "", "kept"
	}
}
)";
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    ASSERT_TRUE(importer->Initialize(path.c_str(), -1) && importer->Import(scene)) << importer->GetStatus().GetErrorString();
    importer->Destroy();
    auto check = [](FbxScene* s) {
        FbxGlobalSettings& gs = s->GetGlobalSettings();
        EXPECT_EQ(gs.GetAxisSystem(), FbxAxisSystem::Max);
        // The file's scale factor of 100 counts centimetres, which makes the unit a metre.
        EXPECT_EQ(gs.GetSystemUnit(), FbxSystemUnit::m);
        EXPECT_EQ(gs.GetTimeMode(), FbxTime::eFrames24);
        FbxTimeSpan span;
        gs.GetTimelineDefaultTimeSpan(span);
        EXPECT_EQ(span.GetStart(), FbxTime(1924423250));
        EXPECT_EQ(span.GetStop(), FbxTime(230930790000));
        // None of the typed getters above covers this property; it has to come through import and
        // export by its name alone.
        EXPECT_STREQ(gs.FindProperty("SomethingElse").Get<FbxString>().Buffer(), "kept");
    };
    check(scene);
    std::string out = temp_path("_out.fbx");
    FbxExporter* exporter = FbxExporter::Create(manager, "");
    ASSERT_TRUE(exporter->Initialize(out.c_str(), 0, nullptr) && exporter->Export(scene));
    exporter->Destroy();
    // A fresh scene, so that no setting of the first one can satisfy the second check.
    FbxScene* back = FbxScene::Create(manager, "back");
    importer = FbxImporter::Create(manager, "");
    ASSERT_TRUE(importer->Initialize(out.c_str(), -1) && importer->Import(back));
    importer->Destroy();
    check(back);
    std::remove(path.c_str());
    std::remove(out.c_str());
}

} // namespace
