// Length units in centimetres and the factor between two of them.
#include "math/system_unit.h"

#include <cmath>

namespace {

// Rejects zero, negative, infinite and NaN factors, so the division in GetConversionFactorTo is
// never by zero.
bool usable(double factor) {
    return std::isfinite(factor) && factor > 0.0;
}

} // namespace

double FbxSystemUnit::GetConversionFactorTo(const FbxSystemUnit& target) const {
    if (!usable(mScaleFactor) || !usable(target.mScaleFactor)) return 1.0;
    // Metres to millimetres is 100 / 0.1 = 1000.
    return mScaleFactor / target.mScaleFactor;
}

// constinit makes these constants ready before any dynamic initialisation, so static objects in
// other source files can use them whatever the initialisation order.
constinit const FbxSystemUnit::ConversionOptions FbxSystemUnit::DefaultConversionOptions{};
constinit const FbxSystemUnit FbxSystemUnit::mm(0.1);
constinit const FbxSystemUnit FbxSystemUnit::cm(1.0);
constinit const FbxSystemUnit FbxSystemUnit::dm(10.0);
constinit const FbxSystemUnit FbxSystemUnit::m(100.0);
constinit const FbxSystemUnit FbxSystemUnit::km(100000.0);
constinit const FbxSystemUnit FbxSystemUnit::Inch(2.54);
constinit const FbxSystemUnit FbxSystemUnit::Foot(30.48);
constinit const FbxSystemUnit FbxSystemUnit::Yard(91.44);
constinit const FbxSystemUnit FbxSystemUnit::Mile(160934.4);
