/*
 * Small float vectors for 2D and 3D positions and directions, with componentwise arithmetic,
 * lengths and exact equality. vec2 can normalise itself; vec3 adds indexed access, in-place
 * operators and squared lengths, one of them ignoring z. Both default to zero.
 */
#pragma once

#include "kiln2/kiln_assert.h"

#include <cmath>

struct vec2
{
    float x = 0.0f;
    float y = 0.0f;

    vec2() = default;
    vec2(float x_, float y_) : x(x_), y(y_) {}

    vec2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    float length() const { return std::sqrt(x * x + y * y); }

    // A zero vector has no direction; it becomes the x axis.
    void normalise()
    {
        // For (3, 4) the length is 5 and the vector becomes (0.6, 0.8); a NaN length also fails
        // the test and gives the x axis.
        const float l = length();
        if (l > 0.0f)
            *this /= l;
        else
            *this = vec2(1.0f, 0.0f);
    }

    // Exact comparison with no tolerance: values reached by different arithmetic can compare
    // unequal, -0 equals 0, and a NaN component makes a vector unequal even to itself.
    bool operator==(const vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const vec2& o) const { return !(*this == o); }
};

inline vec2 operator-(const vec2& a, const vec2& b) { return vec2(a.x - b.x, a.y - b.y); }
inline vec2 operator-(const vec2& a) { return vec2(-a.x, -a.y); }
inline vec2 operator+(const vec2& a, const vec2& b) { return vec2(a.x + b.x, a.y + b.y); }
inline vec2 operator*(const vec2& a, float s) { return vec2(a.x * s, a.y * s); }
inline vec2 operator*(float s, const vec2& a) { return a * s; }

struct vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    vec3() = default;
    vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](unsigned i)
    {
        KILN_ASSERT(i < 3);
        // 0 gives x, 1 gives y, and any other index that gets past the assert gives z.
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](unsigned i) const
    {
        KILN_ASSERT(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    vec3& operator+=(const vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    vec3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    float length() const { return std::sqrt(length_squared()); }
    float length_squared() const { return x * x + y * y + z * z; }
    // The squared length in the xy plane only, so z is ignored; comparing it with a squared radius
    // needs no square root.
    float length_squared_2d() const { return x * x + y * y; }

    bool operator==(const vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const vec3& o) const { return !(*this == o); }
};

inline vec3 operator+(const vec3& a, const vec3& b) { return vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline vec3 operator-(const vec3& a, const vec3& b) { return vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline vec3 operator*(const vec3& a, float s) { return vec3(a.x * s, a.y * s, a.z * s); }
inline vec3 operator*(float s, const vec3& a) { return a * s; }
// No test for zero: infinities or NaNs come out, as with plain floats.
inline vec3 operator/(const vec3& a, float s) { return vec3(a.x / s, a.y / s, a.z / s); }
inline vec3 operator-(const vec3& a) { return vec3(-a.x, -a.y, -a.z); }
