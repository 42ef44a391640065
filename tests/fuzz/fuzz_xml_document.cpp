// Loads arbitrary bytes as a document and reads it through the serializer with types that use
// every overload, then writes what was read into a new document and prints it. Built with
// clang's libFuzzer; see CMakeLists.txt beside this file.
#define KILN_DEBUG_HEAP_IMPLEMENTATION
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_xml_serializer.h"

#include "fuzz_memory_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace
{
struct fuzz_leaf
{
    int m_number = 0;
    std::string m_name;

    fuzz_leaf() = default;
    fuzz_leaf(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "number", m_number);
        s.serialize(node, "name", m_name);
    }
};

// Nests through its own vector, as node trees do, so deep documents reach deep recursion.
struct fuzz_record
{
    uint8_t m_u8 = 0;
    uint16_t m_u16 = 0;
    uint32_t m_u32 = 0;
    int m_int = 0;
    short m_short = 0;
    float m_float = 0.0f;
    std::string m_text;
    vec2 m_vec2;
    vec3 m_vec3;
    rgba m_colour;
    transform m_transform;
    fuzz_leaf m_object;
    c_ptr_list<fuzz_leaf> m_list;
    c_ptr_vector<fuzz_record> m_children;
    c_ptr_map<unsigned short, fuzz_leaf> m_map;
    std::vector<unsigned short> m_indices;
    std::map<unsigned short, transform> m_transforms;

    fuzz_record() = default;
    fuzz_record(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "u8", m_u8);
        s.serialize(node, "u16", m_u16);
        s.serialize(node, "u32", m_u32);
        s.serialize(node, "int", m_int);
        s.serialize(node, "short", m_short);
        s.serialize(node, "float", m_float);
        s.serialize(node, "text", m_text);
        s.serialize(node, "vec2", m_vec2);
        s.serialize(node, "vec3", m_vec3);
        s.serialize(node, "colour", m_colour);
        s.serialize(node, "transform", m_transform);
        s.serialize_object(ctx, node, "object", &m_object);
        s.serialize_list(ctx, node, "list", "entry", &m_list);
        s.serialize_vector(ctx, node, "children", "record", &m_children);
        s.serialize_map(ctx, node, "map", "entry", &m_map);
        s.serialize_index_list(node, "indices", "index", &m_indices);
        s.serialize_transform_map(node, "transforms", "pose", &m_transforms);
    }
};

c_memory_file* g_input = nullptr;
c_memory_file* g_written = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_input = new c_memory_file("input.xml");
    g_written = new c_memory_file("written.xml");
    // Broken inputs print a line each; keep the fuzzer's own report readable.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_input->set(data, size);

    // The documents are large (RapidXML keeps a pool inside); keep them off the stack.
    auto in = std::make_unique<c_xml_document>();
    in->load_file(g_input->path());
    fuzz_record record;
    c_xml_serializer reader(in.get(), c_xml_serializer::mode_read);
    reader.serialize_object(nullptr, in.get(), "record", &record);
    for (xml_node* e = in->first_node(); e; e = e->next_sibling())
        record.serialize(nullptr, reader, e);

    auto out = std::make_unique<c_xml_document>();
    c_xml_serializer writer(out.get(), c_xml_serializer::mode_write);
    writer.serialize_object(nullptr, out.get(), "record", &record);
    const std::string text = out->print_text();
    if (text.empty())
        std::abort();

    // What was written loads again: no zero byte or broken markup ever reaches a file.
    g_written->set(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    auto again = std::make_unique<c_xml_document>();
    again->load_file(g_written->path());
    if (!again->first_node("record"))
        std::abort();
    return 0;
}
