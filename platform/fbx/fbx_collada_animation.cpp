// Collada animation of node transforms: each animated node's matrix sampled at its keys (the
// union of its curves' key times), linearly between them; one clip per animation stack.
#include <algorithm>
#include <set>

#include "fbx_anim.h"
#include "fbx_animated_value.h"
#include "fbx_collada_writer.h"
#include "fbx_node.h"
#include "fbx_scene.h"

namespace fbx_collada {

namespace {

// The key times of every curve on the node's transform in the layer; empty when none animates it.
std::set<int64_t> key_times(const FbxNode& node, const FbxAnimLayer* layer) {
    // The set sorts the times and merges equal ones: translation keys at 0 and 10 with rotation
    // keys at 10 and 20 give 0, 10, 20.
    std::set<int64_t> times;
    for (const char* property : {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"}) {
        const FbxAnimCurveNode* cn = fbx_eval::property_curve_node(node, property, layer);
        for (unsigned ch = 0; cn && ch < cn->GetChannelsCount(); ++ch)
            for (int k = 0; k < cn->GetCurveCount(ch); ++k)
                if (const FbxAnimCurve* curve = cn->GetCurve(ch, static_cast<unsigned>(k)))
                    times.insert(curve->key_times.begin(), curve->key_times.end());
    }
    return times;
}

// The node's animation in the stack; false when nothing animates it.
bool add_node_animation(context& c, FbxNode& node, const FbxAnimLayer* layer, const std::string& prefix,
                        pugi::xml_node library, std::vector<std::string>& made) {
    const std::set<int64_t> times = key_times(node, layer);
    // Leaves before any id is made or element written, so an unanimated node adds nothing to the
    // library.
    if (times.empty()) return false;
    const std::string& node_id = c.id_of(&node, node.GetName());
    const std::string id = c.make_id(prefix + node_id + "-transform");
    std::vector<double> inputs, outputs;
    std::vector<std::string> interpolations;
    for (int64_t t : times) {
        // Ticks become seconds; both operands are converted first so that the fraction survives
        // the division.
        inputs.push_back(static_cast<double>(t) / static_cast<double>(FbxTime::kTicksPerSecond));
        // The matrix is evaluated in the scene's current stack, so add_animations must select the
        // stack before calling this. Each time adds one whole matrix to outputs, which is why the
        // source below has a stride of 16.
        const std::vector<double> m = matrix_values(local_matrix(node, FbxTime(t)));
        outputs.insert(outputs.end(), m.begin(), m.end());
        interpolations.push_back("LINEAR");
    }
    pugi::xml_node a = library.append_child("animation");
    a.append_attribute("id") = id.c_str();
    add_float_source(a, id + "-input", inputs, {"TIME"});
    add_float_source(a, id + "-output", outputs, {"TRANSFORM"}, 16, "float4x4");
    add_name_source(a, id + "-interpolation", interpolations, "INTERPOLATION");
    pugi::xml_node sampler = a.append_child("sampler");
    sampler.append_attribute("id") = (id + "-sampler").c_str();
    for (const char* semantic : {"INPUT", "OUTPUT", "INTERPOLATION"}) {
        pugi::xml_node in = sampler.append_child("input");
        in.append_attribute("semantic") = semantic;
        // INPUT and INTERPOLATION share their first two letters, so the third one, P or T, tells
        // them apart.
        const std::string part = semantic[0] == 'I' && semantic[2] == 'P' ? "-input"
                                 : semantic[0] == 'O'                     ? "-output"
                                                                          : "-interpolation";
        in.append_attribute("source") = ("#" + id + part).c_str();
    }
    pugi::xml_node channel = a.append_child("channel");
    channel.append_attribute("source") = ("#" + id + "-sampler").c_str();
    // The target addresses the element with sid "transform" inside the node, so the node's matrix
    // must carry that sid.
    channel.append_attribute("target") = (node_id + "/transform").c_str();
    made.push_back(id);
    return true;
}

} // namespace

void add_animations(context& c) {
    std::vector<FbxAnimStack*> stacks;
    for (FbxObject* o : c.scene.objects())
        if (FbxAnimStack* s = FbxCast<FbxAnimStack>(o)) stacks.push_back(s);
    // Returns before the library element is requested, so a scene without stacks gets no animation
    // library from here.
    if (stacks.empty()) return;
    std::vector<FbxNode*> nodes;
    // Only nodes that already have an id in the context are taken, because a channel has to refer
    // to one. Ids must therefore be assigned before this call; the root node is left out.
    for (FbxObject* o : c.scene.objects())
        if (FbxNode* n = FbxCast<FbxNode>(o); n && n != c.scene.GetRootNode() && c.ids.count(n)) nodes.push_back(n);
    // The nodes are evaluated in each stack in turn; the scene's own choice comes back after.
    FbxAnimStack* current = c.scene.GetCurrentAnimationStack();
    pugi::xml_node library = c.library("library_animations");
    for (size_t s = 0; s < stacks.size(); ++s) {
        c.scene.SetCurrentAnimationStack(stacks[s]);
        // Key times are gathered from the stack's first layer alone.
        const FbxAnimLayer* layer = stacks[s]->GetMember(0);
        std::vector<std::string> made;
        // With several stacks the same node is animated once per stack, so the ids are told apart
        // by "take0-", "take1-" and so on. A single stack needs no prefix.
        const std::string prefix = stacks.size() > 1 ? "take" + std::to_string(s) + "-" : "";
        for (FbxNode* node : nodes)
            add_node_animation(c, *node, layer, prefix, library, made);
        // A stack that animates none of the nodes gets no clip.
        if (made.empty()) continue;
        pugi::xml_node clip = c.library("library_animation_clips").append_child("animation_clip");
        clip.append_attribute("id") = c.make_id(stacks[s]->GetName()).c_str();
        clip.append_attribute("name") = stacks[s]->GetName();
        clip.append_attribute("start") = static_cast<double>(stacks[s]->LocalStart.Get().GetSecondDouble());
        clip.append_attribute("end") = static_cast<double>(stacks[s]->LocalStop.Get().GetSecondDouble());
        // The clip refers to the animations made for this stack only, since the list starts empty
        // for each one.
        for (const std::string& id : made)
            clip.append_child("instance_animation").append_attribute("url") = ("#" + id).c_str();
    }
    c.scene.SetCurrentAnimationStack(current);
}

} // namespace fbx_collada
