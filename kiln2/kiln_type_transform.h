#pragma once

#include "kiln2/kiln_type_matrix33.h"
#include "kiln2/kiln_type_vec.h"

struct transform_base
{
    matrix33 matrix;
    vec3 position;

    transform_base() { matrix.set_identity(); }

    void set_identity() { matrix.set_identity(); }
    void set_rotation_z(float a) { matrix.set_rotation_z(a); }
};

// A 2D placement; the matrix always holds the z rotation by `rotation`.
struct transform : transform_base
{
    float rotation = 0.0f;

    float get_rotation() const { return rotation; }

    void set_rotation(float a)
    {
        rotation = a;
        update_matrix();
    }

    void rotate_by(float d)
    {
        rotation += d;
        update_matrix();
    }

    void update_matrix() { matrix.set_rotation_z(rotation); }

    // this is the parent: the child's placement expressed in this one's frame.
    transform operator*(const transform& child) const
    {
        transform r;
        r.rotation = rotation + child.rotation;
        r.matrix = matrix * child.matrix;
        r.position = position + matrix * child.position;
        return r;
    }
};

inline void lerp_vec3(const vec3& a, const vec3& b, float t, vec3& out)
{
    out = a + (b - a) * t;
}

// The angle is interpolated as a plain number, not along the shorter arc, in double precision.
inline void lerp_transform(const transform& a, const transform& b, float t, transform& out)
{
    lerp_vec3(a.position, b.position, t, out.position);
    const double angle = static_cast<double>(a.rotation) +
                         (static_cast<double>(b.rotation) - static_cast<double>(a.rotation)) * static_cast<double>(t);
    out.set_rotation(static_cast<float>(angle));
}
