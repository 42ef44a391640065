/*
 * Tests c_xml_serializer in both directions: mode_read fills values from a loaded c_xml_document,
 * and mode_write adds attributes and elements to one. test_item and test_record follow the pattern
 * the serializer works with, a serialize(ctx, serializer, node) method shared by reading and
 * writing. test_item also has a constructor with the same arguments that builds an item from a
 * read node. The fixture loads every text through a real file, so parsing takes the normal loading
 * path. The tests pin integer truncation, float reading bit for bit against strtof, where scalars
 * are looked up, the rules for reading containers and a golden byte-exact written document.
 */
#include "kiln2/kiln_xml_serializer.h"

#include "kiln2/kiln_random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Items for the containers: a number and a name, built from a read node like every persistent type.
struct test_item
{
    int m_number = 0;
    std::string m_name;

    test_item(int number, const char* name) : m_number(number), m_name(name) {}
    // Delegates to serialize, so building from a node reads the same field names, in the same
    // order, that writing produces.
    test_item(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
    {
        // The names become attribute names on the item's element, as in <entry number="1"
        // name="l1"/> in the golden document.
        s.serialize(node, "number", m_number);
        s.serialize(node, "name", m_name);
    }
};

// One field of every kind the serializer knows.
struct test_record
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
    test_item m_object{0, ""};
    c_ptr_list<test_item> m_list;
    c_ptr_vector<test_item> m_vector;
    c_ptr_map<unsigned short, test_item> m_map;
    std::vector<unsigned short> m_indices;
    std::map<unsigned short, transform> m_transforms;

    // Call order sets the output order. Scalars and strings become attributes of the record
    // element, while compound values, the object and the containers become child elements in this
    // order.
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
        // The object is written as a child element named "object" and read back from the element
        // of that name.
        s.serialize_object(ctx, node, "object", &m_object);
        // Containers take a plural element name and a per-item element name, giving <list><entry
        // .../></list>.
        s.serialize_list(ctx, node, "list", "entry", &m_list);
        s.serialize_vector(ctx, node, "vector", "entry", &m_vector);
        s.serialize_map(ctx, node, "map", "entry", &m_map);
        s.serialize_index_list(node, "indices", "index", &m_indices);
        s.serialize_transform_map(node, "transforms", "pose", &m_transforms);
    }
};

class xml_serializer_test : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X characters in place, so the pattern lives in a writable string.
        std::string pattern = (fs::temp_directory_path() / "kiln_ser_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }

    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

public:
    // Loads text through a file, like every document, and returns its first element.
    xml_node* load(c_xml_document& d, const std::string& text)
    {
        // Every load overwrites the same file. Each text must be loaded and used before the next
        // load.
        const fs::path path = m_root / "doc.xml";
        {
            std::ofstream out(path, std::ios::binary);
            // The stream closes at the end of this block, so the text is flushed to disk before
            // load_file opens the file.
            out << text;
        }
        d.load_file(path.string());
        return d.first_node();
    }

protected:
    fs::path m_root;
};

// Reads the attribute "v" of <r v="text"/> as T.
template <typename T> T read_as(xml_serializer_test& t, c_xml_document& d, const std::string& text, T start)
{
    // The text is inserted raw inside double quotes, so test texts must not contain a double
    // quote. Entities such as &amp; are decoded by the parser.
    xml_node* r = t.load(d, "<r v=\"" + text + "\"/>");
    c_xml_serializer s(&d, c_xml_serializer::mode_read);
    // Starting at 7 lets a case that expects 0 show that reading overwrote the value.
    T value = start;
    s.serialize(r, "v", value);
    return value;
}

