#pragma once
// Hit tests on oriented rectangles.

#include "kiln2/kiln_type_transform.h"

struct rect_data
{
    float half_width = 0.0f;
    float half_height = 0.0f;
    float radius_squared = 0.0f; // of the circle through the corners

    void set(float half_width_, float half_height_)
    {
        half_width = half_width_;
        half_height = half_height_;
        radius_squared = half_width * half_width + half_height * half_height;
    }
};

inline float distance_squared_2d(const vec3& a, const vec3& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// A rectangle centred on t.position and turned by t.rotation; edges are outside.
inline bool is_point_in_rect(const transform& t, rect_data r, const vec3& p)
{
    if (!(distance_squared_2d(t.position, p) < r.radius_squared))
        return false;
    matrix33 inverse;
    inverse.set_rotation_z(-t.rotation);
    const vec3 q = inverse * (p - t.position);
    return -r.half_width < q.x && q.x < r.half_width && -r.half_height < q.y && q.y < r.half_height;
}
