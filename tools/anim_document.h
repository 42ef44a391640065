#pragma once
// Writing an animation set built in code: its parts are given by index, as the document names
// them, so the set is linked first and then saved the way the editor saves, indices and all.

#include "kiln2/kiln_anim_set.h"

#include "generator.h"

#include <stdexcept>
#include <string>

// Throws std::runtime_error when the file cannot be written.
inline void save_anim_document(c_anim_set& set, const c_data_folder& folder, const std::string& name)
{
    set.link();
    const std::filesystem::path path = folder.file(name);
    if (!set.save(nullptr, path.string()))
        throw std::runtime_error("cannot write " + path.string());
}
