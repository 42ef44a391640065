#pragma once
// Chapter 4's jigsaw: the broken bark carving put together again. It is started by set 6 at
// marker 6 and its icon is puzzle 6's, so it reports puzzle 6; the files keep their "p5" names.

#include "h/cgamepuzzlejigsaw.h"

class c_game_puzzle_c4_p5 : public c_game_puzzle_jigsaw
{
public:
    c_game_puzzle_c4_p5() : c_game_puzzle_jigsaw("c4p5.xml", 6) {}
};