// The tables' conversions: low bits kept, the signed text of large unsigned values read back.
TEST_F(xml_serializer_test, integers_read_keep_the_low_bits)
{
    c_xml_document d;
    // Worked rows: 70000 = 273*256 + 112 gives u8 112, and 70000 - 65536 = 4464 for both 16-bit
    // types. 4000000000 - 2^32 = -294967296 as int, and its low 16 bits are 10240. 40000 as short
    // is 40000 - 65536 = -25536. Leading spaces are skipped and trailing junk ignored, and text
    // with no digits reads as 0. The saturated value has every low bit set, hence 255, 65535 and
    // -1.
    const struct {
        const char* text;
        uint8_t u8;
        uint16_t u16;
        uint32_t u32;
        int i;
        short sh;
    } cases[] = {
        {"70000", 112, 4464, 70000, 70000, 4464},
        {"-1", 255, 65535, 4294967295u, -1, -1},
        {"4000000000", 0, 10240, 4000000000u, -294967296, 10240},
        {"-294967296", 0, 10240, 4000000000u, -294967296, 10240},
        {"300", 44, 300, 300, 300, 300},
        {"40000", 64, 40000, 40000, 40000, -25536},
        {" 12abc", 12, 12, 12, 12, 12},
        {"abc", 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0},
        // Beyond 64 bits the number saturates instead of being undefined.
        {"99999999999999999999999", 255, 65535, 4294967295u, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_as<uint8_t>(*this, d, c.text, 7), c.u8);
        EXPECT_EQ(read_as<uint16_t>(*this, d, c.text, 7), c.u16);
        EXPECT_EQ(read_as<uint32_t>(*this, d, c.text, 7), c.u32);
        EXPECT_EQ(read_as<int>(*this, d, c.text, 7), c.i);
        EXPECT_EQ(read_as<short>(*this, d, c.text, 7), c.sh);
    }
}

TEST_F(xml_serializer_test, floats_and_strings_read)
{
    c_xml_document d;
    // "0.100000" is the text that writing 0.1f produces, and it reads back as 0.1f.
    EXPECT_FLOAT_EQ(read_as<float>(*this, d, "0.100000", 7.0f), 0.1f);
    EXPECT_FLOAT_EQ(read_as<float>(*this, d, "-2.5e3", 7.0f), -2500.0f);
    EXPECT_EQ(read_as<float>(*this, d, "0.000000", 7.0f), 0.0f);
    // A text that is not a number gives 0, not the start value 7.
    EXPECT_EQ(read_as<float>(*this, d, "abc", 7.0f), 0.0f);
    // 1e60 is beyond the float range, and, as with strtof, it becomes infinity.
    EXPECT_TRUE(std::isinf(read_as<float>(*this, d, "1e60", 7.0f)));
    EXPECT_EQ(read_as<std::string>(*this, d, "a &amp; b", "x"), "a & b");
}

// Reads every text through the serializer and counts the texts whose float differs, in any
// bit, from what the C library's conversion gives; the first few are reported.
int float_mismatches(const std::vector<std::string>& texts)
{
    // One document and one attribute serve every text. Reading thousands of values needs no
    // parsing.
    c_xml_document d;
    xml_node* r = d.allocate_node(rapidxml::node_element, "r");
    d.append_node(r);
    xml_attribute* a = d.allocate_attribute("v", "");
    r->append_attribute(a);
    c_xml_serializer s(&d, c_xml_serializer::mode_read);
    int mismatches = 0;
    for (const std::string& text : texts) {
        // The attribute points at each string in turn. texts outlives the loop, so the pointer
        // stays valid while it is read.
        a->value(text.c_str());
        float read = 7.0f;
        s.serialize(r, "v", read);
        // strtof is the reference the serializer's result must match exactly.
        const float expected = std::strtof(text.c_str(), nullptr);
        // memcmp compares bits, so a sign-of-zero or NaN difference counts as a mismatch. Only the
        // first nine mismatches are reported, but all are counted.
        if (std::memcmp(&read, &expected, sizeof(float)) != 0 && ++mismatches < 10)
            ADD_FAILURE() << "\"" << text << "\" read as " << read << ", the C library reads " << expected;
    }
    return mismatches;
}

uint32_t random32()
{
    // Three kiln::rand results, shifted by 17, 2 and 0, are XORed into one 32-bit value. The tests
    // seed kiln::srand with a constant first, so the drawn texts repeat from run to run.
    return (static_cast<uint32_t>(kiln::rand()) << 17) ^ (static_cast<uint32_t>(kiln::rand()) << 2) ^ kiln::rand();
}

