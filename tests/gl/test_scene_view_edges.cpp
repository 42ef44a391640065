// The title scene and every chapter's scene, on the generated data, drawn in an 800x600 window at
// the ends of their cameras' travel and read back: the pictures reach every column of the view
// (and every row between the letterbox's bars). The camera is stepped as the game steps it, so a
// path into another camera area is checked where the spring's overshoot really takes the view.

#include "h/cscene.h"

#include "../chapter_state_fixture.h"
#include "gl_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace
{
struct scene_case
{
    const char* file;
    const char* start_camera; // the camera area the scene is entered with
    int area_changes;         // paths into another camera area: chapter 2's way out
};

const scene_case scene_cases[] = {{"c0.xml", "camera1", 0}, {"c1.xml", "default", 0}, {"c2.xml", "camera1", 1},
                                  {"c3.xml", "camera1", 0}, {"c4.xml", "camera1", 0}, {"c5.xml", "camera1", 0}};

void PrintTo(const scene_case& c, std::ostream* os) { *os << c.file; }

// A camera placement to check and how the camera got there.
struct placement
{
    c_scene_camera camera;
    std::string how;
};

// At rest in an area, as a path into it leaves the camera once it settles: the area bounding the
// pan stays the one the scene was entered with.
c_scene_camera at_rest(const c_scene_camera_node& area, const c_scene_camera_node& start)
{
    c_scene_camera camera;
    camera.set_from_node(area);
    camera.area_width = start.scene_width;
    camera.clamp();
    return camera;
}

// The same placement with the pan at each of its four corners (the drag's limits), when it has
// room to pan at all.
void add_with_pan_limits(std::vector<placement>& out, const c_scene_camera& camera, const std::string& how)
{
    out.push_back({camera, how});
    const float m = std::max(camera.area_width - camera.width, 0.0f);
    if (m <= 0.0f)
        return;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            c_scene_camera panned = camera;
            panned.pan_offset = vec3(sx * m, sy * m / 2.0f, 0.0f);
            panned.clamp();
            out.push_back({panned, how + ", panned to (" + std::to_string(panned.pan_offset.x) + ", " +
                                       std::to_string(panned.pan_offset.y) + ")"});
        }
}

// From rest in `from`, a path into `to` re-targets the camera; stepped until it settles, the
// placements where each edge of the view (position +- width, +- width / 2) reaches furthest.
void add_travel_extremes(std::vector<placement>& out, const c_scene_camera_node& from, const c_scene_camera_node& to,
                         const c_scene_camera_node& start)
{
    c_scene_camera camera = at_rest(from, start);
    camera.target = to.position;
    camera.target_width = to.scene_width;
    float edge[4] = {camera.position.x - camera.width, camera.position.x + camera.width,
                     camera.position.y - camera.width / 2.0f, camera.position.y + camera.width / 2.0f};
    c_scene_camera furthest[4] = {camera, camera, camera, camera};
    for (int tick = 0; tick < 6000; ++tick) {
        camera.update();
        const float now[4] = {camera.position.x - camera.width, camera.position.x + camera.width,
                              camera.position.y - camera.width / 2.0f, camera.position.y + camera.width / 2.0f};
        for (int e = 0; e < 4; ++e)
            if (e % 2 == 0 ? now[e] < edge[e] : now[e] > edge[e]) {
                edge[e] = now[e];
                furthest[e] = camera;
            }
    }
    const char* names[4] = {"left", "right", "bottom", "top"};
    for (int e = 0; e < 4; ++e) {
        const vec3 past = furthest[e].position - to.position;
        add_with_pan_limits(out, furthest[e],
                            from.name + " -> " + to.name + ", " + names[e] + " edge furthest at camera (" +
                                std::to_string(furthest[e].position.x) + ", " + std::to_string(furthest[e].position.y) +
                                "), " + std::to_string(past.x) + ", " + std::to_string(past.y) + " from the target");
    }
}

