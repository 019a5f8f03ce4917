// Axis systems, their file properties and conversion matrices; system units.
#include <gtest/gtest.h>

#include <cmath>

#include "math/axis_conversion.h"
#include "math/system_unit.h"

namespace {

using fbx_eval::axis_settings;

// Compares x, y and z only, to an absolute 1e-12. W is left out, and the label tells the failing
// check apart in the output.
void expect_near(const FbxVector4& a, const FbxVector4& b, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12) << what << ", coordinate " << i;
}

TEST(AxisSystemTest, PredefinedSystems) {
    // Spelling the system out part by part checks the named constants and the default constructor
    // against one explicit definition.
    const FbxAxisSystem target(FbxAxisSystem::eYAxis, FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded);
    EXPECT_EQ(FbxAxisSystem::OpenGL, target);
    EXPECT_EQ(FbxAxisSystem::MayaYUp, target);
    EXPECT_EQ(FbxAxisSystem::Motionbuilder, target);
    EXPECT_EQ(FbxAxisSystem(), target);
    EXPECT_NE(FbxAxisSystem::DirectX, target);
    EXPECT_NE(FbxAxisSystem::Max, target);
    EXPECT_EQ(FbxAxisSystem::Max, FbxAxisSystem::MayaZUp);
    // GetUpVector and GetFrontVector return the axis without its sign and write the sign here, so
    // it has to be read before the next call overwrites it. For Max it goes from 1 (up is +Z) to
    // -1 (front is -Y).
    int sign = 0;
    EXPECT_EQ(FbxAxisSystem::Max.GetUpVector(sign), FbxAxisSystem::eZAxis);
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(FbxAxisSystem::Max.GetFrontVector(sign), FbxAxisSystem::eParityOdd);
    EXPECT_EQ(sign, -1);
    EXPECT_EQ(FbxAxisSystem::DirectX.GetCoorSystem(), FbxAxisSystem::eLeftHanded);
}

// Each part and each sign takes part in the comparison.
TEST(AxisSystemTest, InequalitySeesEverySignedPart) {
    using A = FbxAxisSystem;
    const A base(A::eYAxis, A::eParityOdd, A::eRightHanded);
    // Each entry differs from base in exactly one part. A negative direction is the negated
    // enumerator, which needs the cast because an int does not convert to an enum by itself.
    const A others[] = {
        A(static_cast<A::EUpVector>(-A::eYAxis), A::eParityOdd, A::eRightHanded),
        A(A::eZAxis, A::eParityOdd, A::eRightHanded),
        A(A::eYAxis, static_cast<A::EFrontVector>(-A::eParityOdd), A::eRightHanded),
        A(A::eYAxis, A::eParityEven, A::eRightHanded),
        A(A::eYAxis, A::eParityOdd, A::eLeftHanded),
    };
    for (const A& o : others) {
        EXPECT_NE(o, base);
        EXPECT_FALSE(o == base);
    }
}

// The properties files carry: Maya (Y up, front +Z, coord +X) and 3ds Max (Z up, front -Y,
// coord +X), both right-handed.
TEST(AxisSystemTest, FileSettingsRoundTrip) {
    // Settings run up axis and sign, front axis and sign, coord axis and sign, with axes 0, 1, 2
    // for X, Y, Z. Odd parity picks the later of the two axes left after up: Z when up is X or Y,
    // Y when up is Z. The coord axis follows from the rest: up cross front when right-handed, its
    // negative when left-handed. In the last row -X cross +Z gives +Y, hence 1, 1.
    struct Case {
        axis_settings s;
        FbxAxisSystem expected;
    } cases[] = {
        {{1, 1, 2, 1, 0, 1}, FbxAxisSystem::MayaYUp},
        {{2, 1, 1, -1, 0, 1}, FbxAxisSystem::Max},
        {{1, 1, 2, 1, 0, -1}, FbxAxisSystem::DirectX},
        {{0, -1, 2, 1, 1, 1},
         FbxAxisSystem(static_cast<FbxAxisSystem::EUpVector>(-FbxAxisSystem::eXAxis),
                       FbxAxisSystem::eParityOdd, FbxAxisSystem::eRightHanded)},
    };
    for (const Case& c : cases) {
        FbxAxisSystem a;
        // A default system already equals MayaYUp, so without this check a conversion that failed
        // and wrote nothing would still match the first case.
        ASSERT_TRUE(fbx_eval::axis_system_from_settings(c.s, a));
        EXPECT_EQ(a, c.expected);
        const axis_settings back = fbx_eval::settings_of(a);
        EXPECT_EQ(back.up_axis, c.s.up_axis);
        EXPECT_EQ(back.up_sign, c.s.up_sign);
        EXPECT_EQ(back.front_axis, c.s.front_axis);
        EXPECT_EQ(back.front_sign, c.s.front_sign);
        EXPECT_EQ(back.coord_axis, c.s.coord_axis);
        EXPECT_EQ(back.coord_sign, c.s.coord_sign);
    }
}

