// 4 x 4 matrices (row vectors, translation in 12-14) and the transformation.

#include "foundation/Matrix4x4.h"
#include "foundation/Transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Maths;

namespace
{
constexpr float g_fHalfPi = std::numbers::pi_v<float> / 2.0f;

// Elements are stored row by row, so row r and column c are at index 4 * r + c.
CMatrix4x4 FromElements(const float (&_Elements)[16])
{
    CMatrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = _Elements[i];
    return m;
}

// With the default tolerance of 0 only equal values pass, though -0 still counts as 0.
void ExpectElements(const float (&_Expected)[16], const CMatrix4x4& _Matrix, float _fTolerance = 0.0f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(_Expected[i], _Matrix[i], _fTolerance) << "element " << i;
}

// A tolerance is needed because the cosine of the float nearest to half pi is about -4.4e-8, not
// 0.
void ExpectPoint(float _x, float _y, float _z, const CFloat3& _v)
{
    EXPECT_NEAR(_x, _v.x, 1e-6f);
    EXPECT_NEAR(_y, _v.y, 1e-6f);
    EXPECT_NEAR(_z, _v.z, 1e-6f);
}
} // namespace

TEST(Matrix4x4, NewMatrixIsZeroAndIdentityIsShared)
{
    const CMatrix4x4 m;
    ExpectElements({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, m);
    ExpectElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, CMatrix4x4::GetIdentity());
    EXPECT_EQ(&CMatrix4x4::GetIdentity(), &CMatrix4x4::GetIdentity());
    CMatrix4x4 n;
    EXPECT_EQ(&n[0], n.GetData());
}

TEST(Matrix4x4, ProductIsRowByColumn)
{
    float a[16], b[16];
    for (int i = 0; i < 16; ++i)
    {
        a[i] = float(i + 1);
        b[i] = float(i + 17);
    }
    // The first element is row 0 of a times column 0 of b: 1 * 17 + 2 * 21 + 3 * 25 + 4 * 29 =
    // 250.
    const float expected[16] = {250, 260,  270,  280,  618,  644,  670,  696,
                                986, 1028, 1070, 1112, 1354, 1412, 1470, 1528};
    ExpectElements(expected, FromElements(a) * FromElements(b));

    CMatrix4x4 m = FromElements(a);
    // MultiplyBy puts its argument on the right, so m becomes a * b.
    m.MultiplyBy(FromElements(b));
    ExpectElements(expected, m);

    // Multiplying a matrix by itself reads every input first.
    CMatrix4x4 square = FromElements(a);
    square.MultiplyBy(square);
    const CMatrix4x4 reference = FromElements(a) * FromElements(a);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(reference[i], square[i]);
}

TEST(Matrix4x4, ProductAppliesTheLeftMatrixFirst)
{
    CMatrix4x4 rotate;
    rotate.SetRotationZ(g_fHalfPi);
    CMatrix4x4 translate;
    translate.SetTranslation(CFloat3(10.0f, 0.0f, 0.0f));

    // Rotate (1, 0, 0) to (0, 1, 0), then move it.
    ExpectPoint(10.0f, 1.0f, 0.0f, (rotate * translate).TransformPoint(CFloat3(1.0f, 0.0f, 0.0f)));
    // Move it to (11, 0, 0), then rotate.
    ExpectPoint(0.0f, 11.0f, 0.0f, (translate * rotate).TransformPoint(CFloat3(1.0f, 0.0f, 0.0f)));
}

