// What the writers of formats without FBX's factors make of a material: colours with their
// factors applied, and one opacity read the way FBX readers read it.
#include <algorithm>
#include <cmath>

#include "formats/format_writers.h"
#include "objects/material.h"

namespace fbx_format_writers {

namespace {

bool finite3(const FbxDouble3& c) {
    return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
}

} // namespace

FbxDouble3 factored_color(const FbxSurfaceMaterial& m, const char* color, const char* factor,
                          FbxDouble3 fallback) {
    FbxProperty c = m.FindProperty(color);
    FbxDouble3 out = c.IsValid() ? c.Get<FbxDouble3>() : fallback;
    if (!finite3(out)) out = fallback;
    FbxProperty f = factor ? m.FindProperty(factor) : FbxProperty();
    const double k = f.IsValid() ? f.Get<double>() : 1.0;
    if (std::isfinite(k))
        for (int i = 0; i < 3; ++i)
            out[i] *= k;
    return out;
}

const FbxFileTexture* texture_of(const FbxSurfaceMaterial& m, const char* property) {
    FbxProperty p = m.FindProperty(property);
    return p.IsValid() ? p.GetSrcObject<FbxFileTexture>(0) : nullptr;
}

double material_opacity(const FbxSurfaceMaterial& m) {
    // An explicit opacity wins; otherwise the transparent colour scaled by its factor, averaged
    // over the channels, is what light passes: a factor of 0, or a black colour, is opaque.
    FbxProperty opacity = m.FindProperty("Opacity");
    double out = 1.0;
    if (opacity.IsValid() && std::isfinite(opacity.Get<double>())) {
        out = opacity.Get<double>();
    } else {
        const FbxDouble3 t = factored_color(m, FbxSurfaceMaterial::sTransparentColor,
                                            FbxSurfaceMaterial::sTransparencyFactor, FbxDouble3(0, 0, 0));
        out = 1.0 - (t[0] + t[1] + t[2]) / 3.0;
    }
    return std::isfinite(out) ? std::clamp(out, 0.0, 1.0) : 1.0;
}

} // namespace fbx_format_writers
