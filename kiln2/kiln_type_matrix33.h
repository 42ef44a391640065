/*
 * A 3 by 3 matrix stored as column vectors, with z rotations and products with vectors and other
 * matrices; transform builds its 2D rotations from it.
 */
#pragma once

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_type_vec.h"

#include <cmath>

// Three columns; m[i][j] is row j of column i.
struct matrix33
{
    vec3 columns[3];

    vec3& operator[](unsigned i)
    {
        KILN_ASSERT(i < 3);
        return columns[i];
    }
    const vec3& operator[](unsigned i) const
    {
        KILN_ASSERT(i < 3);
        return columns[i];
    }

    void set_identity()
    {
        columns[0] = vec3(1.0f, 0.0f, 0.0f);
        columns[1] = vec3(0.0f, 1.0f, 0.0f);
        columns[2] = vec3(0.0f, 0.0f, 1.0f);
    }

    // Counter-clockwise for positive angles.
    void set_rotation_z(float a)
    {
        const float c = std::cos(a);
        const float s = std::sin(a);
        // Column 0 is where the x axis goes: at a = pi/2 the columns become about (0, 1, 0) and
        // (-1, 0, 0), turning x into y.
        columns[0] = vec3(c, s, 0.0f);
        columns[1] = vec3(-s, c, 0.0f);
        columns[2] = vec3(0.0f, 0.0f, 1.0f);
    }
};

// Column-vector product.
inline vec3 operator*(const matrix33& m, const vec3& v)
{
    vec3 r;
    for (unsigned j = 0; j < 3; ++j)
        r[j] = m[0][j] * v.x + m[1][j] * v.y + m[2][j] * v.z;
    return r;
}

// Row-vector product: the transposed matrix, so the inverse for a rotation.
inline vec3 operator*(const vec3& v, const matrix33& m)
{
    vec3 r;
    for (unsigned i = 0; i < 3; ++i)
        r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z;
    return r;
}

inline matrix33 operator*(const matrix33& a, const matrix33& b)
{
    matrix33 r;
    // Column j of the product is a applied to column j of b, so (a * b) * v equals a * (b * v): b
    // acts first.
    for (unsigned j = 0; j < 3; ++j)
        r[j] = a * b[j];
    return r;
}
