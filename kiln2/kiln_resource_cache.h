#pragma once
// The platform's texture and material caches: entries are created pending, loaded a few per
// frame by the main loop, and never evicted until the cache is cleared.

#include "kiln2/kiln_ptr_container.h"

template <typename T> class c_resource_cache
{
public:
    c_ptr_list<T> m_loaded;  // in load order
    c_ptr_list<T> m_pending; // in request order

    T* add(T* entry) { return m_pending.add(entry); }

    bool has_pending() const { return !m_pending.empty(); }

    // The front pending entry loads and moves, undeleted, to the end of the loaded list.
    void load_next()
    {
        if (m_pending.empty())
            return;
        T* entry = m_pending.front();
        entry->load();
        m_loaded.add(m_pending.release(m_pending.begin()));
    }

    void clear()
    {
        m_loaded.clear();
        m_pending.clear();
    }

    // The first entry for which entry->matches(key...) holds, pending entries first.
    template <typename... K> T* find(const K&... key) const
    {
        for (T* entry : m_pending)
            if (entry->matches(key...))
                return entry;
        for (T* entry : m_loaded)
            if (entry->matches(key...))
                return entry;
        return nullptr;
    }
};
