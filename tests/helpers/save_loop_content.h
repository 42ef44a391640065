#pragma once
// The documents the save-loop helper writes: each one names its writer and its number and is
// long enough that a save takes a while, so a kill often lands in the middle of one. Shared with
// the test, which rebuilds the text from the two names to tell a whole file from a torn one.

#include <string>

inline std::string save_loop_document(const std::string& tag, long counter)
{
    std::string text = "<save tag=\"" + tag + "\" counter=\"" + std::to_string(counter) + "\">";
    // The padding differs with the counter, so a mix of two saves never looks whole.
    text.append(256 * 1024 + static_cast<size_t>(counter % 97), static_cast<char>('a' + counter % 26));
    text += "</save>\n";
    return text;
}