// Float reading must give exactly what the C library's conversion gives, bit for bit, for the
// texts the engine writes and for anything else a document may hold.
TEST(xml_serializer_read, floats_match_the_c_library_bit_for_bit)
{
    // Fixed texts cover signs, missing digits, hexadecimal, inf and nan, the ends of the float
    // range, subnormal and underflowing values, junk after the number and values halfway between
    // floats.
    std::vector<std::string> texts = {
        "0.100000", "-0.000000", "0", "+1.5", " \t12.5", ".5", "5.", "-.5e-3", "1e", "1e+", "1e-50", "1e40",
        "3.4028235e38", "3.4028236e38", "1.17549435e-38", "7e-46", "0x1p3", "-0X10", "inf", "-infinity", "nan",
        "abc", "", "-", ".", "1e5x", "123456789012345678901234", "0.0000000000000000000001",
        // Exactly halfway between two floats, and texts whose nearest double is exactly halfway
        // although they are not.
        "16777217", "0.500000029802322387695312", "68.20490646362304", "75.65507888793946", "72.19737625122071",
        "340282346638528859811704183484516925440.000000", "-340282356779733661637539395458142568448",
    };
    kiln::srand(12345);
    char buffer[128];
    for (int i = 0; i < 20000; ++i) {
        // A random bit pattern used as a float covers every exponent. NaN and infinity are skipped
        // because printf would not write them as numbers.
        const uint32_t bits = random32();
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        if (!std::isfinite(f))
            continue;
        // The four formats cycle with i: "%f" is the engine's own write format, "%.9g" carries
        // enough digits to round-trip any float, and "%.17g" and "%e" give longer and exponent
        // forms.
        const char* formats[] = {"%f", "%.9g", "%.17g", "%e"};
        std::snprintf(buffer, sizeof(buffer), formats[i % 4], static_cast<double>(f));
        texts.push_back(buffer);
        // Short decimal texts with the point anywhere.
        std::string digits = std::to_string(random32() % 100000000u);
        digits.insert(random32() % (digits.size() + 1), ".");
        texts.push_back((i % 2 ? "-" : "") + digits + (i % 3 ? "" : "e" + std::to_string(static_cast<int>(random32() % 60) - 30)));
    }
    EXPECT_EQ(float_mismatches(texts), 0);
}

// Short plain decimals are read by a quick path of their own: the same bits again, at the edges
// of where that path applies (digit counts, the 53 bits of a double, halfway cases).
TEST(xml_serializer_read, short_decimals_match_the_c_library_bit_for_bit)
{
    // Fixed edge cases for the quick decimal path: zeros and signs, exact ties, values near 2^53,
    // 19 to 21 digits, trailing characters and the longest "%f" texts.
    std::vector<std::string> texts = {
        // Zeros and signs.
        "0", "-0", "0.", "-0.", ".0", "-.0", "000000.000", "-0000.0000000000000000000", "+0.5", "+-1", "-+1",
        // Exactly halfway: the even neighbour wins.
        "8388608.5", "8388609.5", "-8388608.5", "4194304.25", "4194304.75", "16777219", "33554434", "-33554438",
        "8388608.500001", "8388608.499999", "0.5000000298023223876953125",
        // Around 2^53 and 19 digits.
        "9007199254740992", "9007199254740993", "9007199254740994", "900719925474099.3", "900719925474099.2",
        "9007199254740992.5", "1234567890123456789", "12345678901234567890", "0.1234567890123456789",
        "0.12345678901234567891", "9999999999999999999", "0.0000000000000000001", "0.00000000000000000001",
        "1.0000000000000000001", "99999999999999999999.9",
        // What follows the number.
        "1.5x", "1.5.5", "1..5", "12abc", "1.5e", "1.5E+", "2.5e3", "2.5E-3", "7.25 ", "3.75\t", "-1.5-",
        // The longest texts the engine writes, and their neighbours.
        "-3.402823", "340282346638528859811704183484516925440.000000", "0.000001", "0.000000", "-0.000001",
    };
    kiln::srand(4242);
    char buffer[128];
    for (int i = 0; i < 20000; ++i) {
        // A float halfway between two others, written out exactly, and nearly so.
        const float low = std::ldexp(1.0f + static_cast<float>(random32() % (1u << 23)) / (1u << 23),
                                     static_cast<int>(random32() % 24));
        // The average of two neighbouring floats needs only one more bit and fits exactly in a
        // double. For low = 1 it is 1 + 2^-24, exactly 1.000000059604644775390625.
        const double halfway = (static_cast<double>(low) + static_cast<double>(std::nextafter(low, 2.0f * low))) / 2.0;
        // "%.30f" writes the exact decimal value, and trailing zeros are then cut. A point left
        // bare, as in "3.", stays.
        std::snprintf(buffer, sizeof(buffer), "%.30f", halfway);
        std::string exact = buffer;
        exact.erase(exact.find_last_not_of('0') + 1);
        texts.push_back(exact);
        // 15, 16 and 17 significant digits give texts close to the tie but usually not on it.
        const char* nearly[] = {"%.15g", "%.16g", "%.17g"};
        std::snprintf(buffer, sizeof(buffer), nearly[i % 3], halfway);
        texts.push_back(buffer);

        // Random digits, up to 21 of them, the point anywhere or nowhere, sometimes leading
        // zeros, a sign or a character after the number.
        std::string digits;
        // One to 21 digits, which spans both sides of the digit counts a quick path can handle.
        const uint32_t count = 1 + random32() % 21;
        for (uint32_t k = 0; k < count; ++k)
            digits += static_cast<char>('0' + random32() % 10);
        // Three times in four a point goes in at any position. Otherwise the text is an integer.
        if (random32() % 4)
            digits.insert(random32() % (digits.size() + 1), ".");
        if (random32() % 4 == 0)
            digits.insert(0, std::string(random32() % 4, '0'));
        if (random32() % 2)
            digits.insert(0, "-");
        // Now and then a character from x, e, E, point, plus, minus or space follows, testing
        // where the number stops.
        if (random32() % 5 == 0)
            digits += "xeE.+- "[random32() % 7];
        texts.push_back(digits);

        // A float with a few decimals, as "%f" writes it but shorter or longer.
        const uint32_t bits = random32();
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        // Limiting the size keeps "%f" texts short. The precision, from 0 to 11 decimals, is drawn
        // at random.
        if (std::isfinite(f) && std::fabs(f) < 1e12f) {
            std::snprintf(buffer, sizeof(buffer), "%.*f", static_cast<int>(random32() % 12), static_cast<double>(f));
            texts.push_back(buffer);
        }
    }
    EXPECT_EQ(float_mismatches(texts), 0);
}