// Every placement at the ends of the camera's travel in a scene entered at `start`: each area at
// rest, and every change of area that a path of the scene makes, from rest in the area of the
// path's start (from every area when its start lies in none).
std::vector<placement> travel_ends(const c_scene& scene, const c_scene_camera_node& start, int& area_changes)
{
    std::vector<placement> out;
    area_changes = 0;
    for (const c_scene_camera_node* area : scene.cameras)
        add_with_pan_limits(out, at_rest(*area, start), area->name + " at rest");
    for (const c_scene_path_node* node : scene.path_nodes)
        for (const c_scene_path_node::path* path : node->paths) {
            if (!path->camera)
                continue;
            ++area_changes;
            const c_scene_camera_node* from = find_camera_area(node->transform.position, scene.cameras);
            for (const c_scene_camera_node* area : scene.cameras)
                if (from ? area == from : area != path->camera)
                    add_travel_extremes(out, *area, *path->camera, start);
        }
    return out;
}

struct scene_view_edges : game_folders, testing::WithParamInterface<scene_case>
{
    c_platform platform;
    i_platform_state_machine machine;
    std::vector<rgba> frame;

    void SetUp() override
    {
        game_folders::SetUp();
        game_data::link_game_data(true);
        platform.init();
        if (platform.m_p_sound_engine)
            platform.m_p_sound_engine->drop();
        platform.m_p_sound_engine = nullptr;
        resize_window(platform, machine, 800, 600);
    }

    // The window library is left running until the process ends (see gl_window.h).
    void TearDown() override
    {
        platform.release_resources();
        game_folders::TearDown();
    }

    void read_frame() { frame = read_back_frame(platform); }

    // (x, y) from the window's bottom left. What no picture covers keeps the clear colour, black;
    // the darkest ground drawn (chapter 5's) still reaches 10 somewhere in a row.
    bool black(int x, int y) const
    {
        const rgba& p = frame[static_cast<size_t>(platform.m_height - 1 - y) * platform.m_width + x];
        return p.r < 4 && p.g < 4 && p.b < 4;
    }
};
}

TEST_P(scene_view_edges, NoBlackColumnAtTheEndsOfTheCamerasTravel)
{
    const scene_case& c = GetParam();
    c_scene scene;
    scene.load_letterbox_material(platform);
    scene.load(&platform, c.file);
    while (platform.has_pending_loads())
        platform.load_next();
    const c_scene_camera_node* start = nullptr;
    for (const c_scene_camera_node* area : scene.cameras)
        if (area->name == c.start_camera)
            start = area;
    ASSERT_NE(start, nullptr) << c.start_camera;

    const int w = platform.m_width, h = platform.m_height;
    // Between the bars: the band is half as high as the window's longer side.
    const int band_rows = std::min<int>(h, platform.m_max / 2);
    const int band_bottom = (h - band_rows) / 2;
    int area_changes = 0;
    const std::vector<placement> placements = travel_ends(scene, *start, area_changes);
    EXPECT_EQ(area_changes, c.area_changes);
    for (const placement& at : placements) {
        SCOPED_TRACE(at.how);
        scene.camera = at.camera;
        platform.clear_screen();
        scene.render(platform);
        read_frame();
        int black_columns = 0, first = -1;
        for (int x = 0; x < w; ++x) {
            bool all = true;
            for (int y = band_bottom; y < band_bottom + band_rows && all; ++y)
                all = black(x, y);
            if (all) {
                ++black_columns;
                first = first < 0 ? x : first;
            }
        }
        EXPECT_EQ(black_columns, 0) << "first at pixel column " << first;
        int black_rows = 0;
        for (int y = band_bottom; y < band_bottom + band_rows; ++y) {
            bool all = true;
            for (int x = 0; x < w && all; ++x)
                all = black(x, y);
            black_rows += all ? 1 : 0;
        }
        EXPECT_EQ(black_rows, 0);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(GeneratedScenes, scene_view_edges, testing::ValuesIn(scene_cases),
                         [](const testing::TestParamInfo<scene_case>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });
