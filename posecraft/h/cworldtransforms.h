#pragma once
// The world transform of every node of a list, each composed once: a node's parent is looked up
// by its position in the list and its result reused, so a frame costs one step per node however
// deep the tree, where a walk to the top per node would cost the depth squared on a long chain.
// Kept by the overlay between frames: after the first frame of a given size nothing allocates.

#include "kiln2/kiln_anim_node.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_transform.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class c_world_transforms
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Without the set's base transform, as c_anim_node::world_transform. A parent that is not
    // in the list, and a parent chain that comes back on itself, end the walk there: the node
    // is placed as if it had no parent.
    void compute(const c_ptr_vector<c_anim_node>& nodes)
    {
        const std::size_t n = nodes.size();
        m_worlds.resize(n);
        m_parents.assign(n, npos);
        m_state.assign(n, state_pending);
        index(nodes);
        for (std::size_t i = 0; i < n; ++i)
            m_parents[i] = nodes[i] ? find(nodes[i]->m_p_parent) : npos;

        for (std::size_t i = 0; i < n; ++i) {
            if (m_state[i] == state_done)
                continue;
            // Up to the first node already placed, then back down composing.
            m_chain.clear();
            const transform* above = nullptr;
            for (std::size_t j = i;;) {
                m_state[j] = state_on_walk;
                m_chain.push_back(j);
                const std::size_t p = m_parents[j];
                if (p == npos || m_state[p] == state_on_walk)
                    break;
                if (m_state[p] == state_done) {
                    above = &m_worlds[p];
                    break;
                }
                j = p;
            }
            for (auto it = m_chain.rbegin(); it != m_chain.rend(); ++it) {
                const c_anim_node* node = nodes[*it];
                transform& world = m_worlds[*it];
                if (!node)
                    world = transform();
                else if (above)
                    world = *above * node->m_local;
                else
                    world = node->m_local;
                m_state[*it] = state_done;
                above = &world;
            }
        }
    }

    std::size_t size() const { return m_worlds.size(); }
    const transform& world(std::size_t i) const { return m_worlds[i]; }
    // The list position of the node's parent; npos for none (or one outside the list).
    std::size_t parent(std::size_t i) const { return m_parents[i]; }

private:
    enum : uint8_t
    {
        state_pending,
        state_on_walk,
        state_done,
    };

    std::vector<transform> m_worlds;
    std::vector<std::size_t> m_parents;
    std::vector<uint8_t> m_state;
    std::vector<std::size_t> m_chain;
    // Node to list position, open addressing over a power of two at most half full.
    std::vector<std::pair<const c_anim_node*, std::size_t>> m_slots;
    unsigned m_shift = 64;

    std::size_t slot_of(const c_anim_node* node) const
    {
        const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node));
        return static_cast<std::size_t>(((key >> 4) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void index(const c_ptr_vector<c_anim_node>& nodes)
    {
        std::size_t capacity = 16;
        unsigned bits = 4;
        while (capacity < 2 * nodes.size()) {
            capacity *= 2;
            ++bits;
        }
        m_shift = 64 - bits;
        m_slots.assign(capacity, {nullptr, npos});
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!nodes[i])
                continue;
            std::size_t s = slot_of(nodes[i]);
            while (m_slots[s].first && m_slots[s].first != nodes[i])
                s = (s + 1) & mask;
            if (!m_slots[s].first)
                m_slots[s] = {nodes[i], i};
        }
    }

    std::size_t find(const c_anim_node* node) const
    {
        if (!node)
            return npos;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t s = slot_of(node);; s = (s + 1) & mask) {
            if (m_slots[s].first == node)
                return m_slots[s].second;
            if (!m_slots[s].first)
                return npos;
        }
    }
};
