// The object layer: connections, properties, destruction and the deep clone of a scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fbx_scene_fixture.h"
#include "fbxsdk.h"

namespace {

// Builds small scenes in memory and checks how the object layer answers queries, edits,
// destruction and cloning, without reading or writing a file. Tests that need a full scene call
// build_scene and work outward from the body node it returns: its parent is the group, and the
// group's first child is the bone. The other tests create just the few objects they need. Many
// expectations are positions, so they rest on the order in which build_scene adds children,
// attributes and materials; reordering its calls changes what the tests should see. preorder
// flattens a tree into names so that two trees can be compared as lists.
class object_test : public fbx_scene_fixture {
  protected:

    // A skinned, textured, two-material mesh under a group, with a bind pose and a stack.
    FbxNode* build_scene() {
        FbxNode* group = add_node(scene->GetRootNode(), "group");
        FbxNode* bone = add_node(group, "bone");
        FbxNode* body = add_node(group, "body");
        add_node(group, "tail");
        FbxMesh* mesh = FbxMesh::Create(scene, "body_mesh");
        body->SetNodeAttribute(mesh);
        // Point 0 keeps whatever InitControlPoints gives it. The tests count these points but
        // never read their positions.
        mesh->InitControlPoints(3);
        mesh->GetControlPoints()[1] = FbxVector4(1, 0, 0);
        mesh->GetControlPoints()[2] = FbxVector4(0, 1, 0);
        mesh->BeginPolygon();
        for (int i : {0, 1, 2})
            mesh->AddPolygon(i);
        mesh->EndPolygon();
        FbxSurfacePhong* red = FbxSurfacePhong::Create(scene, "red");
        red->Diffuse.Set(FbxDouble3(1, 0, 0));
        body->AddMaterial(red);
        body->AddMaterial(FbxSurfaceLambert::Create(scene, "blue"));
        FbxFileTexture* texture = FbxFileTexture::Create(scene, "skin.png");
        texture->SetFileName("/textures/skin.png");
        // The texture is connected to the material's diffuse property, not to the material itself.
        // PropertyConnectionsAreNotObjectConnections depends on that difference.
        red->FindProperty(FbxSurfaceMaterial::sDiffuse).ConnectSrcObject(texture);
        FbxSkin* skin = FbxSkin::Create(scene, "skin");
        mesh->AddDeformer(skin);
        FbxCluster* cluster = FbxCluster::Create(scene, "cluster");
        skin->AddCluster(cluster);
        // The bone is now held from two places, its parent and this cluster, and the pose below
        // adds a third. The destruction test checks that all three let go of it.
        cluster->SetLink(bone);
        // One pair only, control point 2 with weight 0.75, so the clone test can expect a count of
        // 1 in the original after the copy's cluster is emptied.
        cluster->AddControlPointIndex(2, 0.75);
        FbxPose* pose = FbxPose::Create(scene, "body");
        pose->Add(bone, FbxMatrix());
        scene->AddPose(pose);
        FbxAnimStack::Create(scene, "walk");
        return body;
    }

