// Inconsistent files load as consistent scenes, each repair with a warning, or fail with a
// reason; hand-written ASCII files show each fault.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "fbxsdk.h"
#include "temp_path.h"

namespace {

// A quad and a triangle over four control points, one UV set by polygon vertex, a node with
// a child, a skin with one cluster. `{MESH}`, `{OBJECTS}` and `{CONNECTIONS}` take extras.
const char* fixture = R"(; FBX 7.3.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7300
}
Objects:  {
	Geometry: 10, "Geometry::quad", "Mesh" {
		Vertices: *12 { a: 0,0,0, 1,0,0, 1,1,0, 0,1,0 }
		PolygonVertexIndex: *7 { a: {PVI} }
		LayerElementUV: 0 {
			Version: 101
			Name: "map1"
			MappingInformationType: "ByPolygonVertex"
			ReferenceInformationType: "{UVREF}"
			{UV}
		}
		LayerElementMaterial: 0 {
			MappingInformationType: "ByPolygon"
			ReferenceInformationType: "IndexToDirect"
			Materials: *2 { a: 0,1 }
		}
	}
	Model: 20, "Model::parent", "Mesh" {
	}
	Model: 21, "Model::child", "Null" {
	}
	Deformer: 30, "Deformer::skin", "Skin" {
	}
	{OBJECTS}
	Deformer: 31, "SubDeformer::cluster", "Cluster" {
		Indexes: *3 { a: {CLUSTER} }
		Weights: *3 { a: 0.5,0.25,1 }
	}
}
Connections:  {
	C: "OO",10,20
	C: "OO",20,0
	C: "OO",21,20
	C: "OO",30,10
	C: "OO",31,30
	C: "OO",21,31
	{CONNECTIONS}
}
)";

struct fixture_values {
    std::string pvi = "0,1,2,-4, 0,2,-4";
    std::string uv_reference = "IndexToDirect";
    std::string uv = "UV: *8 { a: 0,0, 1,0, 1,1, 0,1 }\n\t\t\tUVIndex: *7 { a: 0,1,2,3, 0,2,3 }";
    std::string cluster = "0,1,3";
    std::string objects;
    std::string connections;
};

std::string replace(std::string text, const std::string& key, const std::string& by) {
    size_t at = text.find(key);
    if (at != std::string::npos) text.replace(at, key.size(), by);
    return text;
}

class bad_input_test : public ::testing::Test {
  protected:
    void SetUp() override { manager = FbxManager::Create(); }
    void TearDown() override {
        manager->Destroy();
        std::remove(path.c_str());
    }

    // Loads the fixture; the status keeps the warnings.
    FbxScene* load(const fixture_values& v) {
        std::string text = replace(fixture, "{PVI}", v.pvi);
        text = replace(text, "{UVREF}", v.uv_reference);
        text = replace(text, "{UV}", v.uv);
        text = replace(text, "{CLUSTER}", v.cluster);
        text = replace(text, "{CONNECTIONS}", v.connections);
        text = replace(text, "{OBJECTS}", v.objects);
        path = temp_path(".fbx");
        std::ofstream(path) << text;
        FbxScene* scene = FbxScene::Create(manager, "My Scene");
        FbxImporter* importer = FbxImporter::Create(manager, "");
        bool ok = importer->Initialize(path.c_str(), -1) && importer->Import(scene);
        status = importer->GetStatus();
        importer->Destroy();
        return ok ? scene : nullptr;
    }

    FbxMesh* mesh_of(FbxScene* scene) { return scene->GetSrcObject<FbxMesh>(0); }

    bool warned(const char* words) const {
        for (const std::string& w : status.GetWarnings())
            if (w.find(words) != std::string::npos) return true;
        return false;
    }

    FbxManager* manager = nullptr;
    FbxStatus status;
    std::string path;
};

TEST_F(bad_input_test, ConsistentFixtureLoadsWithoutWarnings) {
    FbxScene* scene = load({});
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    EXPECT_TRUE(status.GetWarnings().empty());
    FbxMesh* mesh = mesh_of(scene);
    EXPECT_EQ(mesh->GetPolygonCount(), 2);
    EXPECT_EQ(mesh->GetPolygonSize(0), 4);
    EXPECT_EQ(mesh->GetPolygonVertex(1, 2), 3);
    EXPECT_EQ(mesh->GetElementUVCount(), 1);
    FbxNode* parent = scene->GetRootNode()->GetChild(0);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetNodeAttribute(), mesh);
    EXPECT_STREQ(parent->GetChild(0)->GetName(), "child");
    FbxSkin* skin = static_cast<FbxSkin*>(mesh->GetDeformer(0, FbxDeformer::eSkin));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetCluster(0)->GetLink(), parent->GetChild(0));
    EXPECT_EQ(skin->GetCluster(0)->GetControlPointIndicesCount(), 3);
}

