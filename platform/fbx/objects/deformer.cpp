// Skins, clusters, blend shapes and their channels over the connection lists.
#include "objects/deformer.h"

#include "objects/geometry.h"
#include "objects/node.h"
#include "objects/shape.h"

// Expresses the deformer hierarchy through connections: a skin has its clusters as sources, a
// cluster its bone, a blend shape its channels and a channel its target shapes, and the geometry
// is found in the other direction as a destination. Data that connections cannot carry, such as
// weights and bind matrices, sits in members that copy_to transfers.
FBX_OBJECT_CLASS_ID(FbxDeformer, FbxObject)
FBX_OBJECT_CLASS_ID(FbxSubDeformer, FbxObject)
FBX_OBJECT_CLASS_ID(FbxCluster, FbxSubDeformer)
FBX_OBJECT_CLASS_ID(FbxSkin, FbxDeformer)
FBX_OBJECT_CLASS_ID(FbxBlendShapeChannel, FbxSubDeformer)
FBX_OBJECT_CLASS_ID(FbxBlendShape, FbxDeformer)
FBX_OBJECT_CLASS_ID(FbxVertexCacheDeformer, FbxDeformer)

void FbxCluster::SetLink(const FbxNode* node) {
    // GetLink reports just the first connected node, so the loop goes on until none is left; the
    // cluster then has one bone at most. A null node only unlinks.
    while (FbxNode* old = GetLink())
        DisconnectSrcObject(old);
    if (node) ConnectSrcObject(const_cast<FbxNode*>(node));
}

FbxNode* FbxCluster::GetLink() const {
    return GetSrcObject<FbxNode>(0);
}

FbxAMatrix FbxCluster::transform_record() const {
    // While both matrices still equal the pair kept with the record, the record is returned as it
    // was read, free of rounding from a new inversion. Otherwise it is computed: with pure
    // translations, a bone at x = 10 and a mesh at x = 15 give x = 5.
    if (file_transform.valid && file_transform.transform == transform &&
        file_transform.transform_link == transform_link)
        return file_transform.record;
    return transform_link.Inverse() * transform;
}

void FbxCluster::copy_to(FbxObject& target) const {
    FbxSubDeformer::copy_to(target);
    auto& t = static_cast<FbxCluster&>(target);
    t.indices = indices;
    t.weights = weights;
    t.transform = transform;
    t.transform_link = transform_link;
    t.transform_associate_model = transform_associate_model;
    t.has_associate_model = has_associate_model;
    // Copied along with the matrices so that the copy passes the comparison in transform_record
    // and yields the same record.
    t.file_transform = file_transform;
    t.link_mode_ = link_mode_;
}

bool FbxSkin::AddCluster(FbxCluster* cluster) {
    return ConnectSrcObject(cluster);
}
FbxCluster* FbxSkin::RemoveCluster(FbxCluster* cluster) {
    return DisconnectSrcObject(cluster) ? cluster : nullptr;
}
int FbxSkin::GetClusterCount() const {
    return GetSrcObjectCount<FbxCluster>();
}
FbxCluster* FbxSkin::GetCluster(int index) const {
    return GetSrcObject<FbxCluster>(index);
}
FbxGeometry* FbxSkin::GetGeometry() const {
    return GetDstObject<FbxGeometry>(0);
}

void FbxSkin::copy_to(FbxObject& target) const {
    FbxDeformer::copy_to(target);
    auto& t = static_cast<FbxSkin&>(target);
    t.indices = indices;
    t.blend_weights = blend_weights;
}

bool FbxBlendShapeChannel::AddTargetShape(FbxShape* shape, double full_weight) {
    // The weight is added only once the shape is connected, so a refused connection does not put
    // full_weights out of step with the targets.
    if (!ConnectSrcObject(shape)) return false;
    full_weights.push_back(full_weight);
    return true;
}

FbxShape* FbxBlendShapeChannel::RemoveTargetShape(FbxShape* shape) {
    int count = GetTargetShapeCount();
    for (int i = 0; i < count; ++i)
        if (GetTargetShape(i) == shape) {
            DisconnectSrcObject(shape);
            // The position among the target shapes is also the position in full_weights: removing
            // shape 0 from weights 50, 100 leaves 100 for the remaining shape. The size test
            // covers a weight list shorter than the shape list, as the vector is public.
            if (i < static_cast<int>(full_weights.size())) full_weights.erase(full_weights.begin() + i);
            return shape;
        }
    return nullptr;
}

int FbxBlendShapeChannel::GetTargetShapeCount() const {
    return GetSrcObjectCount<FbxShape>();
}
FbxShape* FbxBlendShapeChannel::GetTargetShape(int index) {
    return GetSrcObject<FbxShape>(index);
}
const FbxShape* FbxBlendShapeChannel::GetTargetShape(int index) const {
    return GetSrcObject<FbxShape>(index);
}

void FbxBlendShapeChannel::copy_to(FbxObject& target) const {
    FbxSubDeformer::copy_to(target);
    static_cast<FbxBlendShapeChannel&>(target).full_weights = full_weights;
}

bool FbxBlendShape::AddBlendShapeChannel(FbxBlendShapeChannel* channel) {
    return ConnectSrcObject(channel);
}
int FbxBlendShape::GetBlendShapeChannelCount() const {
    return GetSrcObjectCount<FbxBlendShapeChannel>();
}
FbxBlendShapeChannel* FbxBlendShape::GetBlendShapeChannel(int index) const {
    return GetSrcObject<FbxBlendShapeChannel>(index);
}
FbxGeometry* FbxBlendShape::GetGeometry() const {
    return GetDstObject<FbxGeometry>(0);
}
