/*
 * Tests c_xml_document loading, printing and saving against real files in a fresh temporary
 * folder. SetUp makes that folder with mkdtemp and points XDG_DATA_HOME at a data subfolder, so
 * the user-file calls read and write inside it. TearDown puts the variable back as it was, resets
 * c_file::m_rename to ::rename after tests that swap in a failing rename, and deletes the folder.
 * The load helper captures standard output, so each test can check the exact error line, or the
 * silence, that the loader gives for missing, empty, malformed, binary, deep, folder and device
 * inputs.
 */
#include "kiln2/kiln_xml_parse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The declaration the printer puts first. Expected texts are built from it, the printed body and a
// final blank line.
const char* const declaration_line = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class xml_document_test : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must sit in a writable
        // std::string passed through data().
        std::string pattern = (fs::temp_directory_path() / "kiln_xml_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        // Both whether the variable existed and its old value are kept, so TearDown can restore
        // exactly that state and not leave an empty but set variable.
        const char* old = std::getenv("XDG_DATA_HOME");
        m_had_data_home = old != nullptr;
        m_old_data_home = old ? old : "";
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        // This is where the round-trip tests below expect save_user_file and load_user_file to put
        // and find data.xml.
        m_user_folder = m_root / "data" / "Thistlewick";
    }

    void TearDown() override
    {
        // Unset when there was no value before, because setting it to an empty string is a
        // different environment.
        m_had_data_home ? setenv("XDG_DATA_HOME", m_old_data_home.c_str(), 1) : unsetenv("XDG_DATA_HOME");
        // Some tests swap the rename hook for one that always fails; restoring it here keeps later
        // tests from inheriting that failure.
        c_file::m_rename = ::rename;
        std::error_code ec;
        // The error_code overload is used so that a failed cleanup cannot throw out of TearDown.
        fs::remove_all(m_root, ec);
    }

    fs::path write_plain(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        // Binary mode writes the bytes unchanged: zero bytes, no trailing newline and no
        // line-ending translation, which the broken-input cases depend on.
        std::ofstream out(path, std::ios::binary);
        out << text;
        return path;
    }

    static std::string read_plain(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Loads and returns what the loader printed.
    static std::string load(c_xml_document& d, const fs::path& path)
    {
        testing::internal::CaptureStdout();
        d.load_file(path.string());
        // Flushed before the capture ends, so any buffered printf text from the loader is counted.
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Both checks are needed: a document with no child nodes could still carry attributes on the
    // document node.
    static bool is_empty(const c_xml_document& d) { return d.first_node() == nullptr && d.first_attribute() == nullptr; }

    fs::path m_root;
    fs::path m_user_folder;
    bool m_had_data_home = false;
    std::string m_old_data_home;
};

TEST_F(xml_document_test, new_document_prints_as_the_declaration_alone)
{
    // A new document has no nodes, yet printing still yields the declaration.
    c_xml_document d;
    // RapidXML ends the document itself with one more line break.
    EXPECT_EQ(d.print_text(), std::string(declaration_line) + "\n");
}

TEST_F(xml_document_test, loaded_document_holds_only_the_elements)
{
    c_xml_document d;
    // The declaration in the file is not kept as a node, so the first node is the level element
    // itself.
    const std::string out =
        load(d, write_plain(m_root / "a.xml", std::string(declaration_line) + "<level name=\"one\">\n\t<x>5</x>\n</level>\n"));
    EXPECT_EQ(out, "");
    xml_node* first = d.first_node();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type(), rapidxml::node_element);
    EXPECT_STREQ(first->name(), "level");
    EXPECT_STREQ(first->first_attribute("name")->value(), "one");
    EXPECT_STREQ(first->first_node("x")->value(), "5");
}

TEST_F(xml_document_test, second_load_replaces_the_first)
{
    c_xml_document d;
    load(d, write_plain(m_root / "a.xml", "<a/>"));
    // The second file's two top-level elements appear and the first file's element is gone.
    // Loading clears earlier content before parsing.
    load(d, write_plain(m_root / "b.xml", "<b/><c/>"));
    EXPECT_EQ(d.first_node("a"), nullptr);
    ASSERT_NE(d.first_node("b"), nullptr);
    EXPECT_NE(d.first_node("c"), nullptr);
}

