#pragma once
// Chapter 5's jigsaw, puzzle 1.

#include "h/cgamepuzzlejigsaw.h"

class c_game_puzzle_c5_p1 : public c_game_puzzle_jigsaw
{
public:
    c_game_puzzle_c5_p1() : c_game_puzzle_jigsaw("c5p1.xml", 1) {}
};
