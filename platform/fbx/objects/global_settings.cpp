// FbxGlobalSettings: typed views of the GlobalSettings properties.
#include "objects/global_settings.h"

#include <cmath>

// Keeps a scene's axes, unit, time mode and timeline span as named properties; the class adds no
// fields of its own, so the getters look their values up afresh. A getter falls back to a default
// when its property is missing, and a setter adds the missing property before storing. Axis data
// takes two steps: get_axes turns stored integers into a usable triple, and GetAxisSystem turns
// that triple into up vector, front parity and handedness. SetAxisSystem goes the other way and
// ends in set_axes.
FBX_OBJECT_CLASS_ID(FbxGlobalSettings, FbxObject)

using namespace fbx_values;

void FbxGlobalSettings::set_defaults() {
    // Clearing first drops whatever the list held, so calling this again on a filled object leaves
    // no duplicates.
    properties().clear();
    auto add_int = [&](const char* name, int v) {
        add_property(name, "int", "Integer", "").values = {of_int(v)};
    };
    auto add_double = [&](const char* name, double v) {
        add_property(name, "double", "Number", "").values = {of_double(v)};
    };
    add_int("UpAxis", 1);
    add_int("UpAxisSign", 1);
    add_int("FrontAxis", 2);
    add_int("FrontAxisSign", 1);
    add_int("CoordAxis", 0);
    add_int("CoordAxisSign", 1);
    add_int("OriginalUpAxis", -1);
    add_int("OriginalUpAxisSign", 1);
    add_double("UnitScaleFactor", 1.0);
    add_double("OriginalUnitScaleFactor", 1.0);
    add_property("AmbientColor", "ColorRGB", "Color", "").values = {of_double(0), of_double(0), of_double(0)};
    add_property("DefaultCamera", "KString", "", "").values = {of_string("Producer Perspective")};
    add_property("TimeMode", "enum", "", "").values = {of_int(FbxTime::eFrames30)};
    add_property("TimeProtocol", "enum", "", "").values = {of_int(2)};
    add_property("SnapOnFrameMode", "enum", "", "").values = {of_int(0)};
    add_property("TimeSpanStart", "KTime", "Time", "").values = {of_long(0)};
    // The default span is one second long, matching the fallback in GetTimelineDefaultTimeSpan.
    add_property("TimeSpanStop", "KTime", "Time", "").values = {of_long(FbxTime::kTicksPerSecond)};
    add_double("CustomFrameRate", -1.0);
    add_property("TimeMarker", "Compound", "", "");
    add_int("CurrentTimeMarker", -1);
}

// The fallback covers only a missing property; a stored value comes back unchecked, so callers do
// their own range checks.
int FbxGlobalSettings::get_int(const char* name, int fallback) const {
    FbxProperty p = FindProperty(name);
    return p.IsValid() ? p.Get<int>() : fallback;
}

void FbxGlobalSettings::set_int(const char* name, int value) {
    FbxProperty p = FindProperty(name);
    if (!p.IsValid())
        p = FbxProperty(FbxPropertyHandle(this, &add_property(name, "int", "Integer", ""), true));
    p.Set<int>(value);
}

FbxTime::EMode FbxGlobalSettings::GetTimeMode() const {
    int mode = get_int("TimeMode", FbxTime::eDefaultMode);
    // Checked before the cast, so that a stored -1 or eModesCount itself reads as eDefaultMode and
    // not as an invalid enum value.
    if (mode < 0 || mode >= FbxTime::eModesCount) return FbxTime::eDefaultMode;
    return static_cast<FbxTime::EMode>(mode);
}

void FbxGlobalSettings::SetTimeMode(FbxTime::EMode mode) {
    set_int("TimeMode", mode);
}

double FbxGlobalSettings::GetCustomFrameRate() const {
    FbxProperty p = FindProperty("CustomFrameRate");
    return p.IsValid() ? p.Get<double>() : -1.0;
}

// Each end falls back on its own: with only TimeSpanStop missing, the span runs from the stored
// start to the one-second mark.
void FbxGlobalSettings::GetTimelineDefaultTimeSpan(FbxTimeSpan& span) const {
    FbxProperty start = FindProperty("TimeSpanStart");
    FbxProperty stop = FindProperty("TimeSpanStop");
    span.Set(start.IsValid() ? start.Get<FbxTime>() : FbxTime(0),
             stop.IsValid() ? stop.Get<FbxTime>() : FbxTime(FbxTime::kTicksPerSecond));
}

void FbxGlobalSettings::SetTimelineDefaultTimeSpan(const FbxTimeSpan& span) {
    for (auto [name, t] :
         {std::pair{"TimeSpanStart", span.GetStart()}, std::pair{"TimeSpanStop", span.GetStop()}}) {
        FbxProperty p = FindProperty(name);
        if (!p.IsValid())
            p = FbxProperty(FbxPropertyHandle(this, &add_property(name, "KTime", "Time", ""), true));
        p.Set<FbxTime>(t);
    }
}

// An axis number outside 0..2 or a sign other than -1 reads as the default.
static int axis_or(int v, int fallback) {
    return v >= 0 && v <= 2 ? v : fallback;
}
// Any negative value gives -1, and zero counts as positive: -3 reads as -1, 0 as 1.
static int sign_of(int v) {
    return v < 0 ? -1 : 1;
}

