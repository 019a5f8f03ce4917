// Collada animation of node transforms: each animated node's matrix sampled at its keys (the
// union of its curves' key times) and every frame between them, linearly between samples; one
// <animation> and one clip per animation stack.
#include <algorithm>
#include <cmath>
#include <set>

#include "eval/animated_value.h"
#include "formats/collada_writer.h"
#include "objects/anim.h"
#include "objects/node.h"
#include "objects/scene.h"

namespace fbx_collada {

namespace {

void add_key_times(const FbxNode& node, const FbxAnimLayer* layer, std::set<int64_t>& times) {
    for (const char* property : {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"}) {
        const FbxAnimCurveNode* cn = fbx_eval::property_curve_node(node, property, layer);
        for (unsigned ch = 0; cn && ch < cn->GetChannelsCount(); ++ch)
            for (int k = 0; k < cn->GetCurveCount(ch); ++k)
                if (const FbxAnimCurve* curve = cn->GetCurve(ch, static_cast<unsigned>(k)))
                    times.insert(curve->key_times.begin(), curve->key_times.end());
    }
}

// The key times of every curve on the node's transform in the layer, and on the ancestors' whose
// transform its matrix takes (holders', or all of a lifted node's); empty when none animates it.
// A holder has no keys of its own.
std::set<int64_t> key_times(const context& c, const FbxNode& node, const FbxAnimLayer* layer) {
    std::set<int64_t> times;
    if (c.holders.count(&node)) return times;
    add_key_times(node, layer, times);
    const FbxNode* stop = transform_parent(c, node);
    for (const FbxNode* p = node.GetParent(); p && p != stop; p = p->GetParent())
        add_key_times(*p, layer, times);
    return times;
}

// The node's channel in the stack's animation; false when nothing animates the node.
bool add_node_animation(context& c, FbxNode& node, const FbxAnimLayer* layer, pugi::xml_node a) {
    std::set<int64_t> times = key_times(c, node, layer);
    if (times.empty()) return false;
    // Matrices are read linearly between samples: every frame between the first key and the
    // last is one, so that the curves' shape between keys survives.
    const double rate = FbxTime::GetFrameRate(c.scene.GetGlobalSettings().GetTimeMode());
    if (rate > 0 && std::isfinite(rate)) {
        const double step = static_cast<double>(FbxTime::kTicksPerSecond) / rate;
        const int64_t first = *times.begin(), last = *times.rbegin();
        for (double t = static_cast<double>(first) + step;
             t < static_cast<double>(last) && times.size() < 100000; t += step)
            times.insert(static_cast<int64_t>(std::llround(t)));
    }
    const std::string& node_id = c.id_of(&node, node.GetName());
    const std::string id = c.make_id(std::string(a.attribute("id").value()) + "-" + node_id);
    std::vector<double> inputs, outputs;
    std::vector<std::string> interpolations;
    for (int64_t t : times) {
        inputs.push_back(static_cast<double>(t) / static_cast<double>(FbxTime::kTicksPerSecond));
        const std::vector<double> m = matrix_values(local_matrix(c, node, FbxTime(t)));
        outputs.insert(outputs.end(), m.begin(), m.end());
        interpolations.push_back("LINEAR");
    }
    add_float_source(a, id + "-input", inputs, {"TIME"});
    add_float_source(a, id + "-output", outputs, {"TRANSFORM"}, 16, "float4x4");
    add_name_source(a, id + "-interpolation", interpolations, "INTERPOLATION");
    pugi::xml_node sampler = a.append_child("sampler");
    sampler.append_attribute("id") = (id + "-sampler").c_str();
    for (const char* semantic : {"INPUT", "OUTPUT", "INTERPOLATION"}) {
        pugi::xml_node in = sampler.append_child("input");
        in.append_attribute("semantic") = semantic;
        const std::string part = semantic[0] == 'I' && semantic[2] == 'P' ? "-input"
                                 : semantic[0] == 'O'                     ? "-output"
                                                                          : "-interpolation";
        in.append_attribute("source") = ("#" + id + part).c_str();
    }
    pugi::xml_node channel = a.append_child("channel");
    channel.append_attribute("source") = ("#" + id + "-sampler").c_str();
    channel.append_attribute("target") = (node_id + "/transform").c_str();
    return true;
}

// The stack's clip: its span and its animation, so that readers keep one action per stack.
void add_clip(context& c, const FbxAnimStack& stack, const std::string& animation) {
    const FbxTimeSpan span = stack.GetLocalTimeSpan();
    pugi::xml_node clip = c.library("library_animation_clips").append_child("animation_clip");
    clip.append_attribute("id") = c.make_id(animation + "-clip").c_str();
    set_name(clip, stack.GetName());
    const double ticks = static_cast<double>(FbxTime::kTicksPerSecond);
    clip.append_attribute("start") =
        number_list({static_cast<double>(span.GetStart().Get()) / ticks}).c_str();
    clip.append_attribute("end") = number_list({static_cast<double>(span.GetStop().Get()) / ticks}).c_str();
    clip.append_child("instance_animation").append_attribute("url") = ("#" + animation).c_str();
}

} // namespace

void add_animations(context& c) {
    std::vector<FbxAnimStack*> stacks;
    for (FbxObject* o : c.scene.objects())
        if (FbxAnimStack* s = FbxCast<FbxAnimStack>(o)) stacks.push_back(s);
    if (stacks.empty()) return;
    std::vector<FbxNode*> nodes;
    for (FbxObject* o : c.scene.objects())
        if (FbxNode* n = FbxCast<FbxNode>(o); n && n != c.scene.GetRootNode() && c.ids.count(n))
            nodes.push_back(n);
    // The nodes are evaluated in each stack in turn; the scene's own choice comes back after.
    FbxAnimStack* current = c.scene.GetCurrentAnimationStack();
    pugi::xml_node library = c.library("library_animations");
    for (FbxAnimStack* stack : stacks) {
        c.scene.SetCurrentAnimationStack(stack);
        const FbxAnimLayer* layer = stack->GetMember(0);
        pugi::xml_node a = library.append_child("animation");
        a.append_attribute("id") = c.make_id(stack->GetName()).c_str();
        set_name(a, stack->GetName());
        bool any = false;
        for (FbxNode* node : nodes)
            any = add_node_animation(c, *node, layer, a) || any;
        if (!any) {
            library.remove_child(a);
            continue;
        }
        add_clip(c, *stack, a.attribute("id").value());
        // An animation holds its sources, then its samplers, then its channels.
        for (const char* kind : {"sampler", "channel"}) {
            std::vector<pugi::xml_node> moved;
            for (pugi::xml_node n : a.children(kind))
                moved.push_back(n);
            for (pugi::xml_node n : moved)
                a.append_move(n);
        }
    }
    c.scene.SetCurrentAnimationStack(current);
}

} // namespace fbx_collada
