// FbxAMatrix and FbxMatrix: composition, decomposition, products and inverse.
#include <gtest/gtest.h>

#include <cmath>

#include "math/types.h"

namespace {

// Unlike a plain point comparison, this one includes W, so a result with the wrong W fails as
// well.
void expect_near(const FbxVector4& a, const FbxVector4& b, double tol = 1e-12) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "coordinate " << i;
}

void expect_near(const FbxAMatrix& a, const FbxAMatrix& b, double tol = 1e-12) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.Get(r, c), b.Get(r, c), tol) << "element " << r << "," << c;
}

// Takes translation, rotation in degrees and scale as nine plain numbers, in that order.
FbxAMatrix trs(double tx, double ty, double tz, double rx, double ry, double rz, double sx, double sy,
               double sz) {
    return FbxAMatrix(FbxVector4(tx, ty, tz), FbxVector4(rx, ry, rz), FbxVector4(sx, sy, sz));
}

TEST(FbxVector4Test, ComparesAllFourCoordinatesExactly) {
    EXPECT_EQ(FbxVector4(1, 2, 3), FbxVector4(1, 2, 3, 1));
    EXPECT_NE(FbxVector4(1, 2, 3, 1), FbxVector4(1, 2, 3, 0));
    // The nearest double above 3 already counts as different: equality has no tolerance.
    EXPECT_NE(FbxVector4(1, 2, 3), FbxVector4(1, 2, std::nextafter(3.0, 4.0)));
    EXPECT_EQ(FbxVector4(), FbxVector4(0, 0, 0, 1));
}

TEST(FbxVector4Test, ThreeDimensionalProductsIgnoreW) {
    // The W values 7 and 5 are there to be ignored; if they counted, the dot product would be 35
    // instead of 0.
    const FbxVector4 x(1, 0, 0, 7), y(0, 1, 0, 5);
    EXPECT_EQ(x.CrossProduct(y), FbxVector4(0, 0, 1, 0));
    EXPECT_EQ(x.DotProduct(y), 0.0);
    EXPECT_EQ(FbxVector4(3, 4, 0, 9).Length(), 5.0);
    // Normalizing a zero vector leaves it zero; dividing by its length would give NaN.
    FbxVector4 zero(0, 0, 0, 0);
    EXPECT_EQ(zero.Normalize(), FbxVector4(0, 0, 0, 0));
}

