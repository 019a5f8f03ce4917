// Typed, named properties of FBX objects (FbxProperty) as a file stores them in
// Properties70 / Properties60, with the handle the SDK dialect looks them up by.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "math/types.h"
#include "objects/fbx_string.h"
#include "records/record.h"

class FbxObject;
class FbxCriteria;

// One property as stored: name, type and label ("Lcl Translation", "Vector3D", "Vector"),
// flags ("A", "A+U", ...) and the values that follow them in the file.
struct fbx_property_data {
    std::string name;
    std::string type;
    std::string label;
    std::string flags;
    std::vector<fbx_io::value> values;
};

// The defaults a file's Definitions give every object of a class.
using fbx_property_template = std::vector<fbx_property_data>;

namespace fbx_values {
double to_double(const fbx_io::value& v, double fallback = 0.0);
int64_t to_int(const fbx_io::value& v, int64_t fallback = 0);
std::string to_string(const fbx_io::value& v);
fbx_io::value of_double(double d);
fbx_io::value of_int(int32_t i);
fbx_io::value of_long(int64_t i);
fbx_io::value of_string(const std::string& s);
} // namespace fbx_values

// A reference to one property of one object. Invalid when the object has no such property.
// A property found only in the file's class defaults is read from there; setting it gives
// the object its own copy.
class FbxPropertyHandle {
  public:
    FbxPropertyHandle() = default;
    FbxPropertyHandle(FbxObject* owner, const fbx_property_data* data, bool own)
        : owner_(owner), data_(data), own_(own) {}

    bool Valid() const { return data_ != nullptr; }
    // A property of the same object by its exact name (case-sensitive unless told otherwise).
    FbxPropertyHandle Find(const char* name, bool case_sensitive = true) const;

    FbxObject* owner() const { return owner_; }
    const fbx_property_data* data() const { return data_; }
    bool own() const { return own_; }

  private:
    FbxObject* owner_ = nullptr;
    const fbx_property_data* data_ = nullptr;
    bool own_ = false;
};

class FbxProperty {
  public:
    FbxProperty() = default;
    explicit FbxProperty(const FbxPropertyHandle& handle) : handle_(handle) {}

    bool IsValid() const { return handle_.Valid(); }
    FbxString GetName() const { return handle_.Valid() ? FbxString(handle_.data()->name) : FbxString(); }
    FbxObject* GetFbxObject() const { return handle_.owner(); }
    const FbxPropertyHandle& GetHandle() const { return handle_; }

    // Values: FbxDouble3, FbxDouble4, FbxColor, FbxDouble, float, int, bool, FbxLongLong,
    // FbxTime, FbxString. A missing or shorter value reads as zero.
    template <class T> T Get() const;
    // False when the property is invalid.
    template <class T> bool Set(const T& value);

    // Objects connected to this property (object-property connections).
    int GetSrcObjectCount() const;
    int GetSrcObjectCount(const FbxCriteria& criteria) const;
    FbxObject* GetSrcObject(int index = 0) const;
    FbxObject* GetSrcObject(const FbxCriteria& criteria, int index = 0) const;
    FbxObject* FindSrcObject(const FbxCriteria& criteria, const char* name, int start = 0) const;
    template <class T> int GetSrcObjectCount() const;
    template <class T> T* GetSrcObject(int index = 0) const;
    template <class T> T* FindSrcObject(const char* name, int start = 0) const;
    bool ConnectSrcObject(FbxObject* object);
    // A property of the same object by name.
    FbxProperty Find(const char* name, bool case_sensitive = true) const {
        return FbxProperty(handle_.Find(name, case_sensitive));
    }
    bool DisconnectSrcObject(FbxObject* object);

    // The root property of an object: its connections are the object's own.
    bool is_root() const { return root_; }
    static FbxProperty root_of(FbxObject* owner);

  private:
    FbxPropertyHandle handle_;
    bool root_ = false;
};

// A property of a fixed name and value type on an object, read and written by name, with
// the value a missing property reads as.
template <class T> class FbxPropertyT {
  public:
    FbxPropertyT(FbxObject* owner, const char* name, const T& fallback)
        : owner_(owner), name_(name), fallback_(fallback) {}
    FbxPropertyT(const FbxPropertyT&) = delete;
    FbxPropertyT& operator=(const FbxPropertyT&) = delete;

    T Get() const;
    bool Set(const T& value);
    // The value at `time` in the first layer of the scene's current animation stack (see
    // FbxNode::EvaluateGlobalTransform); FbxDouble3 and double only.
    T EvaluateValue(const FbxTime& time) const;
    const char* GetName() const { return name_; }
    FbxProperty property() const;

  private:
    FbxObject* owner_;
    const char* name_;
    T fallback_;
};

// The value types properties are read and written as (defined in objects/property.cpp).
template <> FbxDouble3 FbxProperty::Get<FbxDouble3>() const;
template <> FbxDouble4 FbxProperty::Get<FbxDouble4>() const;
template <> FbxColor FbxProperty::Get<FbxColor>() const;
template <> double FbxProperty::Get<double>() const;
template <> float FbxProperty::Get<float>() const;
template <> FbxLongLong FbxProperty::Get<FbxLongLong>() const;
template <> int FbxProperty::Get<int>() const;
template <> bool FbxProperty::Get<bool>() const;
template <> FbxTime FbxProperty::Get<FbxTime>() const;
template <> FbxString FbxProperty::Get<FbxString>() const;
template <> bool FbxProperty::Set<FbxDouble3>(const FbxDouble3&);
template <> bool FbxProperty::Set<FbxDouble4>(const FbxDouble4&);
template <> bool FbxProperty::Set<double>(const double&);
template <> bool FbxProperty::Set<FbxLongLong>(const FbxLongLong&);
template <> bool FbxProperty::Set<int>(const int&);
template <> bool FbxProperty::Set<bool>(const bool&);
template <> bool FbxProperty::Set<FbxTime>(const FbxTime&);
template <> bool FbxProperty::Set<FbxString>(const FbxString&);
template <> FbxDouble3 FbxPropertyT<FbxDouble3>::EvaluateValue(const FbxTime& time) const;
template <> double FbxPropertyT<double>::EvaluateValue(const FbxTime& time) const;
extern template class FbxPropertyT<FbxDouble3>;
extern template class FbxPropertyT<double>;
extern template class FbxPropertyT<int>;
extern template class FbxPropertyT<bool>;
extern template class FbxPropertyT<FbxTime>;
extern template class FbxPropertyT<FbxString>;
