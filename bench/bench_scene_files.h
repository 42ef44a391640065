// The files a scene's load reads, for measuring the load against parsing them alone.
#pragma once

#include "h/cscene.h"

#include <string>
#include <vector>

namespace kiln_bench
{
// In the order the load reads them: the level document, then each marker's animation document,
// each layer's tile file and each animation's document.
inline std::vector<std::string> scene_files_read(const std::string& level)
{
    c_scene scene;
    scene.load(nullptr, level);
    std::vector<std::string> files{level};
    for (const c_object_puzzle* p : scene.puzzles)
        if (!p->anim_file_name.empty())
            files.push_back(p->anim_file_name);
    for (const c_scene_layer* l : scene.layers)
        files.push_back(l->file_name);
    for (const c_scene_anim* a : scene.anims)
        files.push_back(a->anim_file_name);
    return files;
}
}
