#pragma once
// The animation documents of one scene load, each read and parsed once however many objects of
// the scene show it. While such a load is open, c_anim_set::load builds every set from these
// readings; the objects still get sets of their own, so each animates independently.

#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_xml_parse.h"

#include <memory>
#include <string>
#include <unordered_map>

class c_anim_documents
{
public:
    struct reading
    {
        c_xml_document m_document;
        bool m_read_well = false; // the file was read and parsed
    };

    // Opens the load; loads nest, the inner one reading for itself until it closes.
    c_anim_documents() : m_p_outer(s_p_open) { s_p_open = this; }
    ~c_anim_documents() { s_p_open = m_p_outer; }
    c_anim_documents(const c_anim_documents&) = delete;
    c_anim_documents& operator=(const c_anim_documents&) = delete;

    // The innermost open load, or null outside every load.
    static c_anim_documents* open() { return s_p_open; }

    // The reading of path, from the file the first time it is asked for.
    reading& get(const std::string& path)
    {
        std::unique_ptr<reading>& entry = m_readings[path];
        if (!entry) {
            entry.reset(KILN_NEW reading);
            entry->m_read_well = entry->m_document.load_file(path);
        }
        return *entry;
    }

private:
    static inline c_anim_documents* s_p_open = nullptr;
    c_anim_documents* m_p_outer;
    std::unordered_map<std::string, std::unique_ptr<reading>> m_readings;
};