// A scalar comes from the attribute, else from the text of the first child element of that
// name, else it is the missing value; names match exactly.
TEST_F(xml_serializer_test, scalars_read_from_attribute_or_child_text)
{
    // Rows: the attribute wins over a child, the first child of a name wins, child text may have
    // spaces around it, names are case-sensitive, and an attribute on a child of another name is
    // not found. When nothing matches, the result is 0 and the empty string.
    const struct {
        const char* xml;
        int number;
        const char* text;
    } cases[] = {
        {"<r v=\"1\" s=\"a\"/>", 1, "a"},
        {"<r><v>42</v><s>child text</s></r>", 42, "child text"},
        {"<r v=\"1\" s=\"a\"><v>2</v><s>b</s></r>", 1, "a"},
        {"<r><v>3</v><v>4</v><s>first</s><s>second</s></r>", 3, "first"},
        {"<r><v> 5 </v></r>", 5, ""},
        {"<r V=\"9\" S=\"x\"><w v=\"8\"/></r>", 0, ""},
        {"<r/>", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        c_xml_document d;
        xml_node* r = load(d, c.xml);
        ASSERT_NE(r, nullptr);
        c_xml_serializer s(&d, c_xml_serializer::mode_read);
        // The start values 77 and "old" show that a missing value is overwritten, not left alone.
        int number = 77;
        std::string text = "old";
        s.serialize(r, "v", number);
        s.serialize(r, "s", text);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(text, c.text);
    }
}

// Writes a value as the attribute "v" and returns its text.
template <typename T> std::string written(T value)
{
    c_xml_document d;
    xml_node* r = d.allocate_node(rapidxml::node_element, "r");
    d.append_node(r);
    c_xml_serializer s(&d, c_xml_serializer::mode_write);
    s.serialize(r, "v", value);
    // The attribute's value is copied into the returned std::string, so it outlives the document.
    return r->first_attribute("v")->value();
}

TEST(xml_serializer_write, numbers_are_formatted_as_the_tables_say)
{
    // A uint32 above INT32_MAX is written as its signed text, the same form the read table accepts
    // back.
    EXPECT_EQ(written<uint32_t>(4000000000u), "-294967296");
    EXPECT_EQ(written<uint32_t>(UINT32_MAX), "-1");
    EXPECT_EQ(written<uint16_t>(65535), "65535");
    EXPECT_EQ(written<uint8_t>(255), "255");
    EXPECT_EQ(written<short>(-1), "-1");
    EXPECT_EQ(written<int>(INT32_MIN), "-2147483648");
    EXPECT_EQ(written<float>(0.1f), "0.100000");
    // "%f" keeps six decimals, so a magnitude below 0.0000005 is written as zero and its value is
    // lost.
    EXPECT_EQ(written<float>(0.0000004f), "0.000000");
    EXPECT_EQ(written<float>(-1.5f), "-1.500000");
    // The longest "%f" text a float has.
    EXPECT_EQ(written<float>(-FLT_MAX), "-340282346638528859811704183484516925440.000000");
    // The double quote is kept as it is in the attribute value. The golden document shows the
    // printer then wrapping the value in single quotes.
    EXPECT_EQ(written<std::string>("a\"b"), "a\"b");
}

TEST_F(xml_serializer_test, compound_values_read)
{
    c_xml_document d;
    // Each component comes from an attribute or a child. v3 has only x, v2 has y as an attribute
    // and x as a child, and the colour has r and an out-of-range a.
    xml_node* r = load(d,
                       "<r><v3 x=\"5\"/><v2 y=\"2\"><x>1</x></v2><c r=\"1\" a=\"300\"/>"
                       "<t x=\"1\" y=\"2\"/><t2 rotation=\"1.5\"/></r>");
    c_xml_serializer s(&d, c_xml_serializer::mode_read);

    vec3 v3(7, 7, 7);
    s.serialize(r, "v3", v3);
    // An element that is present but lacks y and z sets them to 0 rather than keeping 7.
    EXPECT_EQ(v3, vec3(5, 0, 0));

    vec2 v2(7, 7);
    s.serialize(r, "v2", v2);
    EXPECT_EQ(v2, vec2(1, 2));

    rgba c(7, 7, 7, 7);
    s.serialize(r, "c", c);
    // a = 300 keeps its low 8 bits, 300 - 256 = 44. The missing g and b become 0.
    EXPECT_EQ(c, rgba(1, 0, 0, 44));

    // A transform without "rotation" is unrotated, its matrix the identity.
    transform t;
    t.position = vec3(9, 9, 9);
    // The rotation is preset to 1 to show that a missing rotation resets both the angle and the
    // matrix.
    t.set_rotation(1.0f);
    s.serialize(r, "t", t);
    EXPECT_EQ(t.position, vec3(1, 2, 0));
    EXPECT_EQ(t.get_rotation(), 0.0f);
    EXPECT_EQ(t.matrix[0], vec3(1, 0, 0));
    EXPECT_EQ(t.matrix[1], vec3(0, 1, 0));

    // The matrix follows the angle read.
    transform t2;
    s.serialize(r, "t2", t2);
    EXPECT_FLOAT_EQ(t2.get_rotation(), 1.5f);
    // The first matrix row holds the cosine and sine of the angle read.
    EXPECT_FLOAT_EQ(t2.matrix[0].x, std::cos(1.5f));
    EXPECT_FLOAT_EQ(t2.matrix[0].y, std::sin(1.5f));

    // Absent elements leave every component as it was.
    vec3 a(1, 2, 3);
    vec2 b(4, 5);
    rgba e(1, 2, 3, 4);
    transform f;
    f.position = vec3(6, 7, 8);
    f.set_rotation(0.5f);
    // With no element of the name, nothing is touched. Contrast this with a present element that
    // lacks attributes, which zeroes them.
    s.serialize(r, "none", a);
    s.serialize(r, "none", b);
    s.serialize(r, "none", e);
    s.serialize(r, "none", f);
    EXPECT_EQ(a, vec3(1, 2, 3));
    EXPECT_EQ(b, vec2(4, 5));
    EXPECT_EQ(e, rgba(1, 2, 3, 4));
    EXPECT_EQ(f.position, vec3(6, 7, 8));
    EXPECT_EQ(f.get_rotation(), 0.5f);
}

TEST_F(xml_serializer_test, containers_read)
{
    c_xml_document d;
    // The document packs the container cases: a foreign element in a vector, a second vector
    // element, repeated and missing map indices, index values that are missing or too large, and
    // repeated or empty poses.
    xml_node* r = load(d,
                       "<r>"
                       "<vector><entry number=\"1\" name=\"a\"/><other number=\"9\"/><entry number=\"2\"/></vector>"
                       "<vector><entry number=\"3\"/></vector>"
                       "<map><entry index=\"3\"><object number=\"1\"/></entry><entry index=\"4\"/>"
                       "<entry index=\"3\"><object number=\"2\"/></entry><entry><object number=\"5\"/></entry></map>"
                       "<indices><index value=\"7\"/><index/><index value=\"70000\"/></indices>"
                       "<transforms><pose index=\"3\"><value x=\"1\"/></pose><pose index=\"3\"><value x=\"2\"/></pose>"
                       "<pose index=\"5\"/></transforms>"
                       "</r>");
    c_xml_serializer s(&d, c_xml_serializer::mode_read);

    // Items are added after those already held; only the first plural element counts.
    c_ptr_vector<test_item> vector;
    vector.add(KILN_NEW test_item(0, "kept"));
    // Items are appended after the one already held. <other> is skipped, and the second <vector>
    // element is never read.
    s.serialize_vector<test_item>(nullptr, r, "vector", "entry", &vector);
    ASSERT_EQ(vector.size(), 3u);
    EXPECT_EQ(vector[0]->m_name, "kept");
    EXPECT_EQ(vector[1]->m_number, 1);
    EXPECT_EQ(vector[1]->m_name, "a");
    EXPECT_EQ(vector[2]->m_number, 2);

    c_ptr_list<test_item> list;
    // The list reads the same first vector element, so it gets the two entries 1 and 2.
    s.serialize_list<test_item>(nullptr, r, "vector", "entry", &list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back()->m_number, 2);

    // A repeated index keeps the later object; an item without "object" is skipped; a missing
    // index is 0.
    c_ptr_map<unsigned short, test_item> map;
    // Index 3 appears twice, and the later object 2 replaces the first. Index 4 has no object and
    // is skipped, and the entry without an index lands at 0. This leaves keys 3 and 0.
    s.serialize_map<test_item>(nullptr, r, "map", "entry", &map);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[3]->m_number, 2);
    EXPECT_EQ(map[0]->m_number, 5);

    std::vector<unsigned short> indices{1};
    // Appended after the existing 1. An index without a value reads 0, and 70000 keeps its low 16
    // bits, 4464.
    s.serialize_index_list(r, "indices", "index", &indices);
    EXPECT_EQ(indices, (std::vector<unsigned short>{1, 7, 0, 4464}));

    // A repeated index keeps the first transform; a missing "value" gives a fresh one.
    std::map<unsigned short, transform> transforms;
    // Unlike the object map, the first pose for index 3 (x = 1) is kept. Pose 5 without a value
    // gets a default transform.
    s.serialize_transform_map(r, "transforms", "pose", &transforms);
    ASSERT_EQ(transforms.size(), 2u);
    EXPECT_EQ(transforms[3].position.x, 1.0f);
    EXPECT_EQ(transforms[5].position, vec3());
    EXPECT_EQ(transforms[5].get_rotation(), 0.0f);
    EXPECT_EQ(transforms[5].matrix[0], vec3(1, 0, 0));
}

