#pragma once
// A loaded level document: the layered, scrolling world of the title menu, of a chapter or of a
// puzzle. The scene owns every object in one list per kind; its levels group the objects by draw
// level without owning them. It also holds the view camera, the letterbox and the one optional
// walking character, which a chapter gives it.
//
// The document has no root element: eight lists follow each other at the top level, each
// written even when empty.

#include "h/cletterbox.h"
#include "h/cobjectcollectible.h"
#include "h/cobjectpuzzle.h"
#include "h/csceneanim.h"
#include "h/cscenecamera.h"
#include "h/cscenecameranode.h"
#include "h/cscenecharacter.h"
#include "h/cscenegraphic.h"
#include "h/cscenelayer.h"
#include "h/cscenelevel.h"
#include "h/csceneparticle.h"
#include "h/cscenepath.h"

#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_platform_state.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_xml_parse.h"
#include "kiln2/kiln_xml_serializer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

class c_scene : public c_ui_callback
{
public:
    c_ptr_list<c_scene_level> levels; // draw levels, back to front
    c_ptr_list<c_object_puzzle> puzzles;
    c_ptr_list<c_object_collectible> collectibles;
    c_ptr_list<c_scene_layer> layers;
    c_ptr_list<c_scene_anim> anims;
    c_ptr_list<c_scene_graphic> graphics;
    c_ptr_list<c_scene_particle> particles; // never saved
    c_ptr_list<c_scene_path_node> path_nodes;
    c_ptr_list<c_scene_camera_node> cameras;
    c_ptr_holder<c_scene_character> character; // empty unless a chapter sets one
    c_scene_camera camera;
    c_letterbox letterbox;

    c_scene() = default;
    c_scene(const c_scene&) = delete;
    c_scene& operator=(const c_scene&) = delete;
    ~c_scene() override { clear(); }

    // Called with the scene and the file's name after every document a scene reads; a test
    // build of the game watches the loads through it.
    static inline void (*m_p_load_probe)(const c_scene& scene, const std::string& file_name) = nullptr;

    // Replaces the scene by the document (relative to the working directory). True when the
    // file was read and parsed and holds at least one of the eight lists; a missing or
    // malformed one leaves the scene empty.
    bool load(c_platform* platform, const std::string& file_name)
    {
        clear();
        c_xml_document document;
        const bool read_well = document.load_file(file_name);
        read(platform, document, file_name);
        return read_well && holds_a_list(document);
    }

    // Replaces the scene by a loaded document, then links the levels and the paths. A path
    // whose target_index names no node is dropped: one line tells how many the document lost.
    void read(c_platform* platform, c_xml_document& document, const std::string& file_name)
    {
        clear();
        {
            // Objects that show one animation share its reading.
            c_anim_documents animations;
            c_xml_serializer s(&document, c_xml_serializer::mode_read);
            serialize(platform, s, &document);
        }
        link_levels();
        if (const size_t dropped = link_paths())
            std::printf("ERROR : path target error : %s : %zu paths lead to no node and were dropped\n",
                        file_name.c_str(), dropped);
        if (m_p_load_probe)
            m_p_load_probe(*this, file_name);
    }

    // Whether a document has any of the eight list elements at its top.
    static bool holds_a_list(const c_xml_document& document)
    {
        for (const char* name : {"levels", "puzzles", "collectibles", "layers", "anims", "graphics", "path_nodes", "cameras"})
            if (document.first_node(name))
                return true;
        return false;
    }

    // The level document writer: the paths' target indices, then the eight lists, written over
    // the file atomically. False when the file could not be replaced; the old one is then whole.
    bool save(c_platform* platform, const std::string& file_name)
    {
        store_path_indices();
        c_xml_document document;
        c_xml_serializer s(&document, c_xml_serializer::mode_write);
        serialize(platform, s, &document);
        return write_xml_document(document, file_name);
    }

    // Every path's target_index from its target's position in the node list, as a load reads it.
    void store_path_indices()
    {
        for (c_scene_path_node* node : path_nodes)
            for (c_scene_path_node::path* p : node->paths)
                p->store_target_index(path_nodes);
    }

