/*
 * Checks the vector, matrix, transform, rectangle and random helpers by their results alone. Each
 * test builds values by hand and compares them with numbers worked out beforehand.
 * expect_vec3_near absorbs the float rounding that sin and cos of pi/2 leave in rotated vectors.
 */
#include "kiln2/kiln_geometry.h"
#include "kiln2/kiln_random.h"
#include "kiln2/kiln_type_transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979f;

// Compares each component with an absolute tolerance. The default 1e-5 fits results of size 1 to
// 10 after quarter-turn rotations, where cos(pi/2) is only near zero in float.
void expect_vec3_near(const vec3& a, const vec3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}

TEST(Vec, NormaliseZeroGivesXAxisAndOthersUnitLength)
{
    vec2 zero(0, 0);
    zero.normalise();
    EXPECT_EQ(zero, vec2(1, 0));
    vec2 up(0, 3);
    up.normalise();
    EXPECT_EQ(up, vec2(0, 1));
    vec2 diagonal(3, 4);
    // Only the length is checked for (3, 4), because 3/5 and 4/5 have no exact float form. The
    // zero vector becomes (1, 0) rather than dividing by zero.
    diagonal.normalise();
    EXPECT_NEAR(diagonal.length(), 1.0f, 1e-6f);
}

TEST(Vec, Vec3ArithmeticAndLengths)
{
    const vec3 a(1, 2, 3), b(4, 6, 8);
    EXPECT_EQ(a + b, vec3(5, 8, 11));
    EXPECT_EQ(b - a, vec3(3, 4, 5));
    EXPECT_EQ(a * 2.0f, vec3(2, 4, 6));
    EXPECT_EQ(2.0f * a, vec3(2, 4, 6));
    EXPECT_EQ(-a, vec3(-1, -2, -3));
    // b - a is (3, 4, 5): 9 + 16 + 25 = 50. The 2D form drops z, giving 9 + 16 = 25.
    EXPECT_FLOAT_EQ((b - a).length_squared(), 50.0f);
    EXPECT_FLOAT_EQ((b - a).length_squared_2d(), 25.0f);
    // IEEE float division 1 / 0 gives infinity rather than trapping.
    EXPECT_TRUE(std::isinf((a / 0.0f).x));
    vec3 c = a;
    c += b;
    c *= 2.0f;
    // (1, 2, 3) + (4, 6, 8) = (5, 8, 11), times 2 then over 4 gives (2.5, 4, 5.5).
    c /= 4.0f;
    EXPECT_EQ(c, vec3(2.5f, 4, 5.5f));
    EXPECT_EQ(c[2], 5.5f);
}

TEST(VecDeathTest, IndexOutOfRangeAsserts)
{
    vec3 v;
    // EXPECT_DEATH matches the assertion text "i < 3" in the dying child's output. Index 3 is one
    // past the last element.
    EXPECT_DEATH(v[3] = 1.0f, "i < 3");
    matrix33 m;
    EXPECT_DEATH(m[5], "i < 3");
}

TEST(Matrix33, RotationProductsAndTranspose)
{
    matrix33 r;
    r.set_rotation_z(pi / 2);
    expect_vec3_near(r * vec3(1, 0, 0), vec3(0, 1, 0));
    // The row-vector product rotates the other way.
    expect_vec3_near(vec3(1, 0, 0) * r, vec3(0, -1, 0));
    // r * r turns by a full pi, so the x axis goes to (-1, 0, 0).
    matrix33 half = r * r;
    expect_vec3_near(half * vec3(1, 0, 0), vec3(-1, 0, 0));
    const matrix33 zero;
    // A default-built matrix33 has all-zero rows, not identity, so row 1 equals a default vec3.
    EXPECT_EQ(zero[1], vec3());
}

TEST(Transform, ComposeParentAndChild)
{
    transform parent;
    parent.set_rotation(pi / 2);
    parent.position = vec3(10, 0, 0);
    transform child;
    child.set_rotation(pi / 2);
    child.position = vec3(1, 0, 0);
    // The child's offset (1, 0, 0), turned by the parent's quarter turn, becomes (0, 1, 0). Added
    // to the parent's position it gives (10, 1, 0), and the angles add to pi.
    const transform world = parent * child;
    expect_vec3_near(world.position, vec3(10, 1, 0));
    EXPECT_NEAR(world.get_rotation(), pi, 1e-6f);
    expect_vec3_near(world.matrix * vec3(1, 0, 0), vec3(-1, 0, 0));
}