TEST_F(xml_serializer_test, absent_containers_and_objects_are_left_alone)
{
    c_xml_document d;
    xml_node* r = load(d, "<r><object number=\"1\" name=\"a\"/><object number=\"2\"/></r>");
    c_xml_serializer s(&d, c_xml_serializer::mode_read);

    c_ptr_vector<test_item> vector;
    vector.add(KILN_NEW test_item(1, "v"));
    c_ptr_list<test_item> list;
    list.add(KILN_NEW test_item(2, "l"));
    c_ptr_map<unsigned short, test_item> map;
    map.add(3, KILN_NEW test_item(3, "m"));
    std::vector<unsigned short> indices{4};
    std::map<unsigned short, transform> transforms{{5, transform()}};
    // Every plural name is absent, so each container keeps exactly what it held. Reading never
    // clears first.
    s.serialize_vector<test_item>(nullptr, r, "none", "entry", &vector);
    s.serialize_list<test_item>(nullptr, r, "none", "entry", &list);
    s.serialize_map<test_item>(nullptr, r, "none", "entry", &map);
    s.serialize_index_list(r, "none", "index", &indices);
    s.serialize_transform_map(r, "none", "pose", &transforms);
    EXPECT_EQ(vector.size(), 1u);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(indices.size(), 1u);
    EXPECT_EQ(transforms.size(), 1u);

    test_item untouched(7, "u");
    s.serialize_object(nullptr, r, "none", &untouched);
    EXPECT_EQ(untouched.m_number, 7);
    EXPECT_EQ(untouched.m_name, "u");

    // Every element of that name is applied in turn: the later one wins, and the name that the
    // later one lacks reads as empty.
    test_item object(7, "u");
    // Both object elements are applied in order. The second sets number to 2 and, lacking a name,
    // empties it.
    s.serialize_object(nullptr, r, "object", &object);
    EXPECT_EQ(object.m_number, 2);
    EXPECT_EQ(object.m_name, "");
}

