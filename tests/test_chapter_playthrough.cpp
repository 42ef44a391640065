// The test chapter played through in the real application without a window.

#include "test_chapter_playthrough.h"

TEST_F(chapter_playthrough, WithoutAWindow)
{
    play(false);
}
