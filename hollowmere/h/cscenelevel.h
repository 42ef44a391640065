#pragma once
// A draw level of a scene: the objects whose level name is the level's name, in scene order,
// without owning them. Levels are drawn back to front, each one kind after another.

#include "h/cobjectcollectible.h"
#include "h/cobjectpuzzle.h"
#include "h/csceneanim.h"
#include "h/cscenecamera.h"
#include "h/cscenecharacter.h"
#include "h/cscenegraphic.h"
#include "h/cscenelayer.h"
#include "h/csceneparticle.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_xml_serializer.h"

#include <algorithm>
#include <string>
#include <vector>

class c_scene_level
{
public:
    std::vector<c_object_puzzle*> puzzles;
    std::vector<c_object_collectible*> collectibles;
    std::vector<c_scene_layer*> layers;
    std::vector<c_scene_anim*> anims;
    std::vector<c_scene_graphic*> graphics;
    std::vector<c_scene_particle*> particles;
    std::vector<c_scene_character*> characters; // the scene's character, when it is on this level
    std::string name;

    explicit c_scene_level(const std::string& level_name) : name(level_name) {}
    c_scene_level(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }
    c_scene_level(const c_scene_level&) = delete;
    c_scene_level& operator=(const c_scene_level&) = delete;

    void serialize(c_platform*, c_xml_serializer& s, xml_node* node) { s.serialize(node, "name", name); }

    // Drops the first entry of the object from the list of its kind; false when it is not there.
    bool unlink(const c_object_puzzle* object) { return unlink_from(puzzles, object); }
    bool unlink(const c_object_collectible* object) { return unlink_from(collectibles, object); }
    bool unlink(const c_scene_layer* object) { return unlink_from(layers, object); }
    bool unlink(const c_scene_anim* object) { return unlink_from(anims, object); }
    bool unlink(const c_scene_graphic* object) { return unlink_from(graphics, object); }
    bool unlink(const c_scene_particle* object) { return unlink_from(particles, object); }

    // Empties every list before the scene links the level again.
    void clear_links()
    {
        puzzles.clear();
        collectibles.clear();
        layers.clear();
        anims.clear();
        graphics.clear();
        particles.clear();
        characters.clear();
    }

    // Layers (moved by the camera's position, without its pan), collectibles, animations,
    // puzzle markers, characters, graphics, then particles.
    void render(c_platform& platform, const c_scene_camera& camera) const
    {
        for (const c_scene_layer* layer : layers)
            layer->render(platform, camera.position.x, camera.position.y);
        for (const c_object_collectible* collectible : collectibles)
            collectible->render(platform);
        for (const c_scene_anim* anim : anims)
            anim->render(platform);
        for (const c_object_puzzle* puzzle : puzzles)
            puzzle->render(platform);
        for (c_scene_character* character : characters)
            character->render(platform);
        for (const c_scene_graphic* graphic : graphics)
            graphic->render(platform);
        for (const c_scene_particle* emitter : particles)
            emitter->render(platform);
    }

private:
    template <typename T> static bool unlink_from(std::vector<T*>& list, const T* object)
    {
        const auto it = std::find(list.begin(), list.end(), object);
        if (it == list.end())
            return false;
        list.erase(it);
        return true;
    }
};