// Expected bytes: attributes in double quotes except where the value holds one, &, < and >
// escaped, children indented by tabs, map and transform entries in key order, uint32 written
// signed, and two line breaks at the end.
const char* const golden_document =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<record u8=\"200\" u16=\"65535\" u32=\"-294967296\" int=\"-7\" short=\"-2\" float=\"0.100000\" "
    "text='say \"hi\" &amp; &lt;bye&gt;'>\n"
    "\t<vec2 x=\"1.500000\" y=\"-2.000000\"/>\n"
    "\t<vec3 x=\"1.000000\" y=\"2.000000\" z=\"3.000000\"/>\n"
    "\t<colour r=\"10\" g=\"20\" b=\"30\" a=\"255\"/>\n"
    "\t<transform x=\"4.000000\" y=\"5.000000\" z=\"6.000000\" rotation=\"0.250000\"/>\n"
    "\t<object number=\"11\" name=\"obj\"/>\n"
    "\t<list>\n"
    "\t\t<entry number=\"1\" name=\"l1\"/>\n"
    "\t\t<entry number=\"2\" name=\"l2\"/>\n"
    "\t</list>\n"
    "\t<vector>\n"
    "\t\t<entry number=\"3\" name=\"v1\"/>\n"
    "\t</vector>\n"
    "\t<map>\n"
    "\t\t<entry index=\"2\">\n"
    "\t\t\t<object number=\"22\" name=\"m2\"/>\n"
    "\t\t</entry>\n"
    "\t\t<entry index=\"9\">\n"
    "\t\t\t<object number=\"99\" name=\"m9\"/>\n"
    "\t\t</entry>\n"
    "\t</map>\n"
    "\t<indices>\n"
    "\t\t<index value=\"4\"/>\n"
    "\t\t<index value=\"0\"/>\n"
    "\t</indices>\n"
    "\t<transforms>\n"
    "\t\t<pose index=\"1\">\n"
    "\t\t\t<value x=\"0.000000\" y=\"0.000000\" z=\"0.000000\" rotation=\"0.000000\"/>\n"
    "\t\t</pose>\n"
    "\t\t<pose index=\"6\">\n"
    "\t\t\t<value x=\"-1.000000\" y=\"0.000000\" z=\"0.000000\" rotation=\"3.000000\"/>\n"
    "\t\t</pose>\n"
    "\t</transforms>\n"
    "</record>\n"
    "\n";

