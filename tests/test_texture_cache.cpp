// The platform's texture and material caches, without a window: requests, the order of the
// time-sliced loading, progress, and emptying. The texture files do not exist here, so every
// load takes the unreadable-file path and touches no graphics state.

#include "kiln2/kiln_platform_desktop.h"

#include "test_bitmap_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct texture_cache : bmp_test::scratch_folder
{
    c_platform platform; // never started

    std::size_t loaded_textures() const { return platform.m_textures.m_loaded.size(); }
    std::size_t pending_textures() const { return platform.m_textures.m_pending.size(); }
    std::size_t loaded_materials() const { return platform.m_materials.m_loaded.size(); }
    std::size_t pending_materials() const { return platform.m_materials.m_pending.size(); }
};
}

TEST_F(texture_cache, SameFileAndFlagGiveTheSameMaterial)
{
    c_material* a = platform.get_material("a.bmp", false);
    c_material* again = platform.get_material("a.bmp", false);
    c_material* additive = platform.get_material("a.bmp", true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(again, a);
    EXPECT_NE(additive, a);
    EXPECT_TRUE(additive->m_additive);
    EXPECT_FALSE(a->m_additive);
    // One texture serves both materials.
    EXPECT_EQ(additive->m_p_texture, a->m_p_texture);
    EXPECT_EQ(a->m_p_texture->m_name, "a.bmp");
    EXPECT_EQ(a->m_p_texture->m_gl_name, 0u);
    EXPECT_EQ(pending_textures(), 1u);
    EXPECT_EQ(pending_materials(), 2u);
}

TEST_F(texture_cache, NamesAreCaseSensitiveAndKeepTheirFolders)
{
    c_material* lower = platform.get_material("c1/leaf.bmp", false);
    c_material* upper = platform.get_material("C1/Leaf.bmp", false);
    EXPECT_NE(lower->m_p_texture, upper->m_p_texture);
    EXPECT_EQ(upper->m_p_texture->m_name, "C1/Leaf.bmp");
    EXPECT_EQ(pending_textures(), 2u);
}

TEST_F(texture_cache, LoadingOrderAndProgress)
{
    testing::internal::CaptureStdout();
    c_material* a = platform.get_material("a.bmp", false);
    c_material* a_additive = platform.get_material("a.bmp", true);
    c_material* b = platform.get_material("b.bmp", false);
    ASSERT_TRUE(platform.has_pending_loads());

    // Both textures first, in request order, with progress 0/3, 1/3, 2/3 around the steps.
    EXPECT_FLOAT_EQ(platform.get_load_progress(), 0.0f / 3.0f);
    platform.load_next();
    EXPECT_FLOAT_EQ(platform.get_load_progress(), 1.0f / 3.0f);
    EXPECT_EQ(platform.m_textures.m_loaded.front(), a->m_p_texture);
    EXPECT_EQ(pending_materials(), 3u);
    platform.load_next();
    EXPECT_FLOAT_EQ(platform.get_load_progress(), 2.0f / 3.0f);
    EXPECT_EQ(platform.m_textures.m_loaded.back(), b->m_p_texture);
    EXPECT_EQ(loaded_materials(), 0u);
    EXPECT_TRUE(platform.has_pending_loads());

    // Then the materials, in request order; materials never count towards progress.
    const std::vector<c_material*> expected = {a, a_additive, b};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        platform.load_next();
        EXPECT_EQ(platform.m_materials.m_loaded.back(), expected[i]);
        EXPECT_FLOAT_EQ(platform.get_load_progress(), 2.0f / 3.0f);
    }
    EXPECT_FALSE(platform.has_pending_loads());
    platform.load_next(); // nothing left: a no-op
    EXPECT_EQ(loaded_materials(), 3u);
    EXPECT_EQ(loaded_textures(), 2u);

    // Unreadable files: the message names the texture, and it keeps GL name 0 for good.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR : file read error : a.bmp\nERROR : file read error : b.bmp\n");
    EXPECT_EQ(a->m_p_texture->m_gl_name, 0u);
    EXPECT_EQ(a->m_p_texture->m_gl_format, 0u);
}

