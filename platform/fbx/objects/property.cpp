// Property values read from and written into the values a file stores, and property
// connections.
#include "objects/property.h"

#include <cmath>

#include "objects/object.h"
#include "objects/scene.h"

namespace fbx_values {

// Integers of either width sit in the payload as int64_t, so one test covers both; a payload that
// is no number gives the fallback. Integers beyond 2^53 may be rounded.
double to_double(const fbx_io::value& v, double fallback) {
    if (const int64_t* i = std::get_if<int64_t>(&v.payload)) return static_cast<double>(*i);
    if (const double* d = std::get_if<double>(&v.payload)) return *d;
    return fallback;
}

int64_t to_int(const fbx_io::value& v, int64_t fallback) {
    if (const int64_t* i = std::get_if<int64_t>(&v.payload)) return *i;
    if (const double* d = std::get_if<double>(&v.payload)) {
        // Casting a NaN, an infinity or a double outside the int64_t range is undefined, so these
        // take the fallback; the limit sits just under 2^63, about 9.223e18. Other values are cut
        // toward zero: 2.9 gives 2, -2.9 gives -2.
        if (std::isfinite(*d) && std::fabs(*d) < 9.2e18) return static_cast<int64_t>(*d);
        return fallback;
    }
    return fallback;
}

std::string to_string(const fbx_io::value& v) {
    if (const std::string* s = std::get_if<std::string>(&v.payload)) return *s;
    return {};
}

fbx_io::value of_double(double d) {
    return {fbx_io::value_type::float64, d};
}
fbx_io::value of_int(int32_t i) {
    return {fbx_io::value_type::int32, int64_t(i)};
}
fbx_io::value of_long(int64_t i) {
    return {fbx_io::value_type::int64, i};
}
fbx_io::value of_string(const std::string& s) {
    return {fbx_io::value_type::string, s};
}

} // namespace fbx_values

using namespace fbx_values;

FbxPropertyHandle FbxPropertyHandle::Find(const char* name, bool case_sensitive) const {
    if (!owner_) return {};
    return owner_->FindProperty(name, case_sensitive).GetHandle();
}

// The handle gets an owner but no data; root_ is what makes the connection calls below hand over
// to the owner instead of matching links by property name.
FbxProperty FbxProperty::root_of(FbxObject* owner) {
    FbxProperty p;
    p.handle_ = FbxPropertyHandle(owner, nullptr, false);
    p.root_ = true;
    return p;
}

// An index past the stored values, or a null `d`, reads as 0.0, so a property holding 1 and 2
// reads as the FbxDouble3 (1, 2, 0).
static double nth(const fbx_property_data* d, size_t i) {
    return d && i < d->values.size() ? to_double(d->values[i]) : 0.0;
}

template <> FbxDouble3 FbxProperty::Get<FbxDouble3>() const {
    const fbx_property_data* d = handle_.data();
    return FbxDouble3(nth(d, 0), nth(d, 1), nth(d, 2));
}
template <> FbxDouble4 FbxProperty::Get<FbxDouble4>() const {
    const fbx_property_data* d = handle_.data();
    return FbxDouble4(nth(d, 0), nth(d, 1), nth(d, 2), nth(d, 3));
}
template <> FbxColor FbxProperty::Get<FbxColor>() const {
    const fbx_property_data* d = handle_.data();
    // A color stored with three values gets alpha 1.0 rather than the 0.0 that nth would give.
    return FbxColor(nth(d, 0), nth(d, 1), nth(d, 2), d && d->values.size() > 3 ? nth(d, 3) : 1.0);
}
template <> double FbxProperty::Get<double>() const {
    return nth(handle_.data(), 0);
}
template <> float FbxProperty::Get<float>() const {
    return static_cast<float>(nth(handle_.data(), 0));
}
template <> FbxLongLong FbxProperty::Get<FbxLongLong>() const {
    const fbx_property_data* d = handle_.data();
    return d && !d->values.empty() ? to_int(d->values[0]) : 0;
}
template <> int FbxProperty::Get<int>() const {
    return static_cast<int>(Get<FbxLongLong>());
}
template <> bool FbxProperty::Get<bool>() const {
    // Goes through the integer form, so a stored 0.5 is cut to 0 and reads as false.
    return Get<FbxLongLong>() != 0;
}
template <> FbxTime FbxProperty::Get<FbxTime>() const {
    return FbxTime(Get<FbxLongLong>());
}
template <> FbxString FbxProperty::Get<FbxString>() const {
    const fbx_property_data* d = handle_.data();
    return d && !d->values.empty() ? FbxString(to_string(d->values[0])) : FbxString();
}

