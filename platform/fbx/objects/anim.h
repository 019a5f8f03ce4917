// Animation as a file stores it: stacks (takes) of layers, curve nodes on animated
// properties and the key curves below them. Kept and written back here; evaluated elsewhere.
#pragma once

#include <vector>

#include "math/curve.h"
#include "math/types.h"
#include "objects/object.h"

class FbxAnimCurve;
class FbxAnimLayer;

class FbxAnimStack : public FbxObject {
    FBX_OBJECT_CLASS(FbxAnimStack, FbxObject)
  public:
    FbxPropertyT<FbxTime> LocalStart{this, "LocalStart", FbxTime(0)};
    FbxPropertyT<FbxTime> LocalStop{this, "LocalStop", FbxTime(0)};
    FbxPropertyT<FbxTime> ReferenceStart{this, "ReferenceStart", FbxTime(0)};
    FbxPropertyT<FbxTime> ReferenceStop{this, "ReferenceStop", FbxTime(0)};
    FbxTimeSpan GetLocalTimeSpan() const { return FbxTimeSpan(LocalStart.Get(), LocalStop.Get()); }
    void SetLocalTimeSpan(const FbxTimeSpan& span) {
        LocalStart.Set(span.GetStart());
        LocalStop.Set(span.GetStop());
    }
    FbxTimeSpan GetReferenceTimeSpan() const {
        return FbxTimeSpan(ReferenceStart.Get(), ReferenceStop.Get());
    }
    int GetMemberCount() const;
    FbxAnimLayer* GetMember(int index) const;

  protected:
    FbxAnimStack(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

// One layer of a stack. The layers of a stack apply in order, each over the result of
// those before it, as its blend mode says: 0 additive, 1 override, 2 override letting the
// layers below show through by the weight's remainder. Weight is in percent (animatable);
// the accumulation modes say how an additive or blended layer combines rotations (0 as
// whole rotations, 1 channel by channel) and scalings (0 multiplying, 1 adding).
class FbxAnimLayer : public FbxObject {
    FBX_OBJECT_CLASS(FbxAnimLayer, FbxObject)
  public:
    FbxPropertyT<double> Weight{this, "Weight", 100.0};
    FbxPropertyT<int> BlendMode{this, "BlendMode", 0};
    FbxPropertyT<int> RotationAccumulationMode{this, "RotationAccumulationMode", 0};
    FbxPropertyT<int> ScaleAccumulationMode{this, "ScaleAccumulationMode", 0};

  protected:
    FbxAnimLayer(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

// The animated value of one property (e.g. "Lcl Translation" of a node): one channel per
// component ("d|X", "d|Y", "d|Z"), each with the curves connected to it.
class FbxAnimCurveNode : public FbxObject {
    FBX_OBJECT_CLASS(FbxAnimCurveNode, FbxObject)
  public:
    unsigned int GetChannelsCount() const;
    const char* channel_name(unsigned int channel) const;
    double GetChannelValue(unsigned int channel, double fallback) const;
    int GetCurveCount(unsigned int channel) const;
    FbxAnimCurve* GetCurve(unsigned int channel, unsigned int index = 0) const;
    // The animated object and the name of its property, null when unconnected.
    FbxObject* target_object(std::string* property_name = nullptr) const;

  protected:
    FbxAnimCurveNode(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

class FbxAnimCurve : public FbxObject {
    FBX_OBJECT_CLASS(FbxAnimCurve, FbxObject)
  public:
    int KeyGetCount() const { return static_cast<int>(key_times.size()); }
    FbxTime KeyGetTime(int index) const { return FbxTime(key_times[index]); }
    float KeyGetValue(int index) const { return key_values[index]; }
    // The curve's value at `time` (before the first key and after the last as the
    // extrapolations say); the default value without keys or with keys that do not decode.
    float Evaluate(FbxTime time, int* last = nullptr) const;
    double evaluate(FbxTime time) const;

    // Keys as an FBX 7 file stores them: times in ticks, values, and attribute runs (flags,
    // four data floats each, and how many keys each run covers), decoded by
    // fbx_eval::build_curve_keys. Keys of 6.1 takes are stored the same way.
    double default_value = 0.0;
    int key_version = 4008;
    std::vector<int64_t> key_times;
    std::vector<float> key_values;
    std::vector<int32_t> key_attr_flags;
    std::vector<float> key_attr_data;
    std::vector<int32_t> key_attr_ref_count;
    fbx_eval::curve_extrapolation pre_extrapolation, post_extrapolation;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxAnimCurve(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};
