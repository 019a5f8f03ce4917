// FbxGlobalSettings: the scene-wide settings of a file's GlobalSettings record: axis
// system, unit, time mode and the timeline's default span, kept as the file's properties.
#pragma once

#include "math/axis_system.h"
#include "math/system_unit.h"
#include "math/types.h"
#include "objects/object.h"

class FbxGlobalSettings : public FbxObject {
    FBX_OBJECT_CLASS(FbxGlobalSettings, FbxObject)
  public:
    FbxAxisSystem GetAxisSystem() const;
    void SetAxisSystem(const FbxAxisSystem& axes);
    FbxSystemUnit GetSystemUnit() const { return FbxSystemUnit(get_unit_scale()); }
    void SetSystemUnit(const FbxSystemUnit& unit) { set_unit_scale(unit.GetScaleFactor()); }

    FbxTime::EMode GetTimeMode() const;
    void SetTimeMode(FbxTime::EMode mode);
    double GetCustomFrameRate() const;
    void GetTimelineDefaultTimeSpan(FbxTimeSpan& span) const;
    void SetTimelineDefaultTimeSpan(const FbxTimeSpan& span);

    // The axes as the file stores them: axis numbers 0 (X), 1 (Y), 2 (Z) and signs +1/-1.
    struct axes {
        int up = 1, up_sign = 1;
        int front = 2, front_sign = 1;
        int coord = 0, coord_sign = 1;
    };
    axes get_axes() const;
    void set_axes(const axes& a);
    // Centimetres per unit of the scene ("UnitScaleFactor").
    double get_unit_scale() const;
    void set_unit_scale(double centimetres);
    // Centimetres per unit of the scene before any conversion ("OriginalUnitScaleFactor").
    double get_original_unit_scale() const;
    void set_original_unit_scale(double centimetres);

    // Back to the properties a new scene starts with (Y up, right-handed, centimetres).
    void set_defaults();

  protected:
    FbxGlobalSettings(FbxManager* manager, const char* name) : FbxObject(manager, name) { set_defaults(); }

  private:
    int get_int(const char* name, int fallback) const;
    void set_int(const char* name, int value);
};
