// FBX 6.1 in a hand-written file: a mesh inside its model, connections by name (the skin on
// the model reaches its mesh, the texture on the model its material), a take as a stack.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "fbxsdk.h"
#include "temp_path.h"

namespace {

// Objects here carry no numeric ids, so the class-prefixed names are the keys that the Connections
// records refer to. Two entries are deliberately wrong: the second polygon, 0,9,-3, names control
// point 9 of a mesh with three points, and "Model::ghost" is connected but has no object record. A
// negative index closes a polygon and stores the bitwise complement, so -3 means point 2. Key
// holds time, value and interpolation for each key in turn.
const char* fixture = R"(; FBX 6.1.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 6100
}
Objects:  {
	Model: "Model::tri", "Mesh" {
		Version: 232
		Properties60:  {
			Property: "Lcl Translation", "Lcl Translation", "A+",1,2,3
		}
		Vertices: 0,0,0,1,0,0,0,1,0
		PolygonVertexIndex: 0,1,-3,0,9,-3
		LayerElementMaterial: 0 {
			MappingInformationType: "AllSame"
			ReferenceInformationType: "IndexToDirect"
			Materials: 0
		}
	}
	Model: "Model::bone", "Limb" {
		Version: 232
	}
	Material: "Material::paint", "" {
		ShadingModel: "phong"
		Properties60:  {
			Property: "DiffuseColor", "ColorRGB", "A",0.5,0.5,0.5
		}
	}
	Texture: "Texture::wood", "TextureVideoClip" {
		FileName: "/textures/wood.png"
		RelativeFilename: "wood.png"
	}
	Deformer: "Deformer::Skin tri", "Skin" {
	}
	Deformer: "SubDeformer::Cluster tri bone", "Cluster" {
		Indexes: 0,2
		Weights: 1,0.5
		Transform: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1
		TransformLink: 1,0,0,0,0,1,0,0,0,0,1,0,5,0,0,1
	}
	Pose: "Pose::BIND_POSES", "BindPose" {
		Type: "BindPose"
		NbPoseNodes: 1
		PoseNode:  {
			Node: "Model::bone"
			Matrix: 1,0,0,0,0,1,0,0,0,0,1,0,5,0,0,1
		}
	}
}
Connections:  {
	Connect: "OO", "Model::tri", "Model::Scene"
	Connect: "OO", "Model::bone", "Model::tri"
	Connect: "OO", "Material::paint", "Model::tri"
	Connect: "OO", "Texture::wood", "Model::tri"
	Connect: "OO", "Deformer::Skin tri", "Model::tri"
	Connect: "OO", "SubDeformer::Cluster tri bone", "Deformer::Skin tri"
	Connect: "OO", "Model::bone", "SubDeformer::Cluster tri bone"
	Connect: "OO", "Model::ghost", "Model::tri"
}
Takes:  {
	Current: "walk"
	Take: "walk" {
		FileName: "walk.tak"
		LocalTime: 0,46186158000
		ReferenceTime: 0,46186158000
		Model: "Model::tri" {
			Channel: "Transform" {
				Channel: "T" {
					Channel: "X" {
						Default: 1
						KeyVer: 4005
						KeyCount: 2
						Key: 0,1,L,46186158000,4,L
					}
				}
			}
		}
	}
}
)";

TEST(fbx_v6_test, ModelsMeshesAndConnectionsByName) {
    std::string path = temp_path(".fbx");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the importer opens it.
    std::ofstream(path) << fixture;
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "s");
    FbxImporter* importer = FbxImporter::Create(manager, "");
    // -1 leaves the file format to detection, and Import runs only if Initialize succeeded.
    ASSERT_TRUE(importer->Initialize(path.c_str(), -1) && importer->Import(scene))
        << importer->GetStatus().GetErrorString();
    // Copied out now because the status belongs to the importer, which is destroyed on the next
    // line.
    std::vector<std::string> warnings = importer->GetStatus().GetWarnings();
    importer->Destroy();

    // "Model::Scene" has no object record and stands for the scene's root. The bone hangs under
    // tri, and the ghost must not appear as a child.
    ASSERT_EQ(scene->GetRootNode()->GetChildCount(), 1);
    FbxNode* tri = scene->GetRootNode()->GetChild(0);
    EXPECT_EQ(tri->LclTranslation.Get(), FbxDouble3(1, 2, 3));
    FbxMesh* mesh = tri->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetControlPointsCount(), 3);
    EXPECT_EQ(mesh->GetPolygonCount(), 1); // the polygon naming control point 9 is dropped
    FbxNode* bone = tri->GetChild(0);
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->GetNodeAttribute()->GetAttributeType(), FbxNodeAttribute::eSkeleton);
    // Filtering by eSkin is what makes the cast valid.
    FbxSkin* skin = static_cast<FbxSkin*>(mesh->GetDeformer(0, FbxDeformer::eSkin));
    ASSERT_NE(skin, nullptr);
    FbxCluster* cluster = skin->GetCluster(0);
    EXPECT_EQ(cluster->GetLink(), bone);
    FbxAMatrix link;
    // Row 3 holds the translation, so the 5 that is thirteenth in TransformLink lands at (3, 0).
    EXPECT_EQ(cluster->GetTransformLinkMatrix(link).Get(3, 0), 5.0);
    FbxSurfaceMaterial* paint = tri->GetMaterial(0);
    ASSERT_NE(paint, nullptr);
    EXPECT_TRUE(paint->Is<FbxSurfacePhong>());
    FbxProperty diffuse = paint->FindProperty(FbxSurfaceMaterial::sDiffuse);
    // The file links the texture to the model with a plain "OO", yet it must end up on the
    // material's diffuse property.
    ASSERT_EQ(diffuse.GetSrcObjectCount(FbxCriteria::ObjectType(FbxFileTexture::ClassId)), 1);
    EXPECT_STREQ(diffuse.GetSrcObject<FbxFileTexture>(0)->GetRelativeFileName(), "wood.png");
    ASSERT_EQ(scene->GetPoseCount(), 1);
    EXPECT_EQ(scene->GetPose(0)->GetNode(0), bone);
    FbxAnimStack* walk = scene->GetSrcObject<FbxAnimStack>(0);
    ASSERT_NE(walk, nullptr);
    EXPECT_STREQ(walk->GetName(), "walk");
    // The stop is the second number of LocalTime, which is also the time of the last key.
    EXPECT_EQ(walk->GetLocalTimeSpan().GetStop(), FbxTime(46186158000));
    FbxAnimCurveNode* t = tri->LclTranslation.property().GetSrcObject<FbxAnimCurveNode>(0);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetCurve(0), nullptr);
    EXPECT_EQ(t->GetCurve(0)->KeyGetCount(), 2);
    EXPECT_FLOAT_EQ(t->GetCurve(0)->KeyGetValue(1), 4.0f);
    EXPECT_EQ(t->GetCurve(1), nullptr); // Y and Z are not animated
    // With no Y curve the channel keeps the static value, the 2 of Lcl Translation 1,2,3.
    EXPECT_DOUBLE_EQ(t->GetChannelValue(1, -1), 2.0);
    bool ghost_warned = false;
    // The whole list is searched, so other warnings and their order do not matter.
    for (const std::string& w : warnings)
        ghost_warned = ghost_warned || w.find("do not exist") != std::string::npos;
    EXPECT_TRUE(ghost_warned);
    // Destroying the manager destroys the scene and its objects too, so none of the pointers above
    // may be used after this.
    manager->Destroy();
    std::remove(path.c_str());
}

} // namespace