    static std::vector<std::string> preorder(FbxNode* node) {
        // The node's own name comes first, then each child's whole subtree in child order. For
        // build_scene, starting at the root, that gives RootNode, group, bone, body, tail.
        std::vector<std::string> names{node->GetName()};
        for (int i = 0; i < node->GetChildCount(); ++i)
            for (const std::string& n : preorder(node->GetChild(i)))
                names.push_back(n);
        return names;
    }
};

TEST_F(object_test, ChildrenAttributesAndMaterialsComeInConnectionOrder) {
    FbxNode* body = build_scene();
    FbxNode* group = body->GetParent();
    ASSERT_EQ(group->GetChildCount(), 3);
    EXPECT_STREQ(group->GetChild(0)->GetName(), "bone");
    EXPECT_STREQ(group->GetChild(2)->GetName(), "tail");
    EXPECT_EQ(group->GetChild(3), nullptr);
    // With true the count covers all descendants but not the node itself: group, bone, body and
    // tail make 4, while the root has a single direct child.
    EXPECT_EQ(scene->GetRootNode()->GetChildCount(true), 4);
    EXPECT_EQ(body->GetNodeAttributeCount(), 1);
    EXPECT_EQ(body->GetNodeAttribute()->GetAttributeType(), FbxNodeAttribute::eMesh);
    EXPECT_EQ(body->GetMesh()->GetNode(0), body);
    EXPECT_EQ(body->GetMaterialCount(), 2);
    EXPECT_STREQ(body->GetMaterial(1)->GetName(), "blue");
    // An index past the end or below zero gives null, so callers can probe without checking the
    // count first.
    EXPECT_EQ(body->GetMaterial(2), nullptr);
    EXPECT_EQ(body->GetMaterial(-1), nullptr);
    // Moving a child takes it from its old parent.
    FbxNode* tail = group->GetChild(2);
    body->AddChild(tail);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_EQ(tail->GetParent(), body);
    // A node cannot go under its own descendant.
    EXPECT_FALSE(tail->AddChild(group));
}

TEST_F(object_test, DefaultAttributeIsTheOneSetLast) {
    FbxNode* node = add_node(scene->GetRootNode(), "node");
    FbxMesh* a = FbxMesh::Create(scene, "a");
    FbxMesh* b = FbxMesh::Create(scene, "b");
    node->AddNodeAttribute(a);
    node->AddNodeAttribute(b);
    // Adding a second attribute does not change the default, which is still the first one added.
    EXPECT_EQ(node->GetNodeAttribute(), a);
    node->SetNodeAttribute(b);
    EXPECT_EQ(node->GetNodeAttribute(), b);
    // Making b the default does not connect it a second time, so the count stays at 2.
    EXPECT_EQ(node->GetNodeAttributeCount(), 2);
    EXPECT_EQ(node->RemoveNodeAttribute(b), b);
    // When the default attribute is removed, the one that remains takes its place. Removing b
    // again returns null because it is no longer connected.
    EXPECT_EQ(node->GetNodeAttribute(), a);
    EXPECT_EQ(node->RemoveNodeAttribute(b), nullptr);
}

TEST_F(object_test, PropertyConnectionsAreNotObjectConnections) {
    FbxNode* body = build_scene();
    FbxSurfaceMaterial* red = body->GetMaterial(0);
    FbxProperty diffuse = red->FindProperty("DiffuseColor");
    ASSERT_TRUE(diffuse.IsValid());
    EXPECT_FALSE(red->FindProperty("diffusecolor").IsValid());
    // Lookup is case-sensitive unless the second argument is false.
    EXPECT_TRUE(red->FindProperty("diffusecolor", false).IsValid());
    EXPECT_TRUE(red->RootProperty.Find("DiffuseColor").IsValid());
    EXPECT_EQ(diffuse.GetSrcObjectCount(FbxCriteria::ObjectType(FbxFileTexture::ClassId)), 1);
    EXPECT_EQ(diffuse.GetSrcObjectCount(FbxCriteria::ObjectType(FbxAnimCurve::ClassId)), 0);
    EXPECT_STREQ(diffuse.GetSrcObject<FbxFileTexture>(0)->GetFileName(), "/textures/skin.png");
    // The texture counts as a source of the property (1 above) but not of the material that owns
    // the property (0 here). Code that looks for textures has to ask the property.
    EXPECT_EQ(red->GetSrcObjectCount(), 0);
    FbxDouble3 c = diffuse.Get<FbxDouble3>();
    EXPECT_EQ(c, FbxDouble3(1, 0, 0));
}

// A property that only the file's class defaults hold is read from them; writing it gives
// the object its own copy and leaves the defaults alone.
TEST_F(object_test, DefaultsAreCopiedOnWrite) {
    auto defaults = std::make_shared<fbx_property_template>();
    defaults->push_back({"DiffuseFactor", "Number", "", "A", {fbx_values::of_double(0.5)}});
    FbxSurfaceLambert* a = FbxSurfaceLambert::Create(scene, "a");
    FbxSurfaceLambert* b = FbxSurfaceLambert::Create(scene, "b");
    // Both materials share one set of defaults, so a write that reached it through a would show up
    // in b as well. The checks below follow 0.5 in both, then 0.25 in a alone, with b and the
    // shared row still at 0.5.
    a->property_template = b->property_template = defaults;
    EXPECT_DOUBLE_EQ(a->DiffuseFactor.Get(), 0.5);
    EXPECT_TRUE(a->DiffuseFactor.Set(0.25));
    EXPECT_DOUBLE_EQ(a->DiffuseFactor.Get(), 0.25);
    EXPECT_DOUBLE_EQ(b->DiffuseFactor.Get(), 0.5);
    // Reads the shared row directly rather than through a material, which separates an untouched
    // default from a value that b might hold itself.
    EXPECT_DOUBLE_EQ(fbx_values::to_double((*defaults)[0].values[0]), 0.5);
    // Without any such property the fixed-name property reads as its fallback.
    EXPECT_DOUBLE_EQ(FbxSurfaceLambert::Create(scene, "c")->DiffuseFactor.Get(), 1.0);
}

TEST_F(object_test, DestroyDisconnectsAndPosesForgetTheNode) {
    FbxNode* body = build_scene();
    FbxNode* group = body->GetParent();
    FbxNode* bone = group->GetChild(0);
    // These pointers are taken before the bone goes, since afterwards there is no path from the
    // bone to the objects that referred to it.
    FbxCluster* cluster = scene->GetSrcObject<FbxCluster>(0);
    FbxPose* pose = scene->GetPose(0);
    ASSERT_EQ(pose->GetCount(), 1);
    bone->Destroy();
    EXPECT_EQ(group->GetChildCount(), 2);
    // A link that still pointed at the destroyed node would dangle, so the cluster has to report
    // null, and the pose has to drop its entry rather than keep one without a node.
    EXPECT_EQ(cluster->GetLink(), nullptr);
    EXPECT_EQ(pose->GetCount(), 0);
    EXPECT_EQ(scene->GetSrcObjectCount<FbxNode>(), 4); // root, group, body, tail
}

// Recursive destruction takes what only the object uses, not what others share.
TEST_F(object_test, RecursiveDestroyKeepsSharedSources) {
    FbxNode* body = build_scene();
    FbxNode* other = add_node(scene->GetRootNode(), "other");
    FbxSurfaceMaterial* blue = body->GetMaterial(1);
    // The blue material now has two users, body and other, while the mesh is still used by body
    // alone. This is what makes one survive and the other go.
    other->AddMaterial(blue);
    FbxMesh* mesh = body->GetMesh();
    size_t before = manager->object_count();
    body->Destroy(true);
    EXPECT_EQ(other->GetMaterial(0), blue);
    EXPECT_EQ(scene->GetSrcObjectCount<FbxMesh>(), 0);
    // Only a drop is required, not an exact number, so the test does not depend on how many helper
    // objects the scene holds.
    EXPECT_LT(manager->object_count(), before);
    (void)mesh;
}

TEST_F(object_test, AnimStackNamesAndTakes) {
    FbxAnimStack::Create(scene, "run");
    FbxAnimStack::Create(scene, "jump");
    FbxTakeInfo take;
    take.mName = "jump";
    take.mLocalTimeSpan.Set(FbxTime(10), FbxTime(20));
    // Take info is matched to a stack by name. Only "jump" gets one, so asking for "run" below
    // gives null.
    scene->SetTakeInfo(take);
    FbxArray<FbxString*> names;
    scene->FillAnimStackNameArray(names);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_STREQ(names[0]->Buffer(), "run");
    EXPECT_EQ(scene->GetTakeInfo(*names[1])->mLocalTimeSpan.GetStop(), FbxTime(20));
    EXPECT_EQ(scene->GetTakeInfo(*names[0]), nullptr);
    FbxAnimStack* jump = static_cast<FbxAnimStack*>(
        scene->RootProperty.FindSrcObject(FbxCriteria::ObjectType(FbxAnimStack::ClassId), "jump"));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(scene->RootProperty.FindSrcObject<FbxAnimStack>("jump"), jump);
    // Only build_scene makes a "walk" stack, and this test does not call it, so the search finds
    // nothing and returns null.
    EXPECT_EQ(scene->FindSrcObject<FbxAnimStack>("walk"), nullptr);
    scene->SetCurrentAnimationStack(jump);
    EXPECT_EQ(scene->GetCurrentAnimationStack(), jump);
    // The name array holds pointers to strings that the caller must release. Each one is destroyed
    // explicitly and its memory returned with FbxFree, and Clear then drops the stale pointers.
    for (int i = 0; i < names.GetCount(); ++i) {
        names[i]->~FbxString();
        FbxFree(names[i]);
    }
    names.Clear();
}

TEST_F(object_test, MeshPolygonsAndReset) {
    FbxMesh* mesh = FbxMesh::Create(scene, "m");
    mesh->InitControlPoints(5);
    // Kept to show that a pointer taken before the shrink remains the mesh's array afterwards, so
    // a caller may allocate for the largest case, fill the points and then cut the count.
    FbxVector4* points = mesh->GetControlPoints();
    mesh->SetControlPointCount(3);
    EXPECT_EQ(mesh->GetControlPoints(), points); // shrinking keeps the array
    FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
    materials->SetMappingMode(FbxLayerElement::eByPolygon);
    materials->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    // The argument is the polygon's material index. It lands in the material element made above,
    // which is why entry 0 reads 1 below.
    mesh->BeginPolygon(1);
    for (int i : {0, 1, 2})
        mesh->AddPolygon(i);
    mesh->EndPolygon();
    mesh->BeginPolygon(2);
    mesh->EndPolygon(); // an empty polygon is not kept, nor its material
    EXPECT_EQ(mesh->GetPolygonCount(), 1);
    EXPECT_EQ(mesh->GetPolygonVertexCount(), 3);
    EXPECT_EQ(materials->GetIndexArray().GetAt(0), 1);
    EXPECT_EQ(materials->GetIndexArray().GetCount(), 1);
    mesh->BeginPolygon(3);
    mesh->BeginPolygon(); // begins a new one, dropping the empty one
    for (int i : {2, 1, 0})
        mesh->AddPolygon(i);
    mesh->EndPolygon();
    EXPECT_EQ(mesh->GetPolygonCount(), 2);
    // The second kept polygon was given as 2, 1, 0, so its first vertex is 2. It was begun without
    // a material, so the index array stays at one entry for two polygons.
    EXPECT_EQ(mesh->GetPolygonVertex(1, 0), 2);
    EXPECT_EQ(materials->GetIndexArray().GetCount(), 1);
    // Polygon 0 is a triangle with positions 0 to 2; position 3 gives -1.
    EXPECT_EQ(mesh->GetPolygonVertex(0, 3), -1);
    FbxLayerElementUV* uv = mesh->CreateElementUV("diffuseuv", FbxLayerElement::eTextureDiffuse);
    EXPECT_EQ(mesh->GetElementUV("diffuseuv"), uv);
    EXPECT_EQ(mesh->GetElementUVCount(FbxLayerElement::eTextureDiffuse), 1);
    EXPECT_EQ(mesh->GetElementUVCount(FbxLayerElement::eTextureBump), 0);
    // Two slots allow indices 0 and 1. SetAt does not grow the array: writing at 2 returns false
    // and the value at 1 is unaffected.
    uv->GetDirectArray().SetCount(2);
    EXPECT_TRUE(uv->GetDirectArray().SetAt(1, FbxVector2(0.5, 1)));
    EXPECT_FALSE(uv->GetDirectArray().SetAt(2, FbxVector2(0.5, 1)));
    EXPECT_EQ(uv->GetDirectArray().GetAt(1), FbxVector2(0.5, 1));
    mesh->Reset();
    EXPECT_EQ(mesh->GetControlPointsCount(), 0);
    EXPECT_EQ(mesh->GetPolygonCount(), 0);
    EXPECT_EQ(mesh->GetPolygonVertices(), nullptr);
    EXPECT_EQ(mesh->GetElementUVCount() + mesh->GetElementMaterialCount(), 0);
}

// The deep clone has the same tree in the same order, and changing or destroying it does
// not touch the original.
TEST_F(object_test, DeepCloneIsIndependentAndKeepsNodeOrder) {
    FbxNode* body = build_scene();
    FbxScene* copy = static_cast<FbxScene*>(scene->Clone(FbxObject::eDeepClone, nullptr, nullptr));
    ASSERT_NE(copy, scene);
    EXPECT_EQ(preorder(copy->GetRootNode()), preorder(scene->GetRootNode()));
    // Root's first child is the group and the group's second child is the body. These fixed
    // indices hold only if the clone keeps child order, which the comparison above has just
    // checked.
    FbxNode* copy_body = copy->GetRootNode()->GetChild(0)->GetChild(1);
    ASSERT_STREQ(copy_body->GetName(), "body");
    EXPECT_EQ(copy_body->GetScene(), copy);
    FbxMesh* copy_mesh = copy_body->GetMesh();
    ASSERT_NE(copy_mesh, nullptr);
    EXPECT_NE(copy_mesh, body->GetMesh());
    EXPECT_EQ(copy_mesh->GetControlPointsCount(), 3);
    EXPECT_EQ(copy_body->GetMaterialCount(), 2);
    FbxCluster* copy_cluster =
        static_cast<FbxSkin*>(copy_mesh->GetDeformer(0, FbxDeformer::eSkin))->GetCluster(0);
    // The link must lead to the clone's own bone. A link copied as it stood would tie the copy's
    // skin to the original's skeleton.
    EXPECT_EQ(copy_cluster->GetLink(), copy->GetRootNode()->GetChild(0)->GetChild(0));
    EXPECT_EQ(copy->GetPoseCount(), 1);
    EXPECT_EQ(copy->GetPose(0)->GetNode(0), copy_cluster->GetLink());
    FbxProperty copy_diffuse = copy_body->GetMaterial(0)->FindProperty("DiffuseColor");
    EXPECT_NE(copy_diffuse.GetSrcObject<FbxFileTexture>(0),
              body->GetMaterial(0)->FindProperty("DiffuseColor").GetSrcObject<FbxFileTexture>(0));

    // Each of the next four lines changes one kind of data that the two scenes might still share:
    // mesh points, cluster weights, a property value and the node itself. The checks that follow
    // look at the same data in the original.
    copy_mesh->Reset();
    copy_cluster->SetControlPointIWCount(0);
    copy_body->GetMaterial(0)->FindProperty("DiffuseColor").Set(FbxDouble3(0, 1, 0));
    copy_body->Destroy();
    EXPECT_EQ(body->GetMesh()->GetControlPointsCount(), 3);
    EXPECT_EQ(scene->GetSrcObject<FbxCluster>(0)->GetControlPointIndicesCount(), 1);
    EXPECT_EQ(body->GetMaterial(0)->FindProperty("DiffuseColor").Get<FbxDouble3>(), FbxDouble3(1, 0, 0));
    // Destroys the whole copy, so anything the two scenes still shared would be lost from the
    // original, whose tree and polygon are then checked once more.
    copy->Destroy(true);
    EXPECT_EQ(preorder(scene->GetRootNode()),
              (std::vector<std::string>{"RootNode", "group", "bone", "body", "tail"}));
    EXPECT_EQ(body->GetMesh()->GetPolygonCount(), 1);
}

TEST_F(object_test, ClusterWeightLists) {
    FbxCluster* c = FbxCluster::Create(scene, "c");
    c->AddControlPointIndex(4, 0.5);
    c->AddControlPointIndex(7, 0.25);
    // Shrinking keeps the leading pairs, so point 4 with weight 0.5 stays and point 7 is dropped.
    c->SetControlPointIWCount(1);
    ASSERT_EQ(c->GetControlPointIndicesCount(), 1);
    EXPECT_EQ(c->GetControlPointIndices()[0], 4);
    c->SetControlPointIWCount(0);
    // With no pairs left both lists are null rather than empty arrays, so callers must go by the
    // count before indexing.
    EXPECT_EQ(c->GetControlPointIndices(), nullptr);
    EXPECT_EQ(c->GetControlPointWeights(), nullptr);
}

TEST_F(object_test, ArrayInsertAndFree) {
    FbxArray<FbxNode*> list;
    FbxNode* a = FbxNode::Create(manager, "a");
    FbxNode* b = FbxNode::Create(manager, "b");
    // Even steps append b and odd steps append a, giving b, a, b, a and so on for 20 entries.
    // Inserting a at the front shifts them all by one, so the list starts a, b, has 21 entries,
    // and Find(b) gives 1, its first position.
    for (int i = 0; i < 20; ++i)
        list.InsertAt(list.GetCount(), i % 2 ? a : b);
    list.InsertAt(0, a);
    EXPECT_EQ(list.GetCount(), 21);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list.Find(b), 1);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // Find gives the zero-based start of the match: "FBX " takes positions 0 to 3, so "ascii"
    // begins at 4. A missing substring gives -1.
    EXPECT_EQ(FbxString("FBX ascii (*.fbx)").Find("ascii"), 4);
    EXPECT_EQ(FbxString("FBX binary (*.fbx)").Find("ascii"), -1);
}

} // namespace