// Every overload written once, byte for byte as saved, then read back to the same values.
TEST_F(xml_serializer_test, golden_document_written_and_read_back)
{
    test_record out;
    out.m_u8 = 200;
    out.m_u16 = 65535;
    out.m_u32 = 4000000000u;
    out.m_int = -7;
    out.m_short = -2;
    out.m_float = 0.1f;
    out.m_text = "say \"hi\" & <bye>";
    out.m_vec2 = vec2(1.5f, -2.0f);
    out.m_vec3 = vec3(1, 2, 3);
    out.m_colour = rgba(10, 20, 30, 255);
    out.m_transform.position = vec3(4, 5, 6);
    out.m_transform.set_rotation(0.25f);
    out.m_object = test_item(11, "obj");
    out.m_list.add(KILN_NEW test_item(1, "l1"));
    out.m_list.add(KILN_NEW test_item(2, "l2"));
    out.m_vector.add(KILN_NEW test_item(3, "v1"));
    // Key 9 is added before key 2, yet the golden document lists 2 first: maps are written in key
    // order.
    out.m_map.add(9, KILN_NEW test_item(99, "m9"));
    out.m_map.add(2, KILN_NEW test_item(22, "m2"));
    out.m_indices = {4, 0};
    out.m_transforms[6].position = vec3(-1, 0, 0);
    out.m_transforms[6].set_rotation(3.0f);
    // A default transform writes all four values as zero.
    out.m_transforms[1] = transform();

    c_xml_document d;
    {
        c_xml_serializer s(&d, c_xml_serializer::mode_write);
        // Passing the document as the parent makes record the top-level element. The write
        // serializer lives only inside this block.
        s.serialize_object(nullptr, &d, "record", &out);
    }
    const fs::path path = m_root / "record.xml";
    // The saved file is compared byte for byte, so any change in formatting, order or escaping
    // fails here.
    ASSERT_TRUE(write_xml_document(d, path.string()));
    std::ifstream file(path, std::ios::binary);
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_EQ(saved.str(), golden_document);

    c_xml_document in;
    in.load_file(path.string());
    test_record back;
    c_xml_serializer s(&in, c_xml_serializer::mode_read);
    // Reading uses the same serialize method with a read-mode serializer, starting from the
    // top-level record element.
    s.serialize_object(nullptr, &in, "record", &back);
    EXPECT_EQ(back.m_u8, out.m_u8);
    EXPECT_EQ(back.m_u16, out.m_u16);
    EXPECT_EQ(back.m_u32, out.m_u32);
    EXPECT_EQ(back.m_int, out.m_int);
    EXPECT_EQ(back.m_short, out.m_short);
    // 0.1f is written as "0.100000", which reads back as 0.1f.
    EXPECT_FLOAT_EQ(back.m_float, out.m_float);
    EXPECT_EQ(back.m_text, out.m_text);
    EXPECT_EQ(back.m_vec2, out.m_vec2);
    EXPECT_EQ(back.m_vec3, out.m_vec3);
    EXPECT_EQ(back.m_colour, out.m_colour);
    EXPECT_EQ(back.m_transform.position, out.m_transform.position);
    EXPECT_FLOAT_EQ(back.m_transform.get_rotation(), 0.25f);
    EXPECT_EQ(back.m_object.m_number, 11);
    ASSERT_EQ(back.m_list.size(), 2u);
    EXPECT_EQ(back.m_list.back()->m_name, "l2");
    ASSERT_EQ(back.m_vector.size(), 1u);
    EXPECT_EQ(back.m_vector[0]->m_name, "v1");
    ASSERT_EQ(back.m_map.size(), 2u);
    EXPECT_EQ(back.m_map[9]->m_name, "m9");
    EXPECT_EQ(back.m_indices, out.m_indices);
    ASSERT_EQ(back.m_transforms.size(), 2u);
    EXPECT_FLOAT_EQ(back.m_transforms[6].get_rotation(), 3.0f);
    EXPECT_EQ(back.m_transforms[6].position, vec3(-1, 0, 0));
}

