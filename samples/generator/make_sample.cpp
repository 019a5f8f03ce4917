// Writes the bundled sample scene: a skinned, animated tube of two materials, bent by its
// upper bone. Usage: make_sample OUTPUT.fbx
#include <cmath>
#include <cstdio>
#include <cstring>

#include "fbxsdk.h"
#include "math/curve.h"

namespace {

// 48 segments need 49 columns of points and 40 rings need 41 rows, which makes 2009 control points
// and 1920 quads.
constexpr int segments = 48; // around the tube
constexpr int rings = 40;    // along it
constexpr double radius = 10.0;
constexpr double height = 40.0;
constexpr double pi = 3.14159265358979323846;

// Control point of ring r, column c; column `segments` repeats column 0 so that the UV seam
// has its own points.
int point_of(int r, int c) {
    // Points are numbered row by row: (0, 48) is 48, (1, 0) is 49 and the last one, (40, 48), is
    // 2008.
    return r * (segments + 1) + c;
}

// Positions, UVs and normals are all written in the order of point_of, so one number addresses all
// three. Changing the loop order of one of them alone would break that match.
FbxMesh* make_tube(FbxScene* scene) {
    FbxMesh* mesh = FbxMesh::Create(scene, "TubeMesh");
    mesh->InitControlPoints((rings + 1) * (segments + 1));
    FbxVector4* points = mesh->GetControlPoints();
    for (int r = 0; r <= rings; ++r)
        for (int c = 0; c <= segments; ++c) {
            // The modulo gives column 48 exactly the angle of column 0, so the two seam points
            // coincide without a rounding gap. Column 12 is a quarter turn and lies at z = 10.
            double a = 2.0 * pi * (c % segments) / segments;
            points[point_of(r, c)] =
                FbxVector4(radius * std::cos(a), height * r / rings, radius * std::sin(a));
        }

    FbxLayerElementMaterial* materials = mesh->CreateElementMaterial();
    materials->SetMappingMode(FbxLayerElement::eByPolygon);
    materials->SetReferenceMode(FbxLayerElement::eIndexToDirect);

    // The direct array holds one UV per control point, and the index array gets one entry per
    // polygon corner in the quad loop below.
    FbxLayerElementUV* uvs = mesh->CreateElementUV("UVMap");
    uvs->SetMappingMode(FbxLayerElement::eByPolygonVertex);
    uvs->SetReferenceMode(FbxLayerElement::eIndexToDirect);
    for (int r = 0; r <= rings; ++r)
        for (int c = 0; c <= segments; ++c)
            uvs->GetDirectArray().Add(FbxVector2(double(c) / segments, double(r) / rings));

    // There is no index array here: entry n belongs to control point n. The normals have no y part
    // because the wall of the tube is vertical.
    FbxLayerElementNormal* normals = mesh->CreateElementNormal();
    normals->SetMappingMode(FbxLayerElement::eByControlPoint);
    normals->SetReferenceMode(FbxLayerElement::eDirect);
    for (int r = 0; r <= rings; ++r)
        for (int c = 0; c <= segments; ++c) {
            double a = 2.0 * pi * (c % segments) / segments;
            normals->GetDirectArray().Add(FbxVector4(std::cos(a), 0.0, std::sin(a), 0.0));
        }

    // Quads wound outwards; the lower half takes material 0, the upper half material 1.
    for (int r = 0; r < rings; ++r)
        for (int c = 0; c < segments; ++c) {
            // Rings 0 to 19 take material 0 and rings 20 to 39 material 1. The numbers refer to
            // the order in which main adds the materials to the node.
            mesh->BeginPolygon(r < rings / 2 ? 0 : 1);
            // The first quad is 0, 49, 50, 1: up the tube, then around it, so its face normal
            // points along +x, away from the axis. Reversing the order would turn the faces
            // inwards.
            const int corners[4] = {point_of(r, c), point_of(r + 1, c), point_of(r + 1, c + 1),
                                    point_of(r, c + 1)};
            for (int corner : corners) {
                mesh->AddPolygon(corner);
                uvs->GetIndexArray().Add(corner);
            }
            mesh->EndPolygon();
        }
    return mesh;
}

// The height is relative to the parent: UpperBone gets 20 below LowerBone at 0, so it stands at y
// = 20 in the scene.
FbxNode* make_bone(FbxScene* scene, const char* name, double y, FbxNode* parent) {
    FbxNode* node = FbxNode::Create(scene, name);
    node->SetNodeAttribute(FbxSkeleton::Create(scene, name));
    node->LclTranslation.Set(FbxDouble3(0.0, y, 0.0));
    parent->AddChild(node);
    return node;
}

// Bones at y = 0 and y = height / 2; the weight moves from the lower to the upper bone over
// the middle fifth of the tube.
void bind_skin(FbxScene* scene, FbxMesh* mesh, FbxNode* lower, FbxNode* upper) {
    FbxSkin* skin = FbxSkin::Create(scene, "TubeSkin");
    FbxNode* bones[2] = {lower, upper};
    // These are scene heights and must agree with the bones made in main, because the bind
    // matrices are built from them.
    const double bone_y[2] = {0.0, height / 2.0};
    for (int b = 0; b < 2; ++b) {
        FbxCluster* cluster = FbxCluster::Create(scene, bones[b]->GetName());
        cluster->SetLink(bones[b]);
        cluster->SetLinkMode(FbxCluster::eNormalize);
        FbxAMatrix mesh_at_bind; // the mesh node sits at the origin
        FbxAMatrix bone_at_bind(FbxVector4(0.0, bone_y[b], 0.0), FbxVector4(0, 0, 0), FbxVector4(1, 1, 1));
        cluster->SetTransformMatrix(mesh_at_bind);
        cluster->SetTransformLinkMatrix(bone_at_bind);
        for (int r = 0; r <= rings; ++r) {
            // With 40 rings the blend runs from ring 16 to ring 24. Ring 18 gives (0.45 - 0.4) /
            // 0.2 = 0.25 for the upper bone and 0.75 for the lower; ring 20 gives each a half.
            double t = (double(r) / rings - 0.4) / 0.2;
            double upper_weight = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
            double w = b == 0 ? 1.0 - upper_weight : upper_weight;
            // A cluster lists only the points that it moves, so the rings up to 16 belong to the
            // lower bone alone.
            if (w <= 0.0) continue;
            for (int c = 0; c <= segments; ++c)
                cluster->AddControlPointIndex(point_of(r, c), w);
        }
        skin->AddCluster(cluster);
    }
    mesh->AddDeformer(skin);
}

FbxSurfaceLambert* make_material(FbxScene* scene, const char* name, double r, double g, double b) {
    FbxSurfaceLambert* material = FbxSurfaceLambert::Create(scene, name);
    material->Diffuse.Set(FbxDouble3(r, g, b));
    material->DiffuseFactor.Set(1.0);
    return material;
}

// A linear curve through (frame, value) keys at 30 frames per second.
FbxAnimCurve* linear_curve(FbxScene* scene, const int* frames, const float* values, int count) {
    // Both arrays must hold count entries, and count must be at least 1, since the first value
    // also becomes the curve's default.
    FbxAnimCurve* curve = FbxAnimCurve::Create(scene, "");
    for (int i = 0; i < count; ++i) {
        FbxTime t;
        t.SetTime(0, 0, 0, frames[i], 0, FbxTime::eFrames30);
        // Keys are stored as FbxTime ticks: frame 30 at 30 frames per second is one second.
        curve->key_times.push_back(t.Get());
        curve->key_values.push_back(values[i]);
    }
    curve->default_value = values[0];
    curve->key_attr_flags = {static_cast<int32_t>(fbx_eval::key_flags::interpolation_linear)};
    curve->key_attr_data = {0.0f, 0.0f, 0.0f, 0.0f};
    // All keys share the single attribute record above, and this count tells how many keys it
    // covers.
    curve->key_attr_ref_count = {count};
    return curve;
}

// The stack "Bend": the upper bone turns about Z to 45 degrees and back over two seconds.
void animate(FbxScene* scene, FbxNode* bone) {
    // The layer hangs on the stack, the curve node on the layer, and the curves on the curve
    // node's channels. The curve node in turn is connected to the bone's rotation property, which
    // is how the keys reach the bone.
    FbxAnimStack* stack = FbxAnimStack::Create(scene, "Bend");
    FbxTime start, stop;
    start.SetTime(0, 0, 0, 0, 0, FbxTime::eFrames30);
    stop.SetTime(0, 0, 0, 60, 0, FbxTime::eFrames30);
    stack->SetLocalTimeSpan(FbxTimeSpan(start, stop));
    stack->ReferenceStart.Set(start);
    stack->ReferenceStop.Set(stop);
    FbxAnimLayer* layer = FbxAnimLayer::Create(scene, "BaseLayer");
    stack->ConnectSrcObject(layer);

    FbxAnimCurveNode* node = FbxAnimCurveNode::Create(scene, "R");
    layer->ConnectSrcObject(node);
    bone->connect_src(node, "Lcl Rotation");
    const int frames[3] = {0, 30, 60};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float bend[3] = {0.0f, 45.0f, 0.0f};
    const char* channels[3] = {"d|X", "d|Y", "d|Z"};
    // X and Y get flat zero curves and only Z bends. As the keys are linear, frame 15 stands at
    // 22.5 degrees.
    for (int axis = 0; axis < 3; ++axis) {
        FbxAnimCurve* curve = linear_curve(scene, frames, axis == 2 ? bend : zero, 3);
        // The channel property is added first, then the curve is connected to it under the same
        // name.
        node->add_property(channels[axis], "Number", "", "A").values = {fbx_values::of_double(0.0)};
        node->connect_src(curve, channels[axis]);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s OUTPUT.fbx\n", argv[0]);
        return 1;
    }
    FbxManager* manager = FbxManager::Create();
    FbxScene* scene = FbxScene::Create(manager, "Sample");
    // The scene uses the same frame rate as the keys, so they fall on whole frames.
    scene->GetGlobalSettings().SetTimeMode(FbxTime::eFrames30);
    FbxNode* root = scene->GetRootNode();

    FbxNode* lower = make_bone(scene, "LowerBone", 0.0, root);
    FbxNode* upper = make_bone(scene, "UpperBone", height / 2.0, lower);

    FbxNode* tube = FbxNode::Create(scene, "Tube");
    FbxMesh* mesh = make_tube(scene);
    tube->SetNodeAttribute(mesh);
    tube->AddMaterial(make_material(scene, "Red", 0.8, 0.1, 0.1));
    tube->AddMaterial(make_material(scene, "Blue", 0.1, 0.2, 0.8));
    root->AddChild(tube);
    // The skin needs both bones and the finished mesh, so this comes after them.
    bind_skin(scene, mesh, lower, upper);
    animate(scene, upper);

    FbxExporter* exporter = FbxExporter::Create(manager, "");
    int writer = manager->GetIOPluginRegistry()->FindWriterIDByDescription("FBX binary (*.fbx)");
    // The chain stops at the first step that fails. The error text is read from the exporter's
    // status, so it has to be printed before the exporter is destroyed.
    bool ok = exporter->SetFileExportVersion("FBX201300") && exporter->Initialize(argv[1], writer) &&
              exporter->Export(scene);
    if (!ok) std::fprintf(stderr, "Writing %s failed: %s\n", argv[1], exporter->GetStatus().GetErrorString());
    exporter->Destroy();
    manager->Destroy();
    return ok ? 0 : 1;
}