TEST_F(xml_document_test, missing_and_empty_files_load_empty_without_a_word)
{
    // A zero-length file is tested beside a missing file and a missing folder. All three load
    // empty and print nothing.
    write_plain(m_root / "empty.xml", "");
    for (const char* name : {"missing.xml", "empty.xml", "missing_folder/x.xml"}) {
        SCOPED_TRACE(name);
        c_xml_document d;
        EXPECT_EQ(load(d, m_root / name), "");
        EXPECT_TRUE(is_empty(d));
    }
}

// Each of these loads as an empty document and prints exactly one line naming the file; none may
// read past the text (the sanitizers watch that).
TEST_F(xml_document_test, broken_documents_load_empty_with_one_line)
{
    // 200000 unclosed opening tags. deep_closed below nests 100000 balanced elements with
    // attributes. Both are far deeper than the 300 levels accepted later, and both must fail with
    // a single error line.
    const std::string deep_open = [] {
        std::string s;
        for (int i = 0; i < 200000; ++i)
            s += "<a>";
        return s;
    }();
    const std::string deep_closed = [] {
        std::string s;
        for (int i = 0; i < 100000; ++i)
            s += "<a x=\"1\">";
        for (int i = 0; i < 100000; ++i)
            s += "</a>";
        return s;
    }();
    const std::string cases[] = {
        "<a b=\"1",
        "<a b=\"1\"",
        "<!-- x",
        "<!-- x --",
        "<?xml",
        "<?xml version=\"1.0\"?",
        "<![CDATA[ x",
        "<!DOCTYPE a [ <!ELEMENT a ANY>",
        "<",
        "<a",
        "<a>",
        "<a><b></a>",
        "<a b=1/>",
        "text",
        "<a>&#12</a>",
        "<a>&#x110000;</a>",
        // A reference to character zero is a zero byte by other means, in text or attribute,
        // deep or in a later top-level element.
        "<a>&#0;</a>",
        "<a b=\"x&#x0;y\"/>",
        "<a/><b><c><d>&#00;</d></c></b>",
        "<a><b x=\"&#38;&#0;\"/></a>",
        std::string("<a/>\0<b/>", 9),
        std::string("<a b=\"1\0\"/>", 11),
        std::string("\0\x01\x02\xff\xfe binary", 12),
        deep_open,
        deep_closed,
    };
    int i = 0;
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        c_xml_document d;
        // Each case first loads a good document, so the emptiness check after the bad load shows
        // the failure cleared the earlier content.
        load(d, write_plain(m_root / "good.xml", "<good/>"));
        ASSERT_NE(d.first_node("good"), nullptr);

        // Each case gets its own file name, so the path in the message shows which case produced
        // it.
        const fs::path path = write_plain(m_root / ("bad" + std::to_string(i++) + ".xml"), text);
        const std::string out = load(d, path);
        EXPECT_TRUE(is_empty(d));
        // Exactly one newline means the whole error is a single line, whatever the input length.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_EQ(out.rfind("ERROR : ", 0), 0u) << out;
        EXPECT_NE(out.find(path.string()), std::string::npos) << out;
    }
}

// Character references that are not zero still load as their characters.
TEST_F(xml_document_test, character_references_load)
{
    c_xml_document d;
    // &#49; and &#x32; are '1' and '2', and &#65; is 'A'. The later element c shows that parsing
    // went on past the references.
    EXPECT_EQ(load(d, write_plain(m_root / "refs.xml", "<a b=\"&#49;&#x32;\">&#65;&amp;</a><c/>")), "");
    ASSERT_NE(d.first_node("a"), nullptr);
    EXPECT_STREQ(d.first_node("a")->first_attribute("b")->value(), "12");
    EXPECT_STREQ(d.first_node("a")->value(), "A&");
    EXPECT_NE(d.first_node("c"), nullptr);
}

TEST_F(xml_document_test, folders_and_devices_load_empty_with_one_line)
{
    // A folder with an xml name, so the path exists but cannot be read as a file.
    fs::create_directory(m_root / "folder.xml");
    // Unlike the empty regular file above, these paths give the file read error line and not
    // silence.
    for (const fs::path& path : {m_root / "folder.xml", fs::path("/dev/null"), fs::path("/dev/zero")}) {
        SCOPED_TRACE(path);
        c_xml_document d;
        const std::string out = load(d, path);
        EXPECT_TRUE(is_empty(d));
        EXPECT_EQ(out, "ERROR : file read error : " + path.string() + "\n");
    }
}

