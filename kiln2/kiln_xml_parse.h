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

// The parser recurses once per open element; deeper nesting than this would exhaust the stack
// on a hostile file long before any real document gets near it.
constexpr unsigned xml_max_depth = 1024;

// True when RapidXML's parse of the zero-terminated text cannot open more than `limit`
// elements at once. Follows the parser's own reading of the text (names, quoted attribute
// values, comments, CDATA, doctype, processing instructions), so its count is never lower
// than the parser's; wherever the parser would stop on an error this walk stops too.
inline bool xml_depth_within(const char* text, unsigned limit)
{
    using tables = rapidxml::internal::lookup_tables<0>;
    auto is_space = [](char c) { return tables::lookup_whitespace[static_cast<unsigned char>(c)] != 0; };
    auto is_name = [](char c) { return tables::lookup_node_name[static_cast<unsigned char>(c)] != 0; };
    auto is_attribute_name = [](char c) { return tables::lookup_attribute_name[static_cast<unsigned char>(c)] != 0; };

    unsigned depth = 0;
    const char* p = text;
    while ((p = std::strchr(p, '<')) != nullptr) {
        ++p;
        if (*p == '/') {
            // A closing tag; its name is not checked.
            for (++p; is_name(*p); ++p) {
            }
            while (is_space(*p))
                ++p;
            if (*p != '>')
                return true;
            ++p;
            if (depth > 0)
                --depth;
        } else if (*p == '?') {
            p = std::strstr(p + 1, "?>");
            if (!p)
                return true;
            p += 2;
        } else if (*p == '!') {
            if (p[1] == '-' && p[2] == '-') {
                p = std::strstr(p + 3, "-->");
                if (!p)
                    return true;
                p += 3;
            } else if (std::strncmp(p + 1, "[CDATA[", 7) == 0) {
                p = std::strstr(p + 8, "]]>");
                if (!p)
                    return true;
                p += 3;
            } else if (std::strncmp(p + 1, "DOCTYPE", 7) == 0 && is_space(p[8])) {
                for (p += 9; *p != '>'; ++p) {
                    if (*p == '\0')
                        return true;
                    if (*p == '[') {
                        int brackets = 1;
                        while (brackets > 0) {
                            ++p;
                            if (*p == '\0')
                                return true;
                            brackets += *p == '[' ? 1 : (*p == ']' ? -1 : 0);
                        }
                    }
                }
                ++p;
            } else {
                p = std::strchr(p + 1, '>');
                if (!p)
                    return true;
                ++p;
            }
        } else {
            // An element: name, attributes, then "/>" or ">" which opens its contents.
            if (!is_name(*p))
                return true;
            while (is_name(*p))
                ++p;
            while (is_space(*p))
                ++p;
            while (is_attribute_name(*p)) {
                while (is_attribute_name(*p))
                    ++p;
                while (is_space(*p))
                    ++p;
                if (*p != '=')
                    return true;
                ++p;
                while (is_space(*p))
                    ++p;
                if (*p != '"' && *p != '\'')
                    return true;
                p = std::strchr(p + 1, *p);
                if (!p)
                    return true;
                ++p;
                while (is_space(*p))
                    ++p;
            }
            if (*p == '>') {
                if (++depth > limit)
                    return false;
                ++p;
            } else if (p[0] == '/' && p[1] == '>') {
                p += 2;
            } else {
                return true;
            }
        }
    }
    return true;
}

class c_xml_document : public rapidxml::xml_document<char>
{
public:
    // Holds the declaration, so a document built for writing prints it first.
    c_xml_document() { add_declaration(); }
    c_xml_document(const c_xml_document&) = delete;
    c_xml_document& operator=(const c_xml_document&) = delete;

    // A document from a path relative to the working directory. A missing file leaves the
    // document empty without a word; an unreadable or malformed one also prints a line.
    void load_file(const std::string& path)
    {
        clear();
        const c_file::read_status status = c_file::read_whole_file(path, m_text, 1);
        if (status == c_file::read_status::ok)
            parse_text(static_cast<char*>(m_text.data()), m_text.size() - 1, path);
        else if (status == c_file::read_status::failed)
            std::printf("ERROR : file read error : %s\n", path.c_str());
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

    // text[size] is zero. A text document never holds a zero byte, so one inside the text
    // marks the file as broken rather than ending it early.
    void parse_text(char* text, uint32_t size, const std::string& name)
    {
        const char* reason = nullptr;
        if (std::memchr(text, 0, size))
            reason = "unexpected zero byte";
        else if (!xml_depth_within(text, xml_max_depth))
            reason = "elements nested too deeply";
        else {
            try {
                parse<0>(text);
            } catch (const c_xml_parse_error& e) {
                reason = e.m_what;
            }
        }
        if (reason) {
            clear();
            std::printf("ERROR : xml parse error : %s : %s\n", name.c_str(), reason);
        }
    }

    c_file_buffer m_user_file_text;
    c_file_buffer m_text;
};

// Prints the document over path (relative to the working directory), atomically. False when the
// file could not be replaced; the old one is then intact.
inline bool write_xml_document(const c_xml_document& document, const std::string& path)
{
    const std::string text = document.print_text();
    return c_file::write_file_atomic(path, text.data(), text.size());
}
