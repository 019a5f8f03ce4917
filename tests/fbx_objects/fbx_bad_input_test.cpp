// Inconsistent files load as consistent scenes, each repair with a warning, or fail with a
// reason; hand-written ASCII files show each fault.
#include <gtest/gtest.h>

#include <algorithm>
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

// Links of a node to a property of another node (a look-at target on a light) are no
// parents: the node keeps its one parent, the link stays, and the load ends without a word
// about parents. A real second parent next to such a link goes, once.
TEST_F(bad_input_test, LinkToPropertyOfNodeIsNoSecondParent) {
    struct link_case {
        const char* name;
        const char* connections;
        bool second_parent;
    };
    const link_case cases[] = {
        {"look-at of a model on a light", R"(C: "OP",21,22, "LookAtProperty")", false},
        {"look-at on the light and on its attribute",
         "C: \"OP\",21,22, \"LookAtProperty\"\n\tC: \"OP\",21,40, \"Color\"", false},
        {"look-at and a second parent", "C: \"OP\",21,22, \"LookAtProperty\"\n\tC: \"OO\",21,22", true},
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_values v;
        v.objects = "Model: 22, \"Model::lamp\", \"Light\" {\n}\n"
                    "\tNodeAttribute: 40, \"NodeAttribute::lamp\", \"Light\" {\n}";
        v.connections = std::string("C: \"OO\",22,0\n\tC: \"OO\",40,22\n\t") + c.connections;
        FbxScene* scene = load(v);
        ASSERT_NE(scene, nullptr) << status.GetErrorString();
        FbxNode* child = scene->FindSrcObject<FbxNode>("child");
        FbxNode* lamp = scene->FindSrcObject<FbxNode>("lamp");
        ASSERT_TRUE(child && lamp);
        EXPECT_STREQ(child->GetParent()->GetName(), "parent");
        EXPECT_EQ(child->parents().size(), 1u);
        EXPECT_EQ(lamp->GetChildCount(), 0);
        EXPECT_EQ(warned("second parent"), c.second_parent);
        EXPECT_TRUE(std::any_of(lamp->src_links().begin(), lamp->src_links().end(), [&](const fbx_link& l) {
            return l.other == child && l.property == "LookAtProperty";
        }));
        EXPECT_LE(status.GetWarnings().size(), 2u);
        manager->Destroy();
        manager = FbxManager::Create();
    }
}

// Audio layers and clips are kept as objects the layer does not interpret, with their links.
TEST_F(bad_input_test, AudioLayersAndClipsAreKept) {
    fixture_values v;
    v.objects = R"(AnimationStack: 60, "AnimStack::Take 001", "" {
	}
	AnimationLayer: 61, "AnimLayer::BaseLayer", "" {
	}
	AudioLayer: 62, "AudioLayer::Track", "" {
		Properties70:  {
			P: "Volume", "double", "Number", "",1
		}
	}
	Audio: 63, "Audio::Clip", "" {
		Type: "Clip"
		Version: 100
		FileName: "clip.wav"
		Properties70:  {
			P: "Path", "KString", "XRefUrl", "", "clip.wav"
		}
	})";
    v.connections = R"(C: "OO",61,60
	C: "OO",62,60
	C: "OO",63,62)";
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    FbxObject* layer = nullptr;
    FbxObject* clip = nullptr;
    for (FbxObject* o : scene->objects()) {
        if (o->record_name == "AudioLayer") layer = o;
        if (o->record_name == "Audio") clip = o;
    }
    ASSERT_TRUE(layer && clip);
    EXPECT_STREQ(layer->GetName(), "Track");
    EXPECT_TRUE(layer->IsConnectedSrcObject(clip));
    EXPECT_EQ(scene->GetSrcObjectCount<FbxAnimStack>(), 1);
}

// Repairs without end are not listed without end: past the limit, one line counts the rest.
TEST_F(bad_input_test, WarningsOfOneLoadAreBounded) {
    fixture_values v;
    std::string objects, connections;
    const int nodes = static_cast<int>(FbxStatus::max_warnings) + 500;
    for (int i = 0; i < nodes; ++i) {
        const std::string id = std::to_string(100000 + i);
        objects += "Model: " + id + ", \"Model::m" + std::to_string(i) + "\", \"Null\" {\n}\n";
        connections += "C: \"OO\"," + id + ",20\nC: \"OO\"," + id + ",21\n";
    }
    v.objects = objects;
    v.connections = connections;
    FbxScene* scene = load(v);
    ASSERT_NE(scene, nullptr) << status.GetErrorString();
    ASSERT_EQ(status.GetWarnings().size(), FbxStatus::max_warnings + 1);
    EXPECT_EQ(status.GetWarnings().back(), "500 more warning(s) not listed");
    EXPECT_EQ(scene->FindSrcObject<FbxNode>("child")->GetChildCount(), 0);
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