TEST(Transform, LerpTakesThePlainAngleNotTheShortArc)
{
    transform a, b, out;
    a.set_rotation(3.0f);
    a.position = vec3(0, 0, 0);
    b.set_rotation(-3.0f);
    b.position = vec3(10, -20, 4);
    // Halfway between 3 and -3 is the plain average 0, not a point near pi. Position (0, 0, 0) to
    // (10, -20, 4) gives (5, -10, 2) at 0.5.
    lerp_transform(a, b, 0.5f, out);
    EXPECT_FLOAT_EQ(out.get_rotation(), 0.0f);
    expect_vec3_near(out.position, vec3(5, -10, 2));
    expect_vec3_near(out.matrix * vec3(1, 0, 0), vec3(1, 0, 0));
    transform turned;
    // rotate_by adds to the stored angle: 1 + 0.5 = 1.5.
    turned.rotate_by(1.0f);
    turned.rotate_by(0.5f);
    EXPECT_FLOAT_EQ(turned.get_rotation(), 1.5f);
}

TEST(Geometry, PointInRotatedRectWithStrictEdges)
{
    transform t;
    t.position = vec3(100, 50, 0);
    t.set_rotation(pi / 2);
    rect_data r;
    // set(20, 10) stores 20² + 10² = 400 + 100 = 500 as radius_squared.
    r.set(20, 10);
    EXPECT_FLOAT_EQ(r.radius_squared, 500.0f);
    // Turned a quarter: the long side now runs along y.
    EXPECT_TRUE(is_point_in_rect(t, r, vec3(100, 65, 0)));
    EXPECT_FALSE(is_point_in_rect(t, r, vec3(115, 50, 0)));
    // Only x and y are tested: z = 7 does not move the point out.
    EXPECT_TRUE(is_point_in_rect(t, r, vec3(105, 50, 7)));

    transform flat;
    rect_data square;
    square.set(10, 10);
    // Edges are strict: x = 10 equals the half extent, so the point counts as outside.
    EXPECT_FALSE(is_point_in_rect(flat, square, vec3(10, 0, 0)));  // on the edge
    EXPECT_FALSE(is_point_in_rect(flat, square, vec3(10, 10, 0))); // on the corner circle
    EXPECT_TRUE(is_point_in_rect(flat, square, vec3(9.9f, -9.9f, 0)));
    // dx = 3 and dy = 4 give 25. The z difference of 10 is ignored.
    EXPECT_FLOAT_EQ(distance_squared_2d(vec3(1, 1, 5), vec3(4, 5, -5)), 25.0f);
}

TEST(Random, GeneratorSequenceAndRange)
{
    // state * 214013 + 2531011, bits 16..30: seed 1 starts 41, 18467, 6334.
    kiln::srand(1);
    EXPECT_EQ(kiln::rand(), 41);
    EXPECT_EQ(kiln::rand(), 18467);
    EXPECT_EQ(kiln::rand(), 6334);
    kiln::srand(12345);
    int highest = 0;
    // 100000 draws check that no value is negative and that the largest one reaches rand_max
    // exactly.
    for (int i = 0; i < 100000; ++i) {
        const int v = kiln::rand();
        ASSERT_GE(v, 0);
        highest = std::max(highest, v);
    }
    EXPECT_EQ(highest, kiln::rand_max);
}

TEST(Random, FloatsCoverTheClosedRange)
{
    // A range with equal ends returns that end.
    EXPECT_EQ(random_float(2.0f, 2.0f), 2.0f);
    kiln::srand(7);
    bool reached_one = false;
    // The loop stops at the first 1.0, which shows that the upper bound is reachable. 200000 draws
    // cap the search.
    for (int i = 0; i < 200000 && !reached_one; ++i) {
        const float f = random_float(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        reached_one = f == 1.0f;
    }
    EXPECT_TRUE(reached_one);
}