// A string holding a zero byte is written cut there, so the file it goes into loads again.
TEST_F(xml_serializer_test, string_with_a_zero_is_cut_when_written_and_reads_back)
{
    const struct {
        std::string value;
        std::string read_back;
    } cases[] = {
        {std::string("ab\0cd", 5), "ab"},
        {std::string("\0x", 2), ""},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read_back);
        c_xml_document out;
        xml_node* r = out.allocate_node(rapidxml::node_element, "r");
        out.append_node(r);
        c_xml_serializer w(&out, c_xml_serializer::mode_write);
        std::string value = c.value;
        // The value is written only up to its first zero byte. The printed text must then hold no
        // zero byte.
        w.serialize(r, "v", value);
        const std::string text = out.print_text();
        EXPECT_EQ(text.find('\0'), std::string::npos);

        c_xml_document in;
        testing::internal::CaptureStdout();
        // Silence on load shows that the printed text parsed. The document tests show that a zero
        // byte would produce an error line instead.
        xml_node* back_node = load(in, text);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_NE(back_node, nullptr);
        c_xml_serializer s(&in, c_xml_serializer::mode_read);
        std::string back = "old";
        s.serialize(back_node, "v", back);
        EXPECT_EQ(back, c.read_back);
    }
}

TEST(xml_serializer_write, empty_containers_write_an_empty_plural_element)
{
    c_xml_document d;
    xml_node* r = d.allocate_node(rapidxml::node_element, "r");
    d.append_node(r);
    c_xml_serializer s(&d, c_xml_serializer::mode_write);
    c_ptr_vector<test_item> vector;
    std::vector<unsigned short> indices;
    s.serialize_vector<test_item>(nullptr, r, "items", "item", &vector);
    s.serialize_index_list(r, "indices", "index", &indices);
    // Empty containers still write their plural element, with no children, so reading it back
    // finds the element and adds nothing.
    EXPECT_EQ(d.print_text(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n\t<items/>\n\t<indices/>\n</r>\n\n");
}
}
