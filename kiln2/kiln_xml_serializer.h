#pragma once
// One pass over one document, reading or writing: every persistent type describes its format
// once, in a serialize(ctx, serializer, node) that calls these overloads field by field.
//
// Writing: a scalar is an attribute of the node; a vector, colour or transform a child element
// named after the field with one attribute per component; a container a plural element holding
// one singular element per item. Reading takes a scalar from the attribute, else from the text of
// a child element of that name, else it is 0 (or empty).
//
// Numbers always use the C locale, whatever the process locale is.

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_type_rgba.h"
#include "kiln2/kiln_type_transform.h"
#include "kiln2/kiln_type_vec.h"
#include "kiln2/kiln_xml_parse.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class c_platform;

class c_xml_serializer
{
public:
    static constexpr uint8_t mode_read = 0;
    static constexpr uint8_t mode_write = 1;

    uint8_t m_mode;
    c_xml_document* m_p_document;

private:
    // Where find_text found its last attribute.
    xml_node* m_p_last_node = nullptr;
    xml_attribute* m_p_last_attribute = nullptr;
    uint32_t m_last_generation = 0;

public:

    c_xml_serializer(c_xml_document* document, uint8_t mode) : m_mode(mode), m_p_document(document)
    {
        KILN_ASSERT(document);
    }

    bool is_reading() const { return m_mode == mode_read; }
    bool is_writing() const { return m_mode == mode_write; }

    // Scalars.
    void serialize(xml_node* node, const char* name, uint8_t& value) { serialize_number(node, name, value); }
    void serialize(xml_node* node, const char* name, uint16_t& value) { serialize_number(node, name, value); }
    void serialize(xml_node* node, const char* name, uint32_t& value) { serialize_number(node, name, value); }
    void serialize(xml_node* node, const char* name, int& value) { serialize_number(node, name, value); }
    void serialize(xml_node* node, const char* name, short& value) { serialize_number(node, name, value); }
    void serialize(xml_node* node, const char* name, float& value) { serialize_number(node, name, value); }

    // The name's length is taken here, where a literal name makes it a constant.
    void serialize(xml_node* node, const char* name, std::string& value)
    {
        KILN_ASSERT(node);
        if (is_writing())
            write_string(node, name, value);
        else
            read_string(node, name, std::char_traits<char>::length(name), value);
    }