// A polygon naming control point 7 of 4 goes, and with it its corners' UV indices and its
// material index.
TEST_F(bad_input_test, PolygonPastControlPointsIsDropped) {
    fixture_values v;
    v.pvi = "0,1,2,-4, 0,7,-4";
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    FbxMesh* mesh = mesh_of(scene);
    EXPECT_EQ(mesh->GetPolygonCount(), 1);
    EXPECT_EQ(mesh->GetPolygonVertexCount(), 4);
    ASSERT_EQ(mesh->GetElementUVCount(), 1);
    EXPECT_EQ(mesh->GetElementUV(0)->GetIndexArray().GetCount(), 4);
    EXPECT_EQ(mesh->GetElementMaterial(0)->GetIndexArray().GetCount(), 1);
    EXPECT_TRUE(warned("dropped 1 polygon"));
}

// Each of these UV elements would let a reader run past an array; it is left out.
TEST_F(bad_input_test, UnusableUvElementIsLeftOut) {
    struct {
        const char* what;
        const char* reference;
        const char* uv;
        const char* warning;
    } cases[] = {
        {"index array too short", "IndexToDirect",
         "UV: *8 { a: 0,0, 1,0, 1,1, 0,1 }\nUVIndex: *3 { a: 0,1,2 }", "index array shorter"},
        {"index past the direct array", "IndexToDirect",
         "UV: *4 { a: 0,0, 1,0 }\nUVIndex: *7 { a: 0,1,2,3, 0,2,3 }", "index past its direct array"},
        {"no direct array", "IndexToDirect", "UVIndex: *7 { a: 0,1,2,3, 0,2,3 }", "no direct array"},
        {"direct array too short", "Direct", "UV: *8 { a: 0,0, 1,0, 1,1, 0,1 }", "direct array shorter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixture_values v;
        v.uv_reference = c.reference;
        v.uv = c.uv;
        FbxScene* scene = load(v);
        ASSERT_NE(scene, nullptr) << status.GetErrorString();
        EXPECT_EQ(mesh_of(scene)->GetElementUVCount(), 0);
        EXPECT_TRUE(warned(c.warning));
        scene->Destroy(true);
    }
}

TEST_F(bad_input_test, ConnectionToMissingObjectIsIgnored) {
    fixture_values v;
    v.connections = "C: \"OO\",99,20\n\tC: \"OP\",21,98, \"DiffuseColor\"";
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    EXPECT_EQ(scene->GetRootNode()->GetChild(0)->GetSrcObjectCount(), 2); // the mesh and the child
    EXPECT_TRUE(warned("2 connection(s) to objects that do not exist"));
}

// A node under its own child, and two nodes under each other: the loops are cut and every
// node is reachable from the root.
TEST_F(bad_input_test, CycleInNodeTreeIsBroken) {
    fixture_values v;
    v.objects = "Model: 22, \"Model::a\", \"Null\" {\n}\nModel: 23, \"Model::b\", \"Null\" {\n}";
    v.connections = "C: \"OO\",20,21\nC: \"OO\",22,23\nC: \"OO\",23,22";
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    EXPECT_TRUE(warned("second parent"));
    EXPECT_TRUE(warned("own ancestor"));
    EXPECT_EQ(scene->GetRootNode()->GetChildCount(true), 4);
    for (int i = 0; i < scene->GetNodeCount(); ++i) {
        FbxNode* n = scene->GetNode(i);
        int depth = 0;
        while (n && depth < 10)
            n = n->GetParent(), ++depth;
        EXPECT_LT(depth, 10);
    }
}

// A chain of 5000 nodes, and a ring of 3000: the ring is cut, the chain folded so that no
// walk over the tree goes deeper than the limit.
TEST_F(bad_input_test, DeepAndLongCyclicTreesAreBounded) {
    fixture_values v;
    std::string objects, connections;
    for (int i = 0; i < 8000; ++i) {
        objects +=
            "Model: " + std::to_string(1000 + i) + ", \"Model::n" + std::to_string(i) + "\", \"Null\" {\n}\n";
        int parent = i == 0 ? 0 : i == 5000 ? 1000 + 7999 : 1000 + i - 1;
        connections += "C: \"OO\"," + std::to_string(1000 + i) + "," + std::to_string(parent) + "\n";
    }
    v.objects = objects;
    v.connections = connections;
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    EXPECT_TRUE(warned("own ancestor"));
    EXPECT_TRUE(warned("deeper than"));
    // Depths from the root down, level by level.
    int deepest = 0;
    std::vector<std::pair<FbxNode*, int>> level{{scene->GetRootNode(), 0}};
    for (size_t i = 0; i < level.size(); ++i) {
        deepest = std::max(deepest, level[i].second);
        for (int c = 0; c < level[i].first->GetChildCount(); ++c)
            level.push_back({level[i].first->GetChild(c), level[i].second + 1});
    }
    EXPECT_LE(deepest, 4096);
    EXPECT_EQ(scene->GetRootNode()->GetChildCount(true), 8002);
}

TEST_F(bad_input_test, ClusterInfluenceOnMissingControlPointIsDropped) {
    fixture_values v;
    v.cluster = "0,9,3";
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    FbxCluster* cluster = scene->GetSrcObject<FbxCluster>(0);
    ASSERT_EQ(cluster->GetControlPointIndicesCount(), 2);
    EXPECT_EQ(cluster->GetControlPointIndices()[1], 3);
    EXPECT_DOUBLE_EQ(cluster->GetControlPointWeights()[1], 1.0);
    EXPECT_TRUE(warned("dropped 1 influence"));
}

// A skin and a blend shape shared by the quad and a triangle of three control points: the
// influence on control point 3 goes, the target (sized for the quad) leaves the triangle's
// channel, and the channel gets a full weight for its target.
TEST_F(bad_input_test, SharedDeformersFitEveryMesh) {
    fixture_values v;
    v.objects = R"(Geometry: 11, "Geometry::tri", "Mesh" {
		Vertices: *9 { a: 0,0,0, 1,0,0, 0,1,0 }
		PolygonVertexIndex: *3 { a: 0,1,-3 }
	}
	Deformer: 32, "Deformer::blend", "BlendShape" {
	}
	Deformer: 33, "SubDeformer::lift", "BlendShapeChannel" {
		FullWeights: *0 { a: }
	}
	Geometry: 34, "Geometry::lift", "Shape" {
		Indexes: *1 { a: 3 }
		Vertices: *3 { a: 0,0,1 }
	}
	Model: 22, "Model::other", "Mesh" {
	})";
    v.connections = R"(C: "OO",11,22
	C: "OO",22,0
	C: "OO",30,11
	C: "OO",34,33
	C: "OO",33,32
	C: "OO",32,10
	C: "OO",32,11)";
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    FbxCluster* cluster = scene->GetSrcObject<FbxCluster>(0);
    EXPECT_EQ(cluster->GetControlPointIndicesCount(), 2);
    FbxBlendShapeChannel* channel = scene->GetSrcObject<FbxBlendShapeChannel>(0);
    EXPECT_EQ(channel->GetTargetShapeCount(), 0);
    EXPECT_TRUE(warned("serves meshes of another size"));
    EXPECT_EQ(static_cast<int>(channel->full_weights.size()), channel->GetTargetShapeCount());
}

TEST_F(bad_input_test, DamagedFileFailsWithReason) {
    path = temp_path(".fbx");
    std::ofstream(path, std::ios::binary) << std::string("Kaydara FBX Binary  \0\x1a\0", 23) << "\xe8\x1c";
    FbxImporter* importer = FbxImporter::Create(manager, "");
    EXPECT_FALSE(importer->Initialize(path.c_str(), -1));
    EXPECT_TRUE(importer->GetStatus().Error());
    EXPECT_NE(std::string(importer->GetStatus().GetErrorString()).find(path), std::string::npos);
    EXPECT_FALSE(importer->Import(FbxScene::Create(manager, "")));
    importer->Destroy();
}

TEST_F(bad_input_test, MissingFileFailsWithReason) {
    FbxImporter* importer = FbxImporter::Create(manager, "");
    EXPECT_FALSE(importer->Initialize("/nonexistent/scene.fbx", -1));
    EXPECT_TRUE(importer->GetStatus().Error());
    importer->Destroy();
}

} // namespace
