// The third chapter played from the title menu to its end in the real application, without a
// window.

#include "test_chapter3_playthrough.h"

TEST_F(chapter3_playthrough, FromTheTitleMenuToTheEndWithoutAWindow)
{
    play(false);
}