// Real documents are a few dozen elements deep; a few hundred still load, comments, CDATA and
// markup-like attribute values included.
TEST_F(xml_document_test, deeply_nested_documents_load_within_reason)
{
    const int depth = 300;
    std::string s;
    // Attribute values hold > and />, and a comment, a CDATA section and a processing instruction
    // each hold <a>. None of these may be taken as an element. The closing tags also carry a space
    // before >.
    for (int i = 0; i < depth; ++i)
        s += "<a b='>' c=\"/>\"><!-- <a> --><![CDATA[<a>]]><?p <a>?>";
    for (int i = 0; i < depth; ++i)
        s += "<b/></a >";
    c_xml_document d;
    EXPECT_EQ(load(d, write_plain(m_root / "deep.xml", s)), "");
    int found = 0;
    // Follows the first a child at each level, so found counts nesting depth and not the total
    // number of elements.
    for (xml_node* n = d.first_node("a"); n; n = n->first_node("a"))
        ++found;
    EXPECT_EQ(found, depth);
}

TEST_F(xml_document_test, user_file_round_trip)
{
    c_xml_document out;
    xml_node* e = out.allocate_node(rapidxml::node_element, "persistent_data");
    e->append_attribute(out.allocate_attribute("chapters", "3"));
    out.append_node(e);
    // The name is relative: the file goes into the user folder under the data home that SetUp
    // redirected.
    ASSERT_TRUE(out.save_user_file("data.xml"));
    // Attributes are printed in double quotes, and the file ends with the element's line break
    // plus the document's extra one.
    EXPECT_EQ(read_plain(m_user_folder / "data.xml"),
              std::string(declaration_line) + "<persistent_data chapters=\"3\"/>\n\n");

    c_xml_document in;
    testing::internal::CaptureStdout();
    in.load_user_file("data.xml");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(in.first_node("persistent_data"), nullptr);
    EXPECT_STREQ(in.first_node("persistent_data")->first_attribute("chapters")->value(), "3");
}

TEST_F(xml_document_test, broken_user_files_load_empty)
{
    // An empty user file loads silently. Truncated or binary content loads empty too, but prints a
    // message naming the full path.
    const struct {
        std::string text;
        bool message;
    } cases[] = {
        {"", false},
        {"<persistent_data chapters=\"3\"", true},
        {std::string("\0\0\0\0", 4), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        write_plain(m_user_folder / "data.xml", c.text);
        c_xml_document d;
        testing::internal::CaptureStdout();
        d.load_user_file("data.xml");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(is_empty(d));
        if (c.message)
            EXPECT_NE(out.find((m_user_folder / "data.xml").string()), std::string::npos) << out;
        else
            EXPECT_EQ(out, "");
    }
}

TEST_F(xml_document_test, save_user_file_failure_keeps_the_old_file)
{
    write_plain(m_user_folder / "data.xml", "<old/>");
    // Every rename now fails, so saving cannot move its new content into place and the old file
    // must stay byte for byte.
    c_file::m_rename = [](const char*, const char*) { return -1; };
    c_xml_document d;
    EXPECT_FALSE(d.save_user_file("data.xml"));
    EXPECT_EQ(read_plain(m_user_folder / "data.xml"), "<old/>");
}

TEST_F(xml_document_test, write_xml_document_replaces_or_keeps_whole)
{
    c_xml_document d;
    d.append_node(d.allocate_node(rapidxml::node_element, "levels"));
    const fs::path path = write_plain(m_root / "file.xml", "<old/>");
    // The earlier content is replaced whole by the printed document.
    ASSERT_TRUE(write_xml_document(d, path.string()));
    EXPECT_EQ(read_plain(path), std::string(declaration_line) + "<levels/>\n\n");

    fs::create_directory(m_root / "folder.xml");
    // A folder at the target path makes writing fail, and the folder is left in place.
    EXPECT_FALSE(write_xml_document(d, (m_root / "folder.xml").string()));
    EXPECT_TRUE(fs::is_directory(m_root / "folder.xml"));

    // With rename failing, an empty document cannot replace the file. The count of 2 entries
    // (file.xml and folder.xml) shows that no leftover temporary file stays in the folder.
    c_file::m_rename = [](const char*, const char*) { return -1; };
    c_xml_document other;
    EXPECT_FALSE(write_xml_document(other, path.string()));
    EXPECT_EQ(read_plain(path), std::string(declaration_line) + "<levels/>\n\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 2);
}
}
