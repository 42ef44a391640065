#pragma once
// A pose: a stored local transform for some nodes of a set, such as a character's "default".
// Applying goes by each entry's position in the node list, so an entry the editor records
// keeps its node's position as well as its pointer.

#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstddef>
#include <cstdint>
#include <string>

class c_anim_pose
{
public:
    struct node_transform
    {
        uint16_t m_node_index = 0;
        c_anim_node* m_p_node = nullptr; // linked; null when the index points nowhere
        transform m_transform;

        node_transform() = default;
        node_transform(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "node_index", m_node_index);
            s.serialize(node, "transform", m_transform);
        }
    };

    c_ptr_vector<node_transform> m_transforms;
    std::string m_name;

    c_anim_pose() = default;
    c_anim_pose(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

    std::string get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }

    // Replaces the entries with one per node, in list order: its position, itself and a copy
    // of its local transform. Positions past 65534 cannot be recorded (nor saved); such nodes
    // are left out rather than recorded under a wrapped position.
    void capture(const c_ptr_vector<c_anim_node>& nodes)
    {
        m_transforms.clear();
        const std::size_t count = nodes.size() < 65535 ? nodes.size() : 65535;
        m_transforms.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            node_transform* entry = m_transforms.add(KILN_NEW node_transform);
            entry->m_node_index = static_cast<uint16_t>(i);
            entry->m_p_node = nodes[i];
            if (nodes[i])
                entry->m_transform = nodes[i]->m_local;
        }
    }

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "name", m_name);
        s.serialize_vector(ctx, node, "transforms", "transform", &m_transforms);
    }

    // Sets each named node's local transform; reaches the nodes by index, not by link.
    void apply(const c_ptr_vector<c_anim_node>& nodes) const
    {
        for (const node_transform* entry : m_transforms) {
            if (!entry || entry->m_node_index >= nodes.size())
                continue;
            if (c_anim_node* node = nodes[entry->m_node_index])
                node->m_local = entry->m_transform;
        }
    }

    // Moves each linked node the fraction t of the way towards the pose.
    void blend(float t) const
    {
        for (const node_transform* entry : m_transforms)
            if (entry && entry->m_p_node)
                lerp_transform(entry->m_p_node->m_local, entry->m_transform, t, entry->m_p_node->m_local);
    }
};