// Each case maps one point through T, R (degrees) and S; exact since the angles are
// multiples of 90 degrees.
TEST(FbxAMatrixTest, TrsScalesThenRotatesXYZThenTranslates) {
    // First row traced: (0,1,0) scales to (0,2,0), turns about X to (0,0,2), then moves by (1,2,3)
    // to (1,2,5). The row with scale (2,3,4) fixes the order: scaling first gives (-3,2,4),
    // scaling last would give (-2,3,4).
    struct Case {
        FbxVector4 t, r, s, p, expected;
    } cases[] = {
        {{1, 2, 3}, {90, 0, 0}, {2, 2, 2}, {0, 1, 0}, {1, 2, 5}},
        {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        // X applies before Y: (0,1,0) -X-> (0,0,1) -Y-> (1,0,0).
        {{0, 0, 0}, {90, 90, 0}, {1, 1, 1}, {0, 1, 0}, {1, 0, 0}},
        // Y before Z: (0,0,1) -Y-> (1,0,0) -Z-> (0,1,0).
        {{0, 0, 0}, {0, 90, 90}, {1, 1, 1}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 0}, {0, 0, 90}, {2, 3, 4}, {1, 1, 1}, {-3, 2, 4}},
        {{5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        const FbxAMatrix m(c.t, c.r, c.s);
        EXPECT_EQ(m.MultT(c.p), c.expected) << "R " << c.r[0] << "," << c.r[1] << "," << c.r[2];
    }
}

TEST(FbxAMatrixTest, TranslationLivesInRowThree) {
    // Rotation and uneven scale are set so that the test shows they leave the translation row
    // untouched.
    const FbxAMatrix m = trs(7, 8, 9, 10, 20, 30, 1, 2, 3);
    EXPECT_EQ(m.Get(3, 0), 7.0);
    EXPECT_EQ(m.Get(3, 1), 8.0);
    EXPECT_EQ(m.Get(3, 2), 9.0);
    EXPECT_EQ(m.GetColumn(3), FbxVector4(0, 0, 0, 1));
    EXPECT_EQ(FbxAMatrix(), trs(0, 0, 0, 0, 0, 0, 1, 1, 1));
}

TEST(FbxAMatrixTest, ProductAppliesRightOperandFirst) {
    const FbxAMatrix a = trs(1, -2, 3, 30, -45, 60, 1, 2, 0.5);
    const FbxAMatrix b = trs(-4, 5, 0.25, 10, 80, -170, 3, 1, 2);
    const FbxVector4 p(0.3, -1.7, 2.9);
    expect_near((a * b).MultT(p), a.MultT(b.MultT(p)), 1e-12);
    // A translation after a rotation is not rotated.
    const FbxAMatrix t = trs(10, 0, 0, 0, 0, 0, 1, 1, 1), r = trs(0, 0, 0, 0, 0, 90, 1, 1, 1);
    // The point turns to (0,1,0) and then moves by 10. In the reverse order below it moves to
    // (11,0,0) first and the turn carries it to (0,11,0).
    EXPECT_EQ((t * r).MultT(FbxVector4(1, 0, 0)), FbxVector4(10, 1, 0));
    EXPECT_EQ((r * t).MultT(FbxVector4(1, 0, 0)), FbxVector4(0, 11, 0));
}

TEST(FbxAMatrixTest, InverseUndoesTrs) {
    const FbxAMatrix cases[] = {
        trs(1, 2, 3, 0, 0, 0, 1, 1, 1), trs(1, -2, 3, 30, -45, 60, 1, 2, 0.5),
        trs(-100, 0.5, 7, 179, 89.5, -179, 0.01, 100, 3), trs(0, 0, 0, 0, 90, 0, -1, 2, 1), // mirrored
    };
    // Both orders are checked. The tolerance is looser than the default because scales of 0.01 and
    // 100 magnify rounding.
    for (const FbxAMatrix& m : cases) {
        expect_near(m.Inverse() * m, FbxAMatrix(), 1e-9);
        expect_near(m * m.Inverse(), FbxAMatrix(), 1e-9);
    }
}

TEST(FbxAMatrixTest, InverseOfCollapsedMatrixIsFinite) {
    // A zero X scale makes the determinant zero, so no true inverse exists. The result must still
    // be finite, and it sends the point below to the origin.
    const FbxAMatrix m = trs(1, 2, 3, 10, 20, 30, 0, 1, 1);
    const FbxAMatrix inv = m.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(std::isfinite(inv.Get(r, c)));
    EXPECT_EQ(inv.MultT(FbxVector4(5, 6, 7)), FbxVector4(0, 0, 0));
}

// GetT/GetR/GetS give back what built the matrix; in gimbal lock (Y = +-90) the angles may
// differ but rebuild the same matrix.
TEST(FbxAMatrixTest, DecompositionRoundTrips) {
    // At Y = 90 the X and Z turns share an axis and only their difference survives: (30,90,40) is
    // the same rotation as (-10,90,0). The row (30,90,0) keeps its angles, as Z is already 0. A
    // mirrored matrix, as in the last row, reads back with all three scales negative.
    struct Case {
        FbxVector4 t, r, s;
        bool same_angles;
    } cases[] = {
        {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, true},
        {{1, 2, 3}, {10, 20, 30}, {1, 2, 3}, true},
        {{-5, 0, 9}, {-170, 45, 120}, {0.5, 0.5, 0.5}, true},
        {{0, 0, 0}, {90, -89.9, -90}, {2, 1, 4}, true},
        {{0, 0, 0}, {30, 90, 0}, {1, 1, 1}, true},
        {{0, 0, 0}, {30, 90, 40}, {1, 1, 1}, false},
        {{0, 0, 0}, {-25, -90, 70}, {3, 2, 1}, false},
        {{0, 0, 0}, {10, 20, 30}, {-2, -2, -2}, true},
    };
    for (const Case& c : cases) {
        const FbxAMatrix m(c.t, c.r, c.s);
        EXPECT_EQ(m.GetT(), c.t);
        expect_near(m.GetS(), c.s, 1e-12);
        if (c.same_angles) expect_near(m.GetR(), c.r, 1e-9);
        // Rebuilding the matrix also checks the locked rows, whose angles are not compared.
        expect_near(FbxAMatrix(m.GetT(), m.GetR(), m.GetS()), m, 1e-12);
    }
}

TEST(FbxAMatrixTest, SettersReplaceTheirPart) {
    FbxAMatrix m = trs(1, 2, 3, 0, 0, 90, 2, 2, 2);
    m.SetT(FbxVector4(4, 5, 6));
    EXPECT_EQ(m.MultT(FbxVector4(1, 0, 0)), FbxVector4(4, 7, 6));
    // SetS drops the rotation as well: the point becomes (3,0,0) plus the translation (4,5,6),
    // with no quarter turn about Z. SetR below likewise drops the scale, giving (5,5,6) and not
    // (7,5,6). Only the translation outlives both calls.
    m.SetS(FbxVector4(3, 3, 3));
    EXPECT_EQ(m.MultT(FbxVector4(1, 0, 0)), FbxVector4(7, 5, 6));
    m.SetR(FbxVector4(0, 90, 0));
    EXPECT_EQ(m.MultT(FbxVector4(0, 0, 1)), FbxVector4(5, 5, 6));
    m.SetIdentity();
    EXPECT_EQ(m, FbxAMatrix());
}

TEST(FbxMatrixTest, MatchesTheAffineMatrixItIsMadeFrom) {
    const FbxAMatrix a = trs(1, -2, 3, 30, -45, 60, 1, 2, 0.5);
    const FbxAMatrix b = trs(-4, 5, 0.25, 10, 80, -170, 3, 1, 2);
    const FbxMatrix ma(a), mb(b), ab(a * b);
    EXPECT_EQ(ma * mb, ab);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(ma.Get(r, c), a.Get(r, c));
    const FbxVector4 p(0.3, -1.7, 2.9);
    // An affine matrix keeps W at 1, so the division in MultNormalize changes nothing here.
    expect_near(ma.MultNormalize(p), a.MultT(p), 1e-12);
}

TEST(FbxMatrixTest, MultNormalizeDividesByW) {
    // Values are listed row by row, so 0.5 sits at row 2, column 3 and feeds z into W. For
    // (2,4,2), W is 2 * 0.5 + 1 = 2, and dividing by it gives (1,2,1).
    const double values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1};
    const FbxMatrix m(values);
    EXPECT_EQ(m.MultNormalize(FbxVector4(2, 4, 2)), FbxVector4(1, 2, 1));
    EXPECT_EQ(m.Transpose().Get(3, 2), 0.5);
}

} // namespace