// Each number is repaired first and the triple checked afterwards, because a repaired value can
// clash with a stored one. With UpAxis 2, FrontAxis 7 and CoordAxis 0, the front becomes 2, equals
// the up axis, and the whole result, signs included, reverts to the defaults.
FbxGlobalSettings::axes FbxGlobalSettings::get_axes() const {
    axes a;
    a.up = axis_or(get_int("UpAxis", 1), 1);
    a.up_sign = sign_of(get_int("UpAxisSign", 1));
    a.front = axis_or(get_int("FrontAxis", 2), 2);
    a.front_sign = sign_of(get_int("FrontAxisSign", 1));
    a.coord = axis_or(get_int("CoordAxis", 0), 0);
    a.coord_sign = sign_of(get_int("CoordAxisSign", 1));
    // Three distinct axes, or the file's choice is unusable.
    if (a.up == a.front || a.up == a.coord || a.front == a.coord) a = axes{};
    return a;
}

// Stores the six values as given; get_axes does the checking when they are read back.
void FbxGlobalSettings::set_axes(const axes& a) {
    set_int("UpAxis", a.up);
    set_int("UpAxisSign", a.up_sign);
    set_int("FrontAxis", a.front);
    set_int("FrontAxisSign", a.front_sign);
    set_int("CoordAxis", a.coord);
    set_int("CoordAxisSign", a.coord_sign);
}

double FbxGlobalSettings::get_unit_scale() const {
    FbxProperty p = FindProperty("UnitScaleFactor");
    return p.IsValid() ? p.Get<double>() : 1.0;
}

void FbxGlobalSettings::set_unit_scale(double centimetres) {
    FbxProperty p = FindProperty("UnitScaleFactor");
    if (!p.IsValid())
        p = FbxProperty(
            FbxPropertyHandle(this, &add_property("UnitScaleFactor", "double", "Number", ""), true));
    p.Set<double>(centimetres);
}

// Without a recorded original, the current unit scale stands in for it.
double FbxGlobalSettings::get_original_unit_scale() const {
    FbxProperty p = FindProperty("OriginalUnitScaleFactor");
    return p.IsValid() ? p.Get<double>() : get_unit_scale();
}

void FbxGlobalSettings::set_original_unit_scale(double centimetres) {
    FbxProperty p = FindProperty("OriginalUnitScaleFactor");
    if (!p.IsValid())
        p = FbxProperty(
            FbxPropertyHandle(this, &add_property("OriginalUnitScaleFactor", "double", "Number", ""), true));
    p.Set<double>(centimetres);
}

// --- the axes as an FbxAxisSystem ---

namespace {

// The two axes that are not `up`, in X, Y, Z order: the even and the odd front axis.
void other_axes(int up, int& even, int& odd) {
    // Up 0 leaves 1 and 2, up 1 leaves 0 and 2, up 2 leaves 0 and 1.
    even = up == 0 ? 1 : 0;
    odd = up == 2 ? 1 : 2;
}

// The component of a x b along axis k, for unit axes a and b with signs.
int cross_sign(int a, int sa, int b, int sb, int k) {
    // The result is 0 when a equals b or when k is one of them, otherwise 1 or -1. For +Y and +Z,
    // u is (0,1,0) and v is (0,0,1), so c[0] is 1.
    double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
    u[a] = sa;
    v[b] = sb;
    double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return c[k] > 0 ? 1 : c[k] < 0 ? -1 : 0;
}

} // namespace

FbxAxisSystem FbxGlobalSettings::GetAxisSystem() const {
    // get_axes returns three distinct axes, so the cross sign below is never 0, and flipping any
    // single sign flips the handedness.
    axes a = get_axes();
    int even, odd;
    other_axes(a.up, even, odd);
    // Adding one lets axis 0 carry a sign: axis 2 with sign -1 becomes -3.
    int up = (a.up + 1) * a.up_sign;
    int front = (a.front == even ? FbxAxisSystem::eParityEven : FbxAxisSystem::eParityOdd) * a.front_sign;
    // Right-handed when the coord axis is up x front.
    bool right = cross_sign(a.up, a.up_sign, a.front, a.front_sign, a.coord) == a.coord_sign;
    return FbxAxisSystem(static_cast<FbxAxisSystem::EUpVector>(up),
                         static_cast<FbxAxisSystem::EFrontVector>(front),
                         right ? FbxAxisSystem::eRightHanded : FbxAxisSystem::eLeftHanded);
}

void FbxGlobalSettings::SetAxisSystem(const FbxAxisSystem& system) {
    axes a;
    int up_sign = 1, front_sign = 1;
    // Undoes the offset of one that GetAxisSystem adds; the sign arrives separately through the
    // argument.
    a.up = static_cast<int>(system.GetUpVector(up_sign)) - 1;
    a.up_sign = up_sign;
    int even, odd;
    other_axes(a.up, even, odd);
    a.front = system.GetFrontVector(front_sign) == FbxAxisSystem::eParityEven ? even : odd;
    a.front_sign = front_sign;
    // The axis numbers 0, 1 and 2 add up to 3, so this yields the remaining one: up 2 and front 1
    // leave 0.
    a.coord = 3 - a.up - a.front;
    // This is the coord sign that makes the system right-handed. Up +Z and front +Y give -1 along
    // X, so a left-handed system stores +1 there.
    int right = cross_sign(a.up, a.up_sign, a.front, a.front_sign, a.coord);
    a.coord_sign = system.GetCoorSystem() == FbxAxisSystem::eRightHanded ? right : -right;
    set_axes(a);
}