    // Integers are written with "%d" (an unsigned 32-bit value as its signed reading) and read
    // keeping the low bits of the number, so "70000" is 4464 for 16 bits and "-1" is 65535.
    // Text beyond 64 bits saturates instead of being undefined.
    template <typename T> void serialize_number(xml_node* node, const char* name, T& value)
    {
        static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 4, "a 32-bit number or smaller");
        KILN_ASSERT(node);
        if (is_writing())
            write_number(node, name, value);
        else
            read_number(node, name, std::char_traits<char>::length(name), value);
    }

    // Compound values: a child element with one attribute per component. Reading an absent
    // element leaves the value as it was; a present one sets every component.
    void serialize(xml_node* node, const char* name, vec2& value)
    {
        if (xml_node* e = compound_element(node, name)) {
            serialize(e, "x", value.x);
            serialize(e, "y", value.y);
        }
    }

    void serialize(xml_node* node, const char* name, vec3& value)
    {
        if (xml_node* e = compound_element(node, name)) {
            serialize(e, "x", value.x);
            serialize(e, "y", value.y);
            serialize(e, "z", value.z);
        }
    }

    void serialize(xml_node* node, const char* name, rgba& value)
    {
        if (xml_node* e = compound_element(node, name)) {
            serialize(e, "r", value.r);
            serialize(e, "g", value.g);
            serialize(e, "b", value.b);
            serialize(e, "a", value.a);
        }
    }

    // The matrix is not stored: reading rebuilds it from the angle.
    void serialize(xml_node* node, const char* name, transform& value)
    {
        if (xml_node* e = compound_element(node, name)) {
            serialize(e, "x", value.position.x);
            serialize(e, "y", value.position.y);
            serialize(e, "z", value.position.z);
            float rotation = value.get_rotation();
            serialize(e, "rotation", rotation);
            if (is_reading())
                value.set_rotation(rotation);
        }
    }

    // Reading applies every element of that name in turn, so the last one wins.
    template <typename T> void serialize_object(c_platform* ctx, xml_node* node, const char* name, T* object)
    {
        KILN_ASSERT(node && object);
        if (is_writing()) {
            object->serialize(ctx, *this, append_element(node, name));
        } else {
            const size_t name_size = std::strlen(name);
            for (xml_node* e = node->first_node(name, name_size); e; e = e->next_sibling(name, name_size))
                object->serialize(ctx, *this, e);
        }
    }

    // Reading appends to what the container already holds; callers empty it before a load.
    template <typename T>
    void serialize_list(c_platform* ctx, xml_node* node, const char* list_name, const char* item_name, c_ptr_list<T>* list)
    {
        serialize_sequence<T>(ctx, node, list_name, item_name, list);
    }

    template <typename T>
    void serialize_vector(c_platform* ctx, xml_node* node, const char* list_name, const char* item_name, c_ptr_vector<T>* vector)
    {
        serialize_sequence<T>(ctx, node, list_name, item_name, vector);
    }

    // Items carry their key as "index" and their object as an "object" child; a key read twice
    // keeps the later object.
    template <typename T>
    void serialize_map(c_platform* ctx, xml_node* node, const char* list_name, const char* item_name,
                       c_ptr_map<unsigned short, T>* map)
    {
        KILN_ASSERT(node && map);
        if (is_writing()) {
            xml_node* list = append_element(node, list_name);
            for (auto& entry : *map) {
                if (!entry.second)
                    continue;
                xml_node* item = append_element(list, item_name);
                unsigned short index = entry.first;
                serialize(item, "index", index);
                serialize_object(ctx, item, "object", entry.second);
            }
        } else if (xml_node* list = node->first_node(list_name)) {
            const size_t item_size = std::strlen(item_name);
            for (xml_node* item = list->first_node(item_name, item_size); item;
                 item = item->next_sibling(item_name, item_size)) {
                unsigned short index = 0;
                serialize(item, "index", index);
                if (xml_node* object = item->first_node("object"))
                    map->add(index, KILN_NEW T(ctx, *this, object));
            }
        }
    }

    void serialize_index_list(xml_node* node, const char* list_name, const char* item_name,
                              std::vector<unsigned short>* values)
    {
        KILN_ASSERT(node && values);
        if (is_writing()) {
            xml_node* list = append_element(node, list_name);
            for (unsigned short& value : *values)
                serialize(append_element(list, item_name), "value", value);
        } else if (xml_node* list = node->first_node(list_name)) {
            const size_t item_size = std::strlen(item_name);
            for (xml_node* item = list->first_node(item_name, item_size); item;
                 item = item->next_sibling(item_name, item_size)) {
                unsigned short value = 0;
                serialize(item, "value", value);
                values->push_back(value);
            }
        }
    }

    // Unlike serialize_map, a key read twice keeps the first transform.
    void serialize_transform_map(xml_node* node, const char* list_name, const char* item_name,
                                 std::map<unsigned short, transform>* map)
    {
        KILN_ASSERT(node && map);
        if (is_writing()) {
            xml_node* list = append_element(node, list_name);
            for (auto& entry : *map) {
                xml_node* item = append_element(list, item_name);
                unsigned short index = entry.first;
                serialize(item, "index", index);
                serialize(item, "value", entry.second);
            }
        } else if (xml_node* list = node->first_node(list_name)) {
            const size_t item_size = std::strlen(item_name);
            for (xml_node* item = list->first_node(item_name, item_size); item;
                 item = item->next_sibling(item_name, item_size)) {
                unsigned short index = 0;
                transform value;
                serialize(item, "index", index);
                serialize(item, "value", value);
                map->emplace(index, value);
            }
        }
    }

    // A typed text read as a document's integer or float is: atoi's and atof's readings in the
    // C locale, where a number too long for 64 bits saturates instead of being undefined.
    static long long integer_of(const std::string& text) { return read_integer(text.c_str()); }
    static float float_of(const std::string& text) { return read_float(text.c_str(), text.c_str() + text.size()); }

