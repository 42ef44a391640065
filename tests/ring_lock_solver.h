#pragma once
// Solves the fifth chapter's ring lock as a player would, one press at a time. Each ring's five
// tiles (its four quarters and its spare) are a permutation of the numbers 1 to 5, so the whole
// lock is one of 120^3 arrangements. A table of every arrangement's distance from the nearest
// solved one (the 120 in which the three rings agree) is built breadth first over the inverse
// moves: a ring turned back is three turns, the spare exchange undoes itself. From any
// arrangement some press then lowers the distance by one.

#include "h/cgamepuzzlec5p7.h"

#include "kiln2/kiln_assert.h"

#include <array>
#include <cstdint>
#include <vector>

class c_ring_lock_solver
{
public:
    // A press: turn ring 0, 1 or 2, or exchange the spares.
    enum move : int
    {
        turn_outer = 0,
        turn_middle = 1,
        turn_inner = 2,
        exchange = 3,
    };

    static constexpr int perms = 120;
    static constexpr int states = perms * perms * perms;
    static constexpr uint8_t unknown = 255;

    c_ring_lock_solver()
    {
        build_permutations();
        build_distances();
    }

    // Moves to the nearest solved arrangement.
    int distance(const c_game_puzzle_c5_p7& lock) const { return m_distance[static_cast<size_t>(state_of(lock))]; }

    // A press that brings the lock one move nearer; the lock must not be solved yet.
    move next_move(const c_game_puzzle_c5_p7& lock) const
    {
        const int s = state_of(lock);
        const int d = m_distance[static_cast<size_t>(s)];
        KILN_ASSERT(d != 0 && d != unknown);
        for (int m = turn_outer; m <= exchange; ++m)
            if (m_distance[static_cast<size_t>(apply(static_cast<move>(m), s))] + 1 == d)
                return static_cast<move>(m);
        KILN_ASSERT(0);
        return exchange;
    }

private:
    std::vector<std::array<uint8_t, 5>> m_perm; // by index: the number (0..4) at each position
    std::vector<int> m_index_of;               // by base-5 code of a permutation
    int m_turned[perms] = {};                  // a ring's permutation after one quarter turn
    int m_exchanged[perms] = {};               // after its position 0 and spare trade places
    std::vector<uint8_t> m_distance;

    static int code(const std::array<uint8_t, 5>& p)
    {
        int c = 0;
        for (uint8_t v : p)
            c = c * 5 + v;
        return c;
    }

    // Position g of ring k is slot 3g + k: quarters 0 to 3, then the spare.
    int state_of(const c_game_puzzle_c5_p7& lock) const
    {
        int s = 0;
        for (int k = 0; k < 3; ++k) {
            std::array<uint8_t, 5> p{};
            for (int g = 0; g < 5; ++g)
                p[static_cast<size_t>(g)] = static_cast<uint8_t>(lock.ring_slots[3 * g + k]->number - 1);
            s = s * perms + m_index_of[static_cast<size_t>(code(p))];
        }
        return s;
    }

    int apply(move m, int s) const
    {
        int r[3] = {s / (perms * perms), s / perms % perms, s % perms};
        if (m == exchange)
            for (int& ring : r)
                ring = m_exchanged[ring];
        else
            r[m] = m_turned[r[m]];
        return (r[0] * perms + r[1]) * perms + r[2];
    }

    void build_permutations()
    {
        m_index_of.assign(3125, -1);
        std::array<uint8_t, 5> p{0, 1, 2, 3, 4};
        do {
            m_index_of[static_cast<size_t>(code(p))] = static_cast<int>(m_perm.size());
            m_perm.push_back(p);
        } while (next_permutation(p));
        for (int i = 0; i < perms; ++i) {
            const std::array<uint8_t, 5>& a = m_perm[static_cast<size_t>(i)];
            // Slot k takes the tile of 3 + k, and so on round: position g takes g + 1's.
            const std::array<uint8_t, 5> turned{a[1], a[2], a[3], a[0], a[4]};
            const std::array<uint8_t, 5> exchanged{a[4], a[1], a[2], a[3], a[0]};
            m_turned[i] = m_index_of[static_cast<size_t>(code(turned))];
            m_exchanged[i] = m_index_of[static_cast<size_t>(code(exchanged))];
        }
    }

    static bool next_permutation(std::array<uint8_t, 5>& p)
    {
        int i = 3;
        while (i >= 0 && p[static_cast<size_t>(i)] >= p[static_cast<size_t>(i + 1)])
            --i;
        if (i < 0)
            return false;
        int j = 4;
        while (p[static_cast<size_t>(j)] <= p[static_cast<size_t>(i)])
            --j;
        std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
        for (int a = i + 1, b = 4; a < b; ++a, --b)
            std::swap(p[static_cast<size_t>(a)], p[static_cast<size_t>(b)]);
        return true;
    }

    // Breadth first from the solved arrangements; a state's predecessors under a move are the
    // state under the inverse move.
    void build_distances()
    {
        m_distance.assign(states, unknown);
        std::vector<int> frontier;
        for (int i = 0; i < perms; ++i) {
            const int s = (i * perms + i) * perms + i;
            m_distance[static_cast<size_t>(s)] = 0;
            frontier.push_back(s);
        }
        std::vector<int> next;
        for (uint8_t d = 1; !frontier.empty(); ++d) {
            next.clear();
            for (int s : frontier)
                for (int m = turn_outer; m <= exchange; ++m) {
                    int back = s;
                    for (int k = 0; k < (m == exchange ? 1 : 3); ++k)
                        back = apply(static_cast<move>(m), back);
                    if (m_distance[static_cast<size_t>(back)] == unknown) {
                        m_distance[static_cast<size_t>(back)] = d;
                        next.push_back(back);
                    }
                }
            frontier.swap(next);
        }
    }
};
