// The view camera: the spring, the pan's bounds, the pointer and UI mappings, the zoom limits
// and the band test. Drawing is read back in the drawing tests.

#include "test_scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct scene_camera : scene_files
{
    c_scene_camera camera;
};
}

TEST_F(scene_camera, ConstructionAndOneUpdateByHand)
{
    EXPECT_EQ(camera.area_width, 4096.0f);
    EXPECT_EQ(camera.width, 4096.0f);
    EXPECT_EQ(camera.target_width, 4096.0f);
    EXPECT_EQ(camera.position, vec3());

    camera.velocity = vec3(10, 0, 0);
    camera.target = vec3(1000, -2000, 0);
    camera.target_width = 2096;
    camera.update();
    // velocity 10 * 0.985 + 1000 * 0.0001; -2000 * 0.0001
    EXPECT_FLOAT_EQ(camera.velocity.x, 9.95f);
    EXPECT_FLOAT_EQ(camera.velocity.y, -0.2f);
    EXPECT_FLOAT_EQ(camera.position.x, 9.95f);
    EXPECT_FLOAT_EQ(camera.position.y, -0.2f);
    // 1 % of the gap a tick.
    EXPECT_FLOAT_EQ(camera.width, 4076.0f);
    camera.update();
    EXPECT_FLOAT_EQ(camera.width, 4076.0f - 19.8f);
}

TEST_F(scene_camera, TheSpringOvershootsThenSettles)
{
    camera.target = vec3(1000, 0, 0);
    float furthest = 0.0f;
    for (int tick = 0; tick < 600; ++tick) {
        camera.update();
        furthest = std::max(furthest, camera.position.x);
    }
    EXPECT_GT(furthest, 1020.0f); // it overshoots by almost 3 %
    for (int tick = 0; tick < 3000; ++tick)
        camera.update();
    EXPECT_NEAR(camera.position.x, 1000.0f, 0.01f); // and settles
    EXPECT_NEAR(camera.velocity.x, 0.0f, 0.01f);
}

TEST_F(scene_camera, ClampKeepsThePanInsideTheArea)
{
    struct clamp_case
    {
        float area, width, pan_x, pan_y, x, y;
    };
    const clamp_case cases[] = {
        {4096, 4096, 500, 500, 0, 0},       // the whole area in view: no room
        {4096, 2048, 3000, -3000, 2048, -1024},
        {4096, 2048, -1000, 500, -1000, 500}, // inside stays
        {4096, 2048, -2048, 1024, -2048, 1024}, // the bounds themselves
        {2048, 4096, 300, -300, 0, 0},      // a view wider than the area: no room either
    };
    for (const clamp_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.area << " " << c.width << " " << c.pan_x << " " << c.pan_y);
        camera.area_width = c.area;
        camera.width = c.width;
        camera.pan_offset = vec3(c.pan_x, c.pan_y, 0);
        camera.clamp();
        EXPECT_EQ(camera.pan_offset, vec3(c.x, c.y, 0));
    }
    // A growing width pulls the pan in again at the next update.
    camera.area_width = 4096;
    camera.width = camera.target_width = 2048;
    camera.pan_offset = vec3(2048, 0, 0);
    camera.target_width = 4096;
    camera.update();
    EXPECT_FLOAT_EQ(camera.pan_offset.x, 4096.0f - camera.width);
}

TEST_F(scene_camera, PointerToWorldAndWorldToUi)
{
    camera.position = vec3(1000, 500, 0);
    camera.pan_offset = vec3(100, -50, 0);
    camera.width = 2000;
    struct mapping_case
    {
        uint16_t w, h;
        int16_t px, py;
        float x, y; // the world point under the pointer
    };
    // 4:3 (cover): the 800 pixels span 4000 units. 2:1 and 3:1 (contain): the height spans 2000.
    // Portrait: the 800-pixel height spans 4000.
    const mapping_case cases[] = {
        {800, 600, 400, 300, 1100, 450},  {800, 600, 0, 0, -900, 1950},   {800, 600, 800, 600, 3100, -1050},
        {800, 400, 0, 200, -900, 450},    {1200, 400, 0, 0, -1900, 1450}, {1200, 400, 600, 400, 1100, -550},
        {600, 800, 300, 0, 1100, 2450},
    };
    for (const mapping_case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " at " << c.px << "," << c.py);
        set_window(c.w, c.h);
        platform.m_previous.x = c.px;
        platform.m_previous.y = c.py;
        float x = 0, y = 0;
        camera.screen_to_world(platform, x, y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
        // Back to UI units: 2048 across the shorter side, centred, y up.
        float u = 0, v = 0;
        camera.world_to_ui(platform, x, y, u, v);
        const float ui_per_pixel = 2048.0f / std::min(c.w, c.h);
        EXPECT_NEAR(u, (c.px - c.w / 2.0f) * ui_per_pixel, 1e-3f);
        EXPECT_NEAR(v, (c.h / 2.0f - c.py) * ui_per_pixel, 1e-3f);
    }
    // The formula as written for narrow windows: (x - centre) / width * M / m * 1024.
    set_window(800, 600);
    float u = 0, v = 0;
    camera.world_to_ui(platform, 1100 + 2000, 450 - 1000, u, v);
    EXPECT_FLOAT_EQ(u, 1024.0f * 800 / 600);
    EXPECT_FLOAT_EQ(v, -512.0f * 800 / 600);
}

TEST_F(scene_camera, PanZoomAndContains)
{
    set_window(800, 600);
    camera.width = 2000;
    // Ten pixels right and down move the view left and up: the world follows the pointer.
    camera.pan(platform, 10, 10);
    EXPECT_FLOAT_EQ(camera.pan_offset.x, -50.0f);
    EXPECT_FLOAT_EQ(camera.pan_offset.y, 50.0f);
    camera.pan(platform, int16_t(-20000), 0);
    EXPECT_FLOAT_EQ(camera.pan_offset.x, 2096.0f); // held at the area's edge

    camera.set_zoom(platform, 500);
    EXPECT_EQ(camera.target_width, 1600.0f);
    camera.set_zoom(platform, 5000);
    EXPECT_EQ(camera.target_width, 4096.0f);
    camera.set_zoom(platform, 3000);
    EXPECT_EQ(camera.target_width, 3000.0f);

    // Strict bounds around the position; the pan is not looked at.
    camera.position = vec3(100, 100, 0);
    camera.pan_offset = vec3(1500, 0, 0);
    EXPECT_TRUE(camera.contains(100, 100));
    EXPECT_TRUE(camera.contains(2099, 1099));
    EXPECT_FALSE(camera.contains(2100, 100));
    EXPECT_FALSE(camera.contains(-1900, 100));
    EXPECT_FALSE(camera.contains(100, 1100));
    EXPECT_FALSE(camera.contains(100, -900));
    EXPECT_FALSE(camera.contains(3000, 100)); // in the dragged view, outside the band

    // From a camera node: everything but the velocity.
    camera.velocity = vec3(3, 0, 0);
    c_scene_camera_node node;
    node.position = vec3(7, 8, 0);
    node.scene_width = 1234;
    camera.set_from_node(node);
    EXPECT_EQ(camera.position, vec3(7, 8, 0));
    EXPECT_EQ(camera.target, vec3(7, 8, 0));
    EXPECT_EQ(camera.area_width, 1234.0f);
    EXPECT_EQ(camera.target_width, 1234.0f);
    EXPECT_EQ(camera.width, 1234.0f);
    EXPECT_EQ(camera.pan_offset, vec3());
    EXPECT_EQ(camera.velocity, vec3(3, 0, 0));
}