TEST_F(texture_cache, RequestsFindPendingAndLoadedEntries)
{
    testing::internal::CaptureStdout();
    c_material* a = platform.get_material("a.bmp", false);
    platform.load_next(); // the texture is loaded, the material still pending
    EXPECT_EQ(platform.get_material("a.bmp", false), a);
    c_material* additive = platform.get_material("a.bmp", true);
    EXPECT_EQ(additive->m_p_texture, a->m_p_texture);
    EXPECT_EQ(loaded_textures() + pending_textures(), 1u);
    while (platform.has_pending_loads())
        platform.load_next();
    EXPECT_EQ(platform.get_material("a.bmp", true), additive);
    EXPECT_EQ(loaded_materials() + pending_materials(), 2u);
    testing::internal::GetCapturedStdout();
}

TEST_F(texture_cache, ReleaseEmptiesBothCachesAndRequestsStartOver)
{
    testing::internal::CaptureStdout();
    platform.get_material("a.bmp", false);
    platform.get_material("b.bmp", true);
    platform.load_next();
    platform.release_resources();
    EXPECT_EQ(loaded_textures() + pending_textures() + loaded_materials() + pending_materials(), 0u);
    EXPECT_FALSE(platform.has_pending_loads());
    EXPECT_FLOAT_EQ(platform.get_load_progress(), 0.0f);

    // What the previous state used is created and loaded again.
    c_material* a = platform.get_material("a.bmp", false);
    EXPECT_EQ(pending_textures(), 1u);
    EXPECT_EQ(platform.m_textures.m_pending.front(), a->m_p_texture);
    platform.load_next();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR : file read error : a.bmp\nERROR : file read error : a.bmp\n");
}

TEST_F(texture_cache, UnsupportedFileFailsWithTheMessage)
{
    // A real file in a layout the reader refuses: no assertion, the message with its reason and
    // GL name 0.
    texture("one_bit.bmp", bmp_test::make_bmp(8, 1, 1, {0xff, 0, 0, 0}));
    texture("cut.bmp", bmp_test::make_bmp(4, 4, 32, {1, 2, 3}));
    testing::internal::CaptureStdout();
    c_material* one_bit = platform.get_material("one_bit.bmp", false);
    c_material* cut = platform.get_material("cut.bmp", false);
    while (platform.has_pending_loads())
        platform.load_next();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR : file read error : one_bit.bmp : unsupported bit count 1\n"
              "ERROR : file read error : cut.bmp : shorter than its pixels\n");
    EXPECT_EQ(one_bit->m_p_texture->m_gl_name, 0u);
    EXPECT_EQ(cut->m_p_texture->m_gl_name, 0u);
}

namespace
{
// A cache entry that records its loads, for the cache's own ordering rules.
struct c_counted
{
    int m_key;
    int m_loads = 0;
    explicit c_counted(int key) : m_key(key) {}
    bool matches(int key) const { return m_key == key; }
    void load() { ++m_loads; }
};
}

TEST(resource_cache, PendingEntriesAreSearchedFirstAndMoveUndeleted)
{
    c_resource_cache<c_counted> cache;
    c_counted* first = cache.add(KILN_NEW c_counted(7));
    c_counted* second = cache.add(KILN_NEW c_counted(7));
    EXPECT_EQ(cache.find(7), first);
    cache.load_next();
    EXPECT_EQ(first->m_loads, 1);
    EXPECT_EQ(cache.m_loaded.front(), first); // the same object, now loaded
    EXPECT_EQ(cache.find(7), second);         // pending before loaded
    EXPECT_EQ(cache.find(8), nullptr);
    cache.load_next();
    EXPECT_EQ(cache.find(7), first); // both loaded: load order
    EXPECT_EQ(second->m_loads, 1);
    EXPECT_FALSE(cache.has_pending());
    cache.clear();
    EXPECT_TRUE(cache.m_loaded.empty());
}