// The writable data of a property: a property that came from the class defaults is
// copied into the object first.
static fbx_property_data* writable(const FbxPropertyHandle& h) {
    if (!h.Valid()) return nullptr;
    if (h.own()) return const_cast<fbx_property_data*>(h.data());
    const fbx_property_data* d = h.data();
    // `d` belongs to the class defaults here, which other objects may share, so it is only read.
    // add_property takes no values, hence the separate copy after it.
    fbx_property_data& own = h.owner()->add_property(d->name, d->type, d->label, d->flags);
    own.values = d->values;
    return &own;
}

// Replaces the whole list: setting three values on a property that held four leaves three, all
// stored as float64 whatever was there before.
static void set_doubles(fbx_property_data* d, std::initializer_list<double> values) {
    d->values.clear();
    for (double v : values)
        d->values.push_back(of_double(v));
}

template <> bool FbxProperty::Set<FbxDouble3>(const FbxDouble3& v) {
    fbx_property_data* d = writable(handle_);
    if (!d) return false;
    set_doubles(d, {v[0], v[1], v[2]});
    // writable may have made a new copy in the object. The handle has to move to it, or this
    // FbxProperty would go on reading the class defaults. The other Set forms that write data do
    // the same.
    handle_ = FbxPropertyHandle(handle_.owner(), d, true);
    return true;
}
template <> bool FbxProperty::Set<FbxDouble4>(const FbxDouble4& v) {
    fbx_property_data* d = writable(handle_);
    if (!d) return false;
    set_doubles(d, {v[0], v[1], v[2], v[3]});
    handle_ = FbxPropertyHandle(handle_.owner(), d, true);
    return true;
}
template <> bool FbxProperty::Set<double>(const double& v) {
    fbx_property_data* d = writable(handle_);
    if (!d) return false;
    set_doubles(d, {v});
    handle_ = FbxPropertyHandle(handle_.owner(), d, true);
    return true;
}
template <> bool FbxProperty::Set<FbxLongLong>(const FbxLongLong& v) {
    fbx_property_data* d = writable(handle_);
    if (!d) return false;
    // Keep the stored width: an "int" stays 32-bit, a time stays 64-bit.
    bool wide = !d->values.empty() && d->values[0].type == fbx_io::value_type::int64;
    // `wide` is worked out before this line because the assignment replaces the value it looks at.
    // A property with no value yet gets 32 bits.
    d->values = {wide ? of_long(v) : of_int(static_cast<int32_t>(v))};
    handle_ = FbxPropertyHandle(handle_.owner(), d, true);
    return true;
}
template <> bool FbxProperty::Set<int>(const int& v) {
    return Set<FbxLongLong>(FbxLongLong(v));
}
template <> bool FbxProperty::Set<bool>(const bool& v) {
    return Set<FbxLongLong>(FbxLongLong(v ? 1 : 0));
}
template <> bool FbxProperty::Set<FbxTime>(const FbxTime& v) {
    fbx_property_data* d = writable(handle_);
    if (!d) return false;
    // Writes 64 bits without looking at what was stored, unlike the integer form, so a new time
    // property is wide from its first value.
    d->values = {of_long(v.Get())};
    handle_ = FbxPropertyHandle(handle_.owner(), d, true);
    return true;
}
template <> bool FbxProperty::Set<FbxString>(const FbxString& v) {
    fbx_property_data* d = writable(handle_);
    if (!d) return false;
    d->values = {of_string(v.str())};
    handle_ = FbxPropertyHandle(handle_.owner(), d, true);
    return true;
}

// --- property connections: links that end at this property of the owner ---

static const std::string& property_name(const FbxProperty& p) {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return p.is_root() || !p.IsValid() ? none : p.GetHandle().data()->name;
}

int FbxProperty::GetSrcObjectCount() const {
    FbxObject* owner = handle_.owner();
    if (!owner) return 0;
    if (root_) return owner->GetSrcObjectCount();
    if (!IsValid()) return 0;
    int n = 0;
    for (const fbx_link& l : owner->src_links())
        if (l.property == property_name(*this)) ++n;
    return n;
}

int FbxProperty::GetSrcObjectCount(const FbxCriteria& criteria) const {
    FbxObject* owner = handle_.owner();
    if (!owner) return 0;
    if (root_) return owner->GetSrcObjectCount(criteria);
    if (!IsValid()) return 0;
    int n = 0;
    for (const fbx_link& l : owner->src_links())
        if (l.property == property_name(*this) && criteria.matches(l.other)) ++n;
    return n;
}

FbxObject* FbxProperty::GetSrcObject(int index) const {
    FbxObject* owner = handle_.owner();
    if (!owner || index < 0) return nullptr;
    if (root_) return owner->GetSrcObject(index);
    if (!IsValid()) return nullptr;
    // The owner keeps the links of all its properties in one list. The order of the && matters:
    // index drops only on links of this property. With links to A, B and C where B ends at another
    // property, index 1 passes A and returns C.
    for (const fbx_link& l : owner->src_links())
        if (l.property == property_name(*this) && index-- == 0) return l.other;
    return nullptr;
}