private:
    void write_string(xml_node* node, const char* name, const std::string& value)
    {
        // Cut at the first zero: a document holding one could not be read back.
        const size_t size = std::min(value.size(), std::strlen(value.c_str()));
        char* text = m_p_document->allocate_string(nullptr, size + 1);
        std::memcpy(text, value.data(), size);
        text[size] = '\0';
        append_attribute(node, name, text, size);
    }

    void read_string(xml_node* node, const char* name, size_t name_size, std::string& value)
    {
        size_t size = 0;
        const char* text = find_text(node, name, name_size, &size);
        value.assign(text ? text : "", size);
    }

    template <typename T> void write_number(xml_node* node, const char* name, T value)
    {
        // "%f" of the most negative float takes 47 characters.
        char text[64];
        int length;
        if constexpr (std::is_floating_point_v<T>) {
            const locale_t previous = uselocale(c_locale());
            length = std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
            uselocale(previous);
        } else {
            length = std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
        }
        KILN_ASSERT(length > 0 && static_cast<size_t>(length) < sizeof(text));
        append_attribute(node, name, m_p_document->allocate_string(text, length + 1), length);
    }

    template <typename T> void read_number(xml_node* node, const char* name, size_t name_size, T& value)
    {
        size_t size = 0;
        const char* text = find_text(node, name, name_size, &size);
        if constexpr (std::is_floating_point_v<T>) {
            value = text ? read_float(text, text + size) : 0.0f;
        } else {
            const long long number = text ? read_integer(text) : 0;
            value = static_cast<T>(static_cast<unsigned long long>(number));
        }
    }

    static locale_t c_locale()
    {
        static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return s_locale;
    }

    static bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

    // atoi's reading (leading white space, a sign, the digits up to the first other character,
    // 0 when there are none), saturating like strtoll where the number leaves 64 bits.
    static long long read_integer(const char* p)
    {
        while (is_c_space(*p))
            ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        const unsigned long long limit = negative ? 1ull + static_cast<unsigned long long>(LLONG_MAX) : LLONG_MAX;
        unsigned long long n = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            const unsigned digit = static_cast<unsigned>(*p - '0');
            if (n > (limit - digit) / 10) {
                n = limit;
                while (*p >= '0' && *p <= '9')
                    ++p;
                break;
            }
            n = n * 10 + digit;
        }
        return negative ? static_cast<long long>(0ull - n) : static_cast<long long>(n);
    }

    // atof's reading in the C locale, exact to the last bit. Plain decimal texts (all that the
    // engine writes) go to std::from_chars, which rounds correctly as strtof does and knows no
    // locale; a leading '+' is skipped for it. Everything else (hexadecimal, "inf" and "nan",
    // texts whose value leaves the float range, where strtof saturates, and no number at all)
    // goes to strtof itself. text[0, end) is the value; text[end] is a zero.
    static float read_float(const char* text, const char* end)
    {
        const char* p = text;
        while (is_c_space(*p))
            ++p;
        const char* number = *p == '+' ? p + 1 : p;
        const char* digits = *number == '-' && number == p ? number + 1 : number;
        const bool plain = (is_digit(*digits) && !(digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) ||
                           (*digits == '.' && is_digit(digits[1]));
        if (plain) {
            float value = 0.0f;
            if (read_short_decimal(digits, end, digits != number, value))
                return value;
            const std::from_chars_result r = std::from_chars(number, end, value);
            if (r.ec == std::errc())
                return value;
        }
        return strtof_l(text, nullptr, c_locale());
    }

    // Digits, an optional point and more digits, as "%f" writes them, read with one division:
    // when the digits fit a double's 53 bits and the divisor is a power of ten a double holds
    // exactly, the quotient is the double nearest the text. That double rounds to the float
    // nearest the text unless it lies exactly halfway between two floats, where the text itself
    // may not. False for that case, for exponents and for long texts; the general reading
    // takes them.
    static bool read_short_decimal(const char* p, const char* end, bool negative, float& value)
    {
        constexpr int max_digits = 19; // 10^19 - 1 still fits 64 bits
        static constexpr double powers_of_ten[max_digits + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                                                 1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                                                 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
        const char* const start = p;
        uint64_t mantissa = 0;
        for (; p != end && is_digit(*p); ++p)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        const char* const point = p;
        if (p != end && *p == '.')
            for (++p; p != end && is_digit(*p); ++p)
                mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        const bool has_point = point != p;
        const int fraction = has_point ? static_cast<int>(p - point - 1) : 0;
        if (p - start - has_point > max_digits || mantissa > (uint64_t(1) << 53))
            return false;
        if (p != end && (*p == 'e' || *p == 'E'))
            return false;
        const double d = static_cast<double>(mantissa) / powers_of_ten[fraction];
        // Zero, or between 1e-19 and 2^53: well inside the normal float range either way.
        if (d == 0.0) {
            value = negative ? -0.0f : 0.0f;
            return true;
        }
        // Below the float's 24 bits a double has 29 more; halfway is the top one of them alone.
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof(bits));
        constexpr uint64_t below_float = (uint64_t(1) << 29) - 1;
        if ((bits & below_float) == uint64_t(1) << 28)
            return false;
        value = static_cast<float>(negative ? -d : d);
        return true;
    }

    // The attribute, else the text of the first child element of that name; null when neither.
    // Fields are read in the order they were written, so the attribute after the one found last
    // is tried first.
    const char* find_text(xml_node* node, const char* name, size_t name_size, size_t* size)
    {
        const rapidxml::xml_base<char>* found = nullptr;
        if (m_p_last_node == node && m_p_last_attribute && m_last_generation == m_p_document->generation()) {
            xml_attribute* next = m_p_last_attribute->next_attribute();
            if (next && next->name_size() == name_size && std::memcmp(next->name(), name, name_size) == 0)
                found = next;
        }
        if (!found)
            found = node->first_attribute(name, name_size);
        if (found) {
            m_p_last_node = node;
            m_last_generation = m_p_document->generation();
            m_p_last_attribute = static_cast<xml_attribute*>(const_cast<rapidxml::xml_base<char>*>(found));
        } else {
            found = node->first_node(name, name_size);
        }
        if (!found)
            return nullptr;
        if (size)
            *size = found->value_size();
        return found->value();
    }

    xml_node* append_element(xml_node* node, const char* name)
    {
        KILN_ASSERT(node);
        xml_node* e = m_p_document->allocate_node(rapidxml::node_element, m_p_document->allocate_string(name));
        node->append_node(e);
        return e;
    }

    void append_attribute(xml_node* node, const char* name, const char* value, size_t value_size)
    {
        char* name_copy = m_p_document->allocate_string(name);
        node->append_attribute(m_p_document->allocate_attribute(name_copy, value, std::strlen(name_copy), value_size));
    }

    // Writing: the new child. Reading: the first child of that name, or null.
    xml_node* compound_element(xml_node* node, const char* name)
    {
        KILN_ASSERT(node);
        return is_writing() ? append_element(node, name) : node->first_node(name);
    }

    template <typename T, typename CONTAINER>
    void serialize_sequence(c_platform* ctx, xml_node* node, const char* list_name, const char* item_name,
                            CONTAINER* container)
    {
        KILN_ASSERT(node && container);
        if (is_writing()) {
            xml_node* list = append_element(node, list_name);
            for (T* item : *container)
                if (item)
                    item->serialize(ctx, *this, append_element(list, item_name));
        } else if (xml_node* list = node->first_node(list_name)) {
            const size_t item_size = std::strlen(item_name);
            for (xml_node* item = list->first_node(item_name, item_size); item;
                 item = item->next_sibling(item_name, item_size))
                container->add(KILN_NEW T(ctx, *this, item));
        }
    }
};
