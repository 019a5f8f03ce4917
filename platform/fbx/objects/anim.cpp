// Animation objects: stacks, layers, curve nodes and curves, their identities and copies.
#include "objects/anim.h"

// Finds the parts of an animation by walking connections: a stack's layers and a channel's curves
// are source objects, while the animated property is reached through the curve node's destination
// links. Channels are addressed by their position in the property list. Only the curve copies
// fields of its own here.
FBX_OBJECT_CLASS_ID(FbxAnimStack, FbxObject)
FBX_OBJECT_CLASS_ID(FbxAnimLayer, FbxObject)
FBX_OBJECT_CLASS_ID(FbxAnimCurveNode, FbxObject)
FBX_OBJECT_CLASS_ID(FbxAnimCurve, FbxObject)

int FbxAnimStack::GetMemberCount() const {
    return GetSrcObjectCount<FbxAnimLayer>();
}
FbxAnimLayer* FbxAnimStack::GetMember(int index) const {
    return GetSrcObject<FbxAnimLayer>(index);
}

// Channels are the curve node's properties, in order ("d|X", "d|Y", "d|Z").
unsigned int FbxAnimCurveNode::GetChannelsCount() const {
    return static_cast<unsigned int>(properties().size());
}

const char* FbxAnimCurveNode::channel_name(unsigned int channel) const {
    // The pointer is into the property's own name string, so it is good only while that property
    // and name last.
    return channel < properties().size() ? properties()[channel]->name.c_str() : "";
}

double FbxAnimCurveNode::GetChannelValue(unsigned int channel, double fallback) const {
    if (channel >= properties().size() || properties()[channel]->values.empty()) return fallback;
    return fbx_values::to_double(properties()[channel]->values[0], fallback);
}

int FbxAnimCurveNode::GetCurveCount(unsigned int channel) const {
    if (channel >= properties().size()) return 0;
    // Curves are connected to the channel's property, not to the node, so a property handle is
    // looked up by name to query them.
    FbxProperty p = FindProperty(properties()[channel]->name.c_str());
    return p.GetSrcObjectCount<FbxAnimCurve>();
}

FbxAnimCurve* FbxAnimCurveNode::GetCurve(unsigned int channel, unsigned int index) const {
    if (channel >= properties().size()) return nullptr;
    FbxProperty p = FindProperty(properties()[channel]->name.c_str());
    return p.GetSrcObject<FbxAnimCurve>(static_cast<int>(index));
}

FbxObject* FbxAnimCurveNode::target_object(std::string* property_name) const {
    // A link counts when it leaves the node itself and ends on a named property of something other
    // than a layer. The first match wins; without one, property_name is not written.
    for (const fbx_link& l : dst_links())
        if (l.property.empty() && !l.other_property.empty() && !l.other->Is<FbxAnimLayer>()) {
            if (property_name) *property_name = l.other_property;
            return l.other;
        }
    return nullptr;
}

void FbxAnimCurve::copy_to(FbxObject& target) const {
    FbxObject::copy_to(target);
    // The cast is unchecked: target must be an FbxAnimCurve.
    auto& t = static_cast<FbxAnimCurve&>(target);
    t.default_value = default_value;
    t.key_version = key_version;
    t.key_times = key_times;
    t.key_values = key_values;
    t.key_attr_flags = key_attr_flags;
    t.key_attr_data = key_attr_data;
    t.key_attr_ref_count = key_attr_ref_count;
    t.pre_extrapolation = pre_extrapolation;
    t.post_extrapolation = post_extrapolation;
}