FbxObject* FbxProperty::GetSrcObject(const FbxCriteria& criteria, int index) const {
    FbxObject* owner = handle_.owner();
    if (!owner || index < 0) return nullptr;
    if (root_) return owner->GetSrcObject(criteria, index);
    if (!IsValid()) return nullptr;
    for (const fbx_link& l : owner->src_links())
        if (l.property == property_name(*this) && criteria.matches(l.other) && index-- == 0) return l.other;
    return nullptr;
}

// `start` counts among the sources that match the criteria, not among all links, and a negative
// one means 0. For a named property each step scans the owner's list from its beginning again, so
// long lists cost quadratic time.
FbxObject* FbxProperty::FindSrcObject(const FbxCriteria& criteria, const char* name, int start) const {
    if (!name) return nullptr;
    int count = GetSrcObjectCount(criteria);
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        FbxObject* o = GetSrcObject(criteria, i);
        if (o && std::string(o->GetName()) == name) return o;
    }
    return nullptr;
}

bool FbxProperty::ConnectSrcObject(FbxObject* object) {
    FbxObject* owner = handle_.owner();
    if (!owner) return false;
    if (root_) return owner->ConnectSrcObject(object);
    // A property from the class defaults is copied into the object before it is connected. The
    // copy stays even when connect_src then returns false, as it does for a duplicate link.
    fbx_property_data* d = writable(handle_);
    if (!d) return false;
    handle_ = FbxPropertyHandle(owner, d, true);
    return owner->connect_src(object, d->name);
}

bool FbxProperty::DisconnectSrcObject(FbxObject* object) {
    FbxObject* owner = handle_.owner();
    if (!owner) return false;
    if (root_) return owner->DisconnectSrcObject(object);
    // Unlike connecting, this makes no copy of a class default: the name is enough to find the
    // link.
    return IsValid() && owner->disconnect_src(object, handle_.data()->name);
}

// --- fixed-name properties ---

template <class T> T FbxPropertyT<T>::Get() const {
    // The property is looked up by name on each call, so no pointer to its data is kept in
    // between. fallback_ covers only a property that is not found; one found without values reads
    // as zero or empty.
    FbxProperty p = owner_->FindProperty(name_);
    return p.IsValid() ? p.Get<T>() : fallback_;
}

// The type, label and flags a new property of this value type is written with.
template <class T> struct property_kind;
// The primary template has no body, so using Set with a value type that lacks a specialization
// here fails to compile.
template <> struct property_kind<FbxDouble3> {
    static constexpr const char* type = "Vector3D";
    static constexpr const char* label = "Vector";
};
template <> struct property_kind<double> {
    static constexpr const char* type = "double";
    static constexpr const char* label = "Number";
};
template <> struct property_kind<int> {
    static constexpr const char* type = "enum";
    static constexpr const char* label = "";
};
template <> struct property_kind<bool> {
    static constexpr const char* type = "bool";
    static constexpr const char* label = "";
};
template <> struct property_kind<FbxTime> {
    static constexpr const char* type = "KTime";
    static constexpr const char* label = "Time";
};
template <> struct property_kind<FbxString> {
    static constexpr const char* type = "KString";
    static constexpr const char* label = "";
};

template <class T> bool FbxPropertyT<T>::Set(const T& value) {
    FbxProperty p = owner_->FindProperty(name_);
    if (!p.IsValid()) {
        std::string name = name_;
        // rfind with position 0 tests only the start of the name. "Lcl Translation" is added with
        // its own name as type, an empty label and the flags "A"; other names take type and label
        // from property_kind and get empty flags.
        bool lcl = name.rfind("Lcl ", 0) == 0;
        fbx_property_data& d = owner_->add_property(name, lcl ? name : property_kind<T>::type,
                                                    lcl ? "" : property_kind<T>::label, lcl ? "A" : "");
        p = FbxProperty(FbxPropertyHandle(owner_, &d, true));
    }
    return p.Set<T>(value);
}

template <class T> FbxProperty FbxPropertyT<T>::property() const {
    return owner_->FindProperty(name_);
}

// The member bodies are in this .cpp, so other sources can link only against the types
// instantiated here. A new type also needs a property_kind and the matching Get and Set of
// FbxProperty.
template class FbxPropertyT<FbxDouble3>;
template class FbxPropertyT<double>;
template class FbxPropertyT<int>;
template class FbxPropertyT<bool>;
template class FbxPropertyT<FbxTime>;
template class FbxPropertyT<FbxString>;
