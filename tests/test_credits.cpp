// The credits: the procession's timing and order with a still camera, and every text block laid
// out with the generated font.

#include "h/ccredits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using node = c_credits_manager::credit_node;

struct credits : testing::Test
{
    // The generated font; its page is not needed to lay text out.
    c_ui_font font{nullptr, (std::filesystem::path(KILN_TEST_DATA_DIR) / "hollowmere/font/font_desc.xml").string()};
    c_scene scene; // its camera stands still
    c_credits_manager manager;
};

std::vector<node*> list_of(const c_ptr_list<node>& l) { return std::vector<node*>(l.begin(), l.end()); }
}

TEST_F(credits, BuildQueuesTwentyFourBlocksTheLastAnEmptyGap)
{
    ASSERT_GT(font.m_line_height, 0);
    manager.build(&font);
    ASSERT_EQ(manager.waiting.size(), 24u);
    EXPECT_TRUE(manager.active.empty());
    EXPECT_EQ(manager.distance, 0.0f);
    const std::vector<node*> order = list_of(manager.waiting);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(order[i]->width, 4000.0f) << i;
    EXPECT_EQ(order.back()->width, 12000.0f);
    const auto* gap = dynamic_cast<const c_credits_manager::credit_text*>(order.back());
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->text.m_text, "");
    // The first block is one of the two openings.
    const auto* first = dynamic_cast<const c_credits_manager::credit_text*>(order.front());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text.m_text == c_credits_manager::opening_text(0) ||
                first->text.m_text == c_credits_manager::opening_text(1));

    // Building again starts over rather than adding to what is there.
    manager.update(scene);
    manager.build(&font);
    EXPECT_EQ(manager.waiting.size(), 24u);
    EXPECT_TRUE(manager.active.empty());
}

// Entries 201 steps in, then 401 apart between text blocks and 801 on either side of the gap;
// each block on show for 1001 steps from camera x + 5000; the order repeats; every block is in
// exactly one list at every step.
TEST_F(credits, TheProcessionKeepsItsSpacingAndOrderForever)
{
    scene.camera.position = vec3(3290.0f, 120.0f, 0.0f);
    manager.build(&font);
    const std::vector<node*> order = list_of(manager.waiting);
    const std::set<node*> all(order.begin(), order.end());

    std::vector<std::pair<int, node*>> entries;
    std::map<node*, int> entered_at;
    int leaves = 0;
    for (int step = 1; step <= 25000; ++step) {
        const std::vector<node*> before = list_of(manager.active);
        manager.update(scene);
        const std::vector<node*> active = list_of(manager.active);
        const std::vector<node*> waiting = list_of(manager.waiting);
        ASSERT_EQ(active.size() + waiting.size(), 24u) << step;
        std::set<node*> seen(active.begin(), active.end());
        seen.insert(waiting.begin(), waiting.end());
        ASSERT_EQ(seen, all) << step;

        if (!active.empty() && (before.empty() || active.back() != before.back())) {
            node* n = active.back();
            EXPECT_EQ(n->transform.position.x, 8290.0f);
            EXPECT_EQ(n->transform.position.y, -1400.0f);
            entries.emplace_back(step, n);
            entered_at[n] = step;
        }
        if (!before.empty() && std::find(active.begin(), active.end(), before.front()) == active.end()) {
            ++leaves;
            EXPECT_EQ(step - entered_at[before.front()], 1001) << step;
            EXPECT_EQ(waiting.back(), before.front());
        }
    }
    ASSERT_GT(entries.size(), 48u);
    EXPECT_GT(leaves, 40);
    EXPECT_EQ(entries[0].first, 201);
    for (size_t i = 1; i < entries.size(); ++i) {
        const size_t k = i % 24; // the position in the order of the block entering
        const int expected = (k == 23 || k == 0) ? 801 : 401;
        EXPECT_EQ(entries[i].first - entries[i - 1].first, expected) << i;
        EXPECT_EQ(entries[i].second, order[k]) << i;
    }
}

// Each text fits where the credits draw it: at most four lines, none wider than the wrap width,
// the block's bottom above the band's bottom at 800x600 (2048 below the camera, 648 below the
// block's top), at most 256 glyphs, every character plain ASCII with a glyph in the font.
TEST_F(credits, EveryTextLaysOutInsideTheBand)
{
    std::vector<std::string> texts{c_credits_manager::opening_text(0), c_credits_manager::opening_text(1)};
    for (int i = 0; i < c_credits_manager::block_count; ++i)
        texts.push_back(c_credits_manager::block_text(i));
    std::set<std::string> distinct;
    for (const std::string& s : texts) {
        SCOPED_TRACE(s);
        distinct.insert(s);
        c_credits_manager::credit_text block(4000.0f, s, &font);
        const c_ui_component_text& t = block.text;
        EXPECT_LE(t.m_lines.size(), 4u);
        EXPECT_LE(t.m_glyph_count, 256);
        size_t printable = 0;
        for (char c : s) {
            EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << int(c);
            printable += c != '\n';
        }
        EXPECT_EQ(t.m_glyph_count, printable);
        for (const auto* line : t.m_lines)
            EXPECT_LE(line->m_width, 2000.0f);
        ASSERT_NE(t.m_buffer.get(), nullptr);
        float lowest = 0.0f;
        for (uint16_t v = 0; v < t.m_buffer->m_count; ++v)
            lowest = std::min(lowest, t.m_buffer->m_p_positions[v].y);
        EXPECT_GE(lowest, -648.0f);
    }
    EXPECT_EQ(distinct.size(), texts.size());
}
