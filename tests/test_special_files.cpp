// Files that are no regular files, named where the engine reads a document, a texture or a
// sound: a FIFO (whose open would wait for a writer for ever), a folder and a link to an
// endless device. Each loader refuses them at once with its read-error line.

#include "kiln2/kiln_bitmap.h"
#include "kiln2/kiln_sound_engine.h"
#include "kiln2/kiln_texture.h"
#include "kiln2/kiln_xml_parse.h"

#include "test_bitmap_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct special_kind
{
    const char* name;
    std::function<void(const fs::path&)> make;
};

const special_kind g_kinds[] = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"folder", [](const fs::path& p) { fs::create_directories(p); }},
    {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
};

struct special_files : bmp_test::scratch_folder
{
    // A loader that blocks ends the test process instead of hanging the whole run.
    void SetUp() override
    {
        scratch_folder::SetUp();
        alarm(20);
    }
    void TearDown() override
    {
        alarm(0);
        scratch_folder::TearDown();
    }

    // Runs what for every kind of special file at name (relative to the scratch folder) and
    // checks the console line it printed.
    void for_each_kind(const std::string& name, const std::function<std::string()>& load,
                       const std::function<std::string()>& expected_line)
    {
        for (const special_kind& kind : g_kinds) {
            SCOPED_TRACE(kind.name);
            std::error_code ec;
            fs::remove_all(m_root / name, ec);
            fs::create_directories((m_root / name).parent_path());
            kind.make(m_root / name);
            testing::internal::CaptureStdout();
            const std::string result = load();
            EXPECT_EQ(testing::internal::GetCapturedStdout(), expected_line());
            EXPECT_EQ(result, "refused");
        }
    }
};
}

TEST_F(special_files, DocumentsLoadEmptyWithTheReadErrorLine)
{
    for_each_kind(
        "levels/level.xml",
        [] {
            c_xml_document document;
            document.load_file("levels/level.xml");
            return document.first_node() ? "loaded" : "refused";
        },
        [] { return "ERROR : file read error : levels/level.xml\n"; });

    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    for_each_kind(
        "data/Thistlewick/data.xml",
        [] {
            c_xml_document document;
            document.load_user_file("data.xml");
            return document.first_node() ? "loaded" : "refused";
        },
        [] { return "ERROR : file read error : " + c_file::get_user_folder() + "data.xml\n"; });
    unsetenv("XDG_DATA_HOME");
}

TEST_F(special_files, TexturesAndTheirSizesAreRefused)
{
    for_each_kind(
        "textures/c1/t.bmp",
        [] {
            c_bitmap bitmap;
            uint16_t w = 7, h = 9;
            const bool sized = read_bitmap_size("c1/t.bmp", w, h);
            // The texture prints the line; no GL call is made for a file that cannot be read.
            c_texture texture("c1/t.bmp");
            texture.load();
            const bool refused = !bitmap.load("textures/c1/t.bmp") && !sized && w == 7 && h == 9 &&
                                 texture.m_gl_name == 0 && bitmap.m_error.empty();
            return refused ? "refused" : "loaded";
        },
        [] { return "ERROR : file read error : c1/t.bmp\n"; });
}

TEST_F(special_files, SoundsAreRefusedBeforeTheSoundLibrarySeesThem)
{
    for_each_kind(
        "sounds/loop.wav",
        [] {
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            i_sound_engine* engine = c_sdl_sound_engine::create();
            if (!engine)
                return std::string("no audio driver, not even the dummy one");
            // The second play finds the refusal remembered and prints nothing more.
            const bool refused = !engine->play_2d("sounds/loop.wav", true, 1.0f) &&
                                 !engine->play_2d("sounds/loop.wav", false, 1.0f);
            engine->drop();
            return std::string(refused ? "refused" : "loaded");
        },
        [] { return "ERROR : file read error : sounds/loop.wav\n"; });
}