TEST(Matrix4x4, RotationsPutSineAndCosineInPlace)
{
    const float fAngle = 0.5f;
    const float c = float(std::cos(double(fAngle)));
    const float s = float(std::sin(double(fAngle)));
    // One matrix serves all three setters without a reset, so each must write the elements that
    // the previous rotation filled.
    CMatrix4x4 m;
    m.SetRotationX(fAngle);
    ExpectElements({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1}, m);
    m.SetRotationY(fAngle);
    ExpectElements({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}, m);
    m.SetRotationZ(fAngle);
    ExpectElements({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, m);

    // Rotate* multiplies on the right.
    CMatrix4x4 t;
    t.SetTranslation(CFloat3(1.0f, 2.0f, 3.0f));
    t.RotateZ(g_fHalfPi);
    // The origin first moves to (1, 2, 3); the quarter turn about Z then takes (x, y) to (-y, x),
    // which gives (-2, 1, 3).
    ExpectPoint(-2.0f, 1.0f, 3.0f, t.TransformPoint(CFloat3(0.0f, 0.0f, 0.0f)));
    // Without this the new rotation would be multiplied onto the earlier translation and turn.
    t.SetIdentity();
    t.RotateX(g_fHalfPi);
    ExpectPoint(0.0f, 0.0f, 1.0f, t.TransformPoint(CFloat3(0.0f, 1.0f, 0.0f)));
    t.SetIdentity();
    t.RotateY(g_fHalfPi);
    ExpectPoint(0.0f, 0.0f, -1.0f, t.TransformPoint(CFloat3(1.0f, 0.0f, 0.0f)));
}

TEST(Matrix4x4, TransformPointIgnoresTheFourthColumn)
{
    const CMatrix4x4 m = FromElements({2, 0, 0, 9, 0, 3, 0, 9, 0, 0, 4, 9, 5, 6, 7, 9});
    // x is 1 * 2 + 5 = 7, y is 2 * 3 + 6 = 12 and z is 3 * 4 + 7 = 19. The fourth column would
    // give w = 63, and a division by it would change all three.
    ExpectPoint(7.0f, 12.0f, 19.0f, m.TransformPoint(CFloat3(1.0f, 2.0f, 3.0f)));
}

TEST(Matrix4x4, ScaleFlipAndTranslationTouchOnlyTheirElements)
{
    CMatrix4x4 m = FromElements({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Only the diagonal element is multiplied, not its row: m[0] goes from 1 to 2 while m[1] stays
    // 2. On a rotated matrix the sines therefore keep their size.
    m.ScaleX(2.0f);
    m.ScaleY(3.0f);
    m.ScaleZ(0.5f);
    ExpectElements({2, 2, 3, 4, 5, 18, 7, 8, 9, 10, 5.5f, 12, 13, 14, 15, 16}, m);
    m.FlipX();
    m.FlipY();
    m.FlipZ();
    ExpectElements({-2, 2, 3, 4, 5, -18, 7, 8, 9, 10, -5.5f, 12, 13, 14, 15, 16}, m);
    // The scale is read straight from the diagonal, so it keeps the signs of the flips; row
    // lengths would lose them.
    const CFloat3 scale = m.GetScale();
    EXPECT_EQ(-2.0f, scale.x);
    EXPECT_EQ(-18.0f, scale.y);
    EXPECT_EQ(-5.5f, scale.z);

    // Translate adds to what is there: 13 + 1, 14 - 1 and 15 + 0.5.
    m.Translate(1.0f, -1.0f, 0.5f);
    ExpectPoint(14.0f, 13.0f, 15.5f, m.GetTranslation());
    // Clearing also resets m[15] from 16 to 1, besides zeroing elements 12 to 14.
    m.ClearTranslation();
    ExpectElements({-2, 2, 3, 4, 5, -18, 7, 8, 9, 10, -5.5f, 12, 0, 0, 0, 1}, m);
}

TEST(Matrix4x4, OrthographicMapsTheScreenToClipSpace)
{
    // The 2D camera over a 1024 x 768 area: y grows downwards, z from -1 to 1.
    CMatrix4x4 projection;
    projection.SetTranslation(CFloat3(5.0f, 6.0f, 7.0f)); // overwritten
    // The negative height turns y around. Depth becomes z * 0.5 + 0.5, so -1 to 1 maps to 0 to 1.
    projection.SetOrthographic(1024.0f, -768.0f, -1.0f, 1.0f);
    ExpectElements({2.0f / 1024.0f, 0, 0, 0, 0, -2.0f / 768.0f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 1},
                   projection);

    CMatrix4x4 view;
    // The view moves the middle of the area to the origin before the projection scales it. The
    // corner (0, 0) becomes (-512, -384) and then (-1, 1).
    view.SetTranslation(CFloat3(-512.0f, -384.0f, 0.0f));
    const CMatrix4x4 screen = view * projection;
    ExpectPoint(-1.0f, 1.0f, 0.0f, screen.TransformPoint(CFloat3(0.0f, 0.0f, -1.0f)));
    ExpectPoint(1.0f, -1.0f, 1.0f, screen.TransformPoint(CFloat3(1024.0f, 768.0f, 1.0f)));
    ExpectPoint(0.0f, 0.0f, 0.5f, screen.TransformPoint(CFloat3(512.0f, 384.0f, 0.0f)));
}

TEST(Transformation, NewTransformationGivesTheIdentity)
{
    const CTransformation t;
    ExpectElements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, t.GetMatrix());
    EXPECT_EQ(1.0f, t.GetScale().y);
    EXPECT_TRUE(t.GetPosition().IsNull());
}

TEST(Transformation, ScaleTouchesOnlyTheDiagonal)
{
    CTransformation t;
    t.SetRotationZ(g_fHalfPi);
    // The scale is set after the rotation, yet m[1] and m[4] must not grow to 2 and -2. The
    // doubled cosine is still only about -9e-8, hence the tolerance on m[0] and m[5].
    t.SetScaleX(2.0f);
    t.SetScaleY(2.0f);
    t.SetScaleZ(1.0f);
    const CMatrix4x4& m = t.GetMatrix();
    EXPECT_NEAR(0.0f, m[0], 1e-6f);
    EXPECT_EQ(1.0f, m[1]); // the sine keeps its unscaled value
    EXPECT_EQ(-1.0f, m[4]);
    EXPECT_NEAR(0.0f, m[5], 1e-6f);
    EXPECT_EQ(1.0f, m[10]);

    t.SetRotationZ(0.0f);
    // The position goes into elements 12 to 14 as given; the scale of 2 does not double it.
    t.SetPosition(CFloat3(4.0f, 5.0f, 6.0f));
    ExpectElements({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1}, t.GetMatrix());
}

TEST(Transformation, RotatesAboutXThenYThenZ)
{
    CTransformation t;
    // The point tells the orders apart: with Y first, (0, 1, 0) would stay put and then turn to
    // (0, 0, 1) about X.
    t.SetRotationX(g_fHalfPi);
    t.SetRotationY(g_fHalfPi);
    // (0, 1, 0) turns to (0, 0, 1) about X, then to (1, 0, 0) about Y.
    ExpectPoint(1.0f, 0.0f, 0.0f, t.GetMatrix().TransformPoint(CFloat3(0.0f, 1.0f, 0.0f)));

    CTransformation u;
    // Added angles sum up, so two eighth turns make a quarter turn. Had Z been applied before Y,
    // the result would be (0, 1, 0).
    u.AddRotationY(g_fHalfPi / 2.0f);
    u.AddRotationY(g_fHalfPi / 2.0f);
    u.AddRotationZ(g_fHalfPi);
    u.AddRotationX(0.0f);
    // (1, 0, 0) turns to (0, 0, -1) about Y; Z leaves it.
    ExpectPoint(0.0f, 0.0f, -1.0f, u.GetMatrix().TransformPoint(CFloat3(1.0f, 0.0f, 0.0f)));
}

TEST(Transformation, EverySetterInvalidatesTheCachedMatrix)
{
    CTransformation t;
    // The result is dropped on purpose: this call builds the matrix, so a Translate that failed to
    // mark it stale would show in the next read.
    t.GetMatrix();
    t.Translate(CFloat3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(1.0f, t.GetMatrix()[12]);
    t.Translate(CFloat3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(2.0f, t.GetMatrix()[12]);
    EXPECT_EQ(2.0f, t.GetPosition().x);

    // Multiplying starts from the initial scale of 1, and a flip changes only the sign: 1 * 3 = 3,
    // then -3.
    t.MultiplyScaleX(3.0f);
    EXPECT_EQ(3.0f, t.GetMatrix()[0]);
    t.FlipScaleX();
    EXPECT_EQ(-3.0f, t.GetMatrix()[0]);
    t.MultiplyScaleY(4.0f);
    t.FlipScaleY();
    EXPECT_EQ(-4.0f, t.GetMatrix()[5]);
    t.MultiplyScaleZ(5.0f);
    t.FlipScaleZ();
    EXPECT_EQ(-5.0f, t.GetMatrix()[10]);
    EXPECT_EQ(-5.0f, t.GetScale().z);
}