    // Takes every object of other in place of this scene's own, which are deleted. The camera,
    // the letterbox and each scene's character stay where they are; other is left empty.
    void take_objects(c_scene& other)
    {
        levels.clear();
        puzzles.clear();
        collectibles.clear();
        layers.clear();
        anims.clear();
        graphics.clear();
        particles.clear();
        path_nodes.clear();
        cameras.clear();
        levels.splice(levels.end(), other.levels);
        puzzles.splice(puzzles.end(), other.puzzles);
        collectibles.splice(collectibles.end(), other.collectibles);
        layers.splice(layers.end(), other.layers);
        anims.splice(anims.end(), other.anims);
        graphics.splice(graphics.end(), other.graphics);
        particles.splice(particles.end(), other.particles);
        path_nodes.splice(path_nodes.end(), other.path_nodes);
        cameras.splice(cameras.end(), other.cameras);
        for (c_scene_level* level : levels) {
            level->characters.clear();
            if (character.is_set() && character->level_name == level->name)
                level->characters.push_back(character.get());
        }
    }

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize_list(ctx, node, "levels", "level", &levels);
        s.serialize_list(ctx, node, "puzzles", "puzzle", &puzzles);
        s.serialize_list(ctx, node, "collectibles", "collectible", &collectibles);
        s.serialize_list(ctx, node, "layers", "layer", &layers);
        s.serialize_list(ctx, node, "anims", "anim", &anims);
        s.serialize_list(ctx, node, "graphics", "graphic", &graphics);
        s.serialize_list(ctx, node, "path_nodes", "path_node", &path_nodes);
        s.serialize_list(ctx, node, "cameras", "camera", &cameras);
    }

    // Levels go first, so no level is left pointing at a deleted object.
    void clear()
    {
        levels.clear();
        puzzles.clear();
        collectibles.clear();
        layers.clear();
        anims.clear();
        graphics.clear();
        particles.clear();
        path_nodes.clear();
        cameras.clear();
        character.reset(nullptr);
    }

    // One 60 Hz step: the animations' graph clocks, the particle emitters, the character, then
    // the camera.
    void update(c_platform& platform)
    {
        for (c_scene_anim* anim : anims)
            anim->advance();
        for (c_scene_particle* emitter : particles)
            emitter->update(platform, camera);
        if (character.is_set())
            character->update(platform, cameras, camera);
        camera.update();
    }

    // States that draw between levels (the title menu) run the level loop themselves.
    void render(c_platform& platform) const
    {
        camera.apply(platform);
        for (const c_scene_level* level : levels)
            level->render(platform, camera);
        letterbox.render(platform, camera);
    }

    // The first camera node of that name sets the view; no such node changes nothing.
    void set_camera(const std::string& name)
    {
        for (const c_scene_camera_node* node : cameras)
            if (node->name == name) {
                camera.set_from_node(*node);
                return;
            }
    }

    void load_letterbox_material(c_platform& platform)
    {
        letterbox.material = platform.get_material("blank.bmp", false);
    }

    // Finders: the first match in list order, or null.
    c_scene_level* find_level(const std::string& name) const
    {
        return first_where(levels, [&](const c_scene_level& level) { return level.name == name; });
    }

    c_scene_anim* find_anim(const std::string& anim_file_name) const
    {
        return first_where(anims, [&](const c_scene_anim& anim) { return anim.anim_file_name == anim_file_name; });
    }

    c_object_puzzle* find_puzzle(uint16_t puzzle_index) const
    {
        return first_where(puzzles, [&](const c_object_puzzle& puzzle) { return puzzle.puzzle_index == puzzle_index; });
    }

    c_object_collectible* find_collectible(const std::string& texture_file_name) const
    {
        return first_where(collectibles, [&](const c_object_collectible& collectible) {
            return collectible.texture_file_name == texture_file_name;
        });
    }

    c_scene_graphic* find_graphic(const std::string& name) const
    {
        return first_where(graphics, [&](const c_scene_graphic& graphic) { return graphic.name == name; });
    }

    c_scene_path_node* find_path_node(const std::string& name) const
    {
        return first_where(path_nodes, [&](const c_scene_path_node& node) { return node.name == name; });
    }

    // The path from the first node of that name to a node named target_name.
    c_scene_path_node::path* find_path(const std::string& name, const std::string& target_name) const
    {
        const c_scene_path_node* node = find_path_node(name);
        if (!node)
            return nullptr;
        for (c_scene_path_node::path* p : node->paths)
            if (p->target && p->target->name == target_name)
                return p;
        return nullptr;
    }

    // Removal deletes the object and drops it from the levels; true when a level listed it.
    bool remove_layer(c_scene_layer* layer) { return remove_object(layer, layers); }
    bool remove_puzzle(c_object_puzzle* puzzle) { return remove_object(puzzle, puzzles); }
    bool remove_collectible(c_object_collectible* collectible) { return remove_object(collectible, collectibles); }
    bool remove_anim(c_scene_anim* anim) { return remove_object(anim, anims); }
    bool remove_graphic(c_scene_graphic* graphic) { return remove_object(graphic, graphics); }
    bool remove_particle(c_scene_particle* emitter) { return remove_object(emitter, particles); }

    // Deletes the camera area. The paths that entered it are computed again against the areas
    // that remain, from no camera, so none keeps a pointer to the deleted node.
    bool remove_camera(c_scene_camera_node* camera)
    {
        for (auto it = cameras.begin(); it != cameras.end(); ++it)
            if (*it == camera) {
                cameras.release(it);
                for (c_scene_path_node* node : path_nodes)
                    for (c_scene_path_node::path* p : node->paths)
                        if (p->camera == camera) {
                            p->camera = nullptr;
                            p->compute(*node, cameras);
                        }
                delete camera;
                return true;
            }
        return false;
    }

    // Every node drops its paths to the node, the node itself included.
    void remove_paths_to(const c_scene_path_node* node)
    {
        for (c_scene_path_node* n : path_nodes)
            n->remove_paths_to(node);
    }

    // Deletes the node with its own paths; other nodes' paths to it are the caller's to remove.
    bool remove_path_node(c_scene_path_node* node)
    {
        for (auto it = path_nodes.begin(); it != path_nodes.end(); ++it)
            if (*it == node) {
                path_nodes.erase(it);
                return true;
            }
        return false;
    }

    // Level names may repeat, and a load then links an object into every level of its name: it
    // is dropped from all of them, before it is deleted, so no level keeps a deleted pointer.
    template <typename T, typename MATCH> static T* first_where(const c_ptr_list<T>& list, MATCH match)
    {
        for (T* item : list)
            if (match(*item))
                return item;
        return nullptr;
    }

    template <typename T> bool remove_object(T* object, c_ptr_list<T>& list)
    {
        bool listed = false;
        for (c_scene_level* level : levels)
            while (level->unlink(object))
                listed = true;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == object) {
                list.erase(it);
                break;
            }
        return listed;
    }

    // Every object of the scene list whose level name is the level's, in order.
    template <typename T>
    static void link_level_objects(const c_ptr_list<T>& list, const std::string& level_name, std::vector<T*>& level_list)
    {
        for (T* object : list)
            if (object->level_name == level_name)
                level_list.push_back(object);
    }

    void link_levels()
    {
        for (c_scene_level* level : levels) {
            level->clear_links();
            link_level_objects(layers, level->name, level->layers);
            link_level_objects(puzzles, level->name, level->puzzles);
            link_level_objects(collectibles, level->name, level->collectibles);
            link_level_objects(anims, level->name, level->anims);
            link_level_objects(graphics, level->name, level->graphics);
            link_level_objects(particles, level->name, level->particles);
            if (character.is_set() && character->level_name == level->name)
                level->characters.push_back(character.get());
        }
    }

    // Each path's target from its position in the node list, then its geometry. A path whose
    // position lies outside the list is dropped, so no path is ever left without a target.
    // Returns how many were dropped.
    size_t link_paths()
    {
        const std::vector<c_scene_path_node*> nodes(path_nodes.begin(), path_nodes.end());
        size_t dropped = 0;
        for (c_scene_path_node* node : nodes)
            for (auto it = node->paths.begin(); it != node->paths.end();) {
                if ((*it)->link(nodes, *node, cameras)) {
                    ++it;
                } else {
                    it = node->paths.erase(it);
                    ++dropped;
                }
            }
        return dropped;
    }
};
