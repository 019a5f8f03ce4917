// Per-control-point data beside the skin, saved with a reduced mesh: a dual-quaternion skin's
// blend weights follow the new control points, and a vertex cache, which cannot, is taken off
// with a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "engine.h"
#include "save_fixture.h"

namespace {

// A quad of two triangles with a material each, over five control points of which the last
// is used by no triangle; a dual-quaternion skin with a blend weight per control point and
// one cluster; a vertex cache playing the five points back.
const char* fixture = R"(; FBX 7.5.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7500
}
Objects:  {
	Geometry: 10, "Geometry::quad", "Mesh" {
		Vertices: *15 {
			a: 0,0,0,1,0,0,1,1,0,0,1,0,5,5,5
		}
		PolygonVertexIndex: *6 {
			a: 0,1,-3,0,2,-4
		}
		GeometryVersion: 124
		LayerElementMaterial: 0 {
			Version: 101
			Name: ""
			MappingInformationType: "ByPolygon"
			ReferenceInformationType: "IndexToDirect"
			Materials: *2 {
				a: 0,1
			}
		}
		Layer: 0 {
			Version: 100
			LayerElement:  {
				Type: "LayerElementMaterial"
				TypedIndex: 0
			}
		}
	}
	Model: 20, "Model::quad", "Mesh" {
		Version: 232
	}
	Model: 21, "Model::bone", "Null" {
		Version: 232
	}
	Material: 30, "Material::a", "" {
		Version: 102
	}
	Material: 31, "Material::b", "" {
		Version: 102
	}
	Deformer: 40, "Deformer::skin", "Skin" {
		Version: 101
		Link_DeformAcuracy: 50
		SkinningType: "DualQuaternion"
		Indexes: *5 {
			a: 0,1,2,3,4
		}
		BlendWeights: *5 {
			a: 0.1,0.2,0.3,0.4,0.5
		}
	}
	Deformer: 41, "SubDeformer::bone", "Cluster" {
		Version: 100
		Indexes: *4 {
			a: 0,1,2,3
		}
		Weights: *4 {
			a: 1,1,1,1
		}
		Transform: *16 {
			a: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1
		}
		TransformLink: *16 {
			a: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1
		}
	}
	Deformer: 50, "Deformer::cache", "VertexCacheDeformer" {
		Version: 100
		Properties70:  {
			P: "ChannelName", "KString", "", "", "quad"
			P: "Active", "bool", "", "",1
		}
	}
	Cache: 60, "Cache::quadCache", "" {
		Version: 100
		Properties70:  {
			P: "CacheFileName", "KString", "XRefUrl", "", "quad.xml"
		}
	}
}
Connections:  {
	C: "OO",20,0
	C: "OO",21,0
	C: "OO",10,20
	C: "OO",30,20
	C: "OO",31,20
	C: "OO",40,10
	C: "OO",41,40
	C: "OO",21,41
	C: "OO",50,10
	C: "OO",60,50
}
)";

class SaveDeformerDataTest : public ::testing::Test {
  protected:
    void TearDown() override { scene_test::close_engine_scene(); }
};

int vertex_caches(const FbxScene* scene) {
    int caches = 0;
    for (int i = 0; i < scene->GetSrcObjectCount<FbxDeformer>(); ++i)
        caches += scene->GetSrcObject<FbxDeformer>(i)->GetDeformerType() == FbxDeformer::eVertexCache;
    return caches;
}

TEST_F(SaveDeformerDataTest, BlendWeightsFollowTheControlPointsAndVertexCachesAreDetached) {
    const std::string folder = scene_test::test_folder();
    std::ofstream(folder + "/quad.fbx") << fixture;
    quorin::engine* e = quorin::engine::instance();
    ASSERT_TRUE(e->load_scene(folder + "/quad.fbx"));
    quorin::scene& s = *e->m_scene;
    ASSERT_EQ(s.bodies.size(), 1u);
    ASSERT_EQ(s.bodies[0]->meshes.size(), 2u); // split per material
    ASSERT_TRUE(s.save_to_file((folder + "/out.fbx").c_str(), "FBX binary (*.fbx)"))
        << s.save_status.GetErrorString();
    ASSERT_EQ(s.save_status.GetWarnings().size(), 1u);
    const std::string warning = s.save_status.GetWarnings()[0];
    EXPECT_NE(warning.find("vertex cache \"cache\""), std::string::npos) << warning;
    EXPECT_EQ(vertex_caches(s.fbx_scene), 1) << warning; // the loaded scene keeps it

    scene_test::Read_Back back(folder + "/out.fbx");
    ASSERT_NE(back.scene, nullptr);
    EXPECT_EQ(vertex_caches(back.scene), 0);
    for (int i = 0; i < back.scene->GetSrcObjectCount(); ++i)
        EXPECT_NE(back.scene->GetSrcObject(i)->record_name, "Cache");
    const FbxMesh* mesh = FbxCast<FbxMesh>(back.node("quad")->GetNodeAttribute());
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetDeformerCount(FbxDeformer::eSkin), 1);
    const auto* skin = static_cast<const FbxSkin*>(mesh->GetDeformer(0, FbxDeformer::eSkin));
    // One blend weight per control point of the merged mesh, the one of its loaded point.
    const std::map<std::tuple<double, double, double>, double> by_position = {
        {{0, 0, 0}, 0.1}, {{1, 0, 0}, 0.2}, {{1, 1, 0}, 0.3}, {{0, 1, 0}, 0.4}};
    ASSERT_EQ(skin->GetControlPointIndicesCount(), mesh->GetControlPointsCount());
    for (int k = 0; k < skin->GetControlPointIndicesCount(); ++k) {
        const FbxVector4 p = mesh->GetControlPointAt(skin->GetControlPointIndices()[k]);
        EXPECT_DOUBLE_EQ(skin->GetControlPointBlendWeights()[k], by_position.at({p[0], p[1], p[2]}))
            << "entry " << k;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
