#pragma once
// XML documents: a RapidXML document together with the text buffers it parses in place, loaded
// from the working directory or the user folder and saved atomically.
//
// RapidXML is built without exceptions; its error hook must not return, so it throws a type of
// ours that only the loader catches. A document that fails to load is left empty.

#if defined(RAPIDXML_HPP_INCLUDED) && !defined(RAPIDXML_NO_EXCEPTIONS)
#error "include kiln2/kiln_xml_parse.h before any RapidXML header"
#endif
#ifndef RAPIDXML_NO_EXCEPTIONS
#define RAPIDXML_NO_EXCEPTIONS
#endif

#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

#include "kiln2/kiln_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

typedef rapidxml::xml_node<char> xml_node;
typedef rapidxml::xml_attribute<char> xml_attribute;

struct c_xml_parse_error
{
    const char* m_what;
    void* m_where;
};

namespace rapidxml
{
inline void parse_error_handler(const char* what, void* where) { throw c_xml_parse_error{what, where}; }
}

// The parser recurses once per open element, so a hostile file of nothing but start tags would
// exhaust the stack. The parse may use this much stack below the loader; real documents are a few
// dozen elements deep and need a small fraction of it.
constexpr size_t xml_parse_stack_budget = 256 * 1024;

class c_xml_document : public rapidxml::xml_document<char>
{
public:
    // Holds the declaration, so a document built for writing prints it first.
    c_xml_document()
    {
        set_allocator(allocate_pool_block, free_pool_block);
        add_declaration();
    }
    c_xml_document(const c_xml_document&) = delete;
    c_xml_document& operator=(const c_xml_document&) = delete;

    // Empties the document; every node and attribute of it is gone.
    void clear()
    {
        ++m_generation;
        rapidxml::xml_document<char>::clear();
    }

    // Changes whenever the document is emptied, so that a reader keeping a node of it can tell.
    uint32_t generation() const { return m_generation; }

    // A document from a path relative to the working directory. A missing file leaves the
    // document empty without a word; an unreadable or malformed one also prints a line. True
    // when the file was read and parsed.
    bool load_file(const std::string& path)
    {
        clear();
        const c_file::read_status status = c_file::read_whole_file(path, m_text, 1);
        if (status == c_file::read_status::ok)
            return parse_text(static_cast<char*>(m_text.data()), m_text.size() - 1, path);
        if (status == c_file::read_status::failed)
            std::printf("ERROR : file read error : %s\n", path.c_str());
        return false;
    }

    void load_user_file(const std::string& name)
    {
        clear();
        const std::string path = c_file::get_user_folder() + name;
        const c_file::read_status status = c_file::read_whole_file(path, m_user_file_text, 1);
        if (status == c_file::read_status::ok)
            parse_text(static_cast<char*>(m_user_file_text.data()), m_user_file_text.size() - 1, path);
        else if (status == c_file::read_status::failed)
            std::printf("ERROR : file read error : %s\n", path.c_str());
    }

    // False when the file could not be replaced; the old one is then intact.
    bool save_user_file(const std::string& name) const
    {
        const std::string text = print_text();
        return c_file::write_user_file(name, text.data(), static_cast<uint32_t>(text.size()));
    }

    // RapidXML's default printing: tab indentation, one element per line.
    std::string print_text() const
    {
        std::string text;
        rapidxml::print(std::back_inserter(text), *static_cast<const rapidxml::xml_document<char>*>(this), 0);
        return text;
    }

private:
    void add_declaration()
    {
        xml_node* declaration = allocate_node(rapidxml::node_declaration);
        declaration->append_attribute(allocate_attribute("version", "1.0"));
        declaration->append_attribute(allocate_attribute("encoding", "UTF-8"));
        append_node(declaration);
    }

    // Every element takes a node from the pool before the parser recurses into it, and the pool
    // asks for a new block at least every few hundred nodes: that is where the depth of the parse
    // is checked, against a stack limit set only while a parse runs.
    // The stack grows downwards; 0 when no parse runs.
    static inline thread_local uintptr_t m_parse_stack_limit = 0;

    static uintptr_t stack_position(void* frame) { return reinterpret_cast<uintptr_t>(frame); }

    static void* allocate_pool_block(std::size_t size)
    {
        if (stack_position(__builtin_frame_address(0)) < m_parse_stack_limit)
            throw c_xml_parse_error{"elements nested too deeply", nullptr};
        return ::operator new[](size);
    }

    static void free_pool_block(void* p) { ::operator delete[](p); }

    struct parse_stack_guard
    {
        explicit parse_stack_guard(uintptr_t position) { m_parse_stack_limit = position - xml_parse_stack_budget; }
        ~parse_stack_guard() { m_parse_stack_limit = 0; }
    };

    // text[size] is zero. A text document never holds a zero byte, so one inside the text
    // marks the file as broken rather than ending it early. A character reference can also
    // spell one (&#0;); it is refused the same way, or a string holding it would be written back
    // as a file that no longer loads.
    bool parse_text(char* text, uint32_t size, const std::string& name)
    {
        const char* reason = nullptr;
        if (std::memchr(text, 0, size)) {
            reason = "unexpected zero byte";
        } else {
            // Only texts with a character reference need the search after the parse.
            const bool has_references = holds_character_reference(text, size);
            parse_stack_guard guard(stack_position(__builtin_frame_address(0)));
            try {
                parse<0>(text);
                if (has_references && holds_zero_character())
                    reason = "character reference to zero";
            } catch (const c_xml_parse_error& e) {
                reason = e.m_what;
            }
        }
        if (reason) {
            clear();
            std::printf("ERROR : xml parse error : %s : %s\n", name.c_str(), reason);
        }
        return reason == nullptr;
    }

    // "&#" anywhere in text[0, size). Ampersands are rare, so a search for them alone runs at
    // the speed of the library's byte search, well ahead of a substring search.
    static bool holds_character_reference(const char* text, size_t size)
    {
        const char* const end = text + size;
        for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '&', end - p))); ++p)
            if (p + 1 != end && p[1] == '#')
                return true;
        return false;
    }

    // Every value of every node and attribute, walked without recursion: a deep document
    // must not exhaust the stack here either.
    bool holds_zero_character() const
    {
        const xml_node* node = first_node();
        while (node) {
            if (std::memchr(node->value(), 0, node->value_size()))
                return true;
            for (const xml_attribute* a = node->first_attribute(); a; a = a->next_attribute())
                if (std::memchr(a->value(), 0, a->value_size()))
                    return true;
            if (node->first_node()) {
                node = node->first_node();
                continue;
            }
            while (node && !node->next_sibling())
                node = node->parent() == this ? nullptr : node->parent();
            if (node)
                node = node->next_sibling();
        }
        return false;
    }

    c_file_buffer m_user_file_text;
    c_file_buffer m_text;
    uint32_t m_generation = 0;
};

// Prints the document over path (relative to the working directory), atomically. False when the
// file could not be replaced; the old one is then intact.
inline bool write_xml_document(const c_xml_document& document, const std::string& path)
{
    const std::string text = document.print_text();
    return c_file::write_file_atomic(path, text.data(), text.size());
}