TEST(AxisSystemTest, RejectsImpossibleSettings) {
    const axis_settings bad[] = {
        {1, 1, 1, 1, 0, 1}, // up and front the same axis
        {1, 1, 2, 1, 2, 1}, // front and coord the same axis
        {3, 1, 2, 1, 0, 1}, // no such axis
        {1, 0, 2, 1, 0, 1}, // no sign
    };
    for (const axis_settings& s : bad) {
        // Starting from Max, which is not the default, shows that rejected settings leave the
        // output as it was instead of resetting it.
        FbxAxisSystem a = FbxAxisSystem::Max;
        EXPECT_FALSE(fbx_eval::axis_system_from_settings(s, a));
        EXPECT_EQ(a, FbxAxisSystem::Max);
    }
}

TEST(AxisConversionTest, ZUpToYUpIsMinusNinetyAboutX) {
    const FbxAMatrix m = fbx_eval::axis_conversion_matrix(FbxAxisSystem::Max, FbxAxisSystem::OpenGL);
    // Quarter turns come out in whole numbers, so exact comparison works here.
    EXPECT_EQ(m, FbxAMatrix(FbxVector4(0, 0, 0), FbxVector4(-90, 0, 0), FbxVector4(1, 1, 1)));
    EXPECT_EQ(m.MultT(FbxVector4(0, 0, 1)), FbxVector4(0, 1, 0));  // up stays up
    EXPECT_EQ(m.MultT(FbxVector4(0, -1, 0)), FbxVector4(0, 0, 1)); // front stays front
}

TEST(AxisConversionTest, ConversionsComposeAndInvert) {
    const FbxAxisSystem systems[] = {
        FbxAxisSystem::Max, FbxAxisSystem::OpenGL, FbxAxisSystem::DirectX,
        FbxAxisSystem(FbxAxisSystem::eXAxis, FbxAxisSystem::eParityEven, FbxAxisSystem::eLeftHanded)};
    for (const FbxAxisSystem& a : systems)
        for (const FbxAxisSystem& b : systems) {
            // The matrix ab takes coordinates in a to coordinates in b. Products apply the right
            // operand first, so ab stands on the right below.
            const FbxAMatrix ab = fbx_eval::axis_conversion_matrix(a, b);
            EXPECT_EQ(fbx_eval::axis_conversion_matrix(b, a) * ab, FbxAMatrix());
            // Going through b must equal going straight from a to c. These matrices only swap and
            // flip axes, so even the products compare exactly.
            for (const FbxAxisSystem& c : systems)
                EXPECT_EQ(fbx_eval::axis_conversion_matrix(b, c) * ab,
                          fbx_eval::axis_conversion_matrix(a, c));
        }
    EXPECT_EQ(fbx_eval::axis_conversion_matrix(FbxAxisSystem::Max, FbxAxisSystem::Max), FbxAMatrix());
}

TEST(AxisConversionTest, HandednessChangeMirrorsTheCoordAxis) {
    // Both systems have up +Y and front +Z, so only the coord axis turns over, from +X to -X. No
    // rotation can do that; the matrix has to mirror.
    const FbxAMatrix m = fbx_eval::axis_conversion_matrix(FbxAxisSystem::OpenGL, FbxAxisSystem::DirectX);
    expect_near(m.MultT(FbxVector4(1, 2, 3)), FbxVector4(-1, 2, 3), "mirror");
}

TEST(SystemUnitTest, ScaleFactorsInCentimetres) {
    EXPECT_EQ(FbxSystemUnit::cm.GetScaleFactor(), 1.0);
    EXPECT_EQ(FbxSystemUnit::m.GetScaleFactor(), 100.0);
    EXPECT_EQ(FbxSystemUnit::mm.GetScaleFactor(), 0.1);
    EXPECT_EQ(FbxSystemUnit::Inch.GetScaleFactor(), 2.54);
    EXPECT_EQ(FbxSystemUnit::m.GetConversionFactorTo(FbxSystemUnit::cm), 100.0);
    EXPECT_EQ(FbxSystemUnit::cm.GetConversionFactorTo(FbxSystemUnit::m), 0.01);
    // The quotient of two rounded factors may miss 12 by a last bit, so this check allows a few
    // units in the last place.
    EXPECT_DOUBLE_EQ(FbxSystemUnit::Foot.GetConversionFactorTo(FbxSystemUnit::Inch), 12.0);
    // Units compare by scale factor, so one built from a bare number equals the predefined one.
    EXPECT_EQ(FbxSystemUnit(100.0), FbxSystemUnit::m);
    EXPECT_NE(FbxSystemUnit::dm, FbxSystemUnit::m);
}

TEST(SystemUnitTest, UnusableFactorsConvertByOne) {
    // Zero, negative, NaN and infinite factors are tried as source and as target. Falling back to
    // 1 keeps lengths unchanged, where plain division of 100 by 0 would give infinity.
    for (double bad : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(FbxSystemUnit(bad).GetConversionFactorTo(FbxSystemUnit::cm), 1.0) << bad;
        EXPECT_EQ(FbxSystemUnit::m.GetConversionFactorTo(FbxSystemUnit(bad)), 1.0) << bad;
    }
    // NaN differs from itself, so two units holding it are unequal too.
    EXPECT_NE(FbxSystemUnit(std::nan("")), FbxSystemUnit(std::nan("")));
}

} // namespace
