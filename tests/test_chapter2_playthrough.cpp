// The second chapter played from the title menu to its end in the real application, without a
// window.

#include "test_chapter2_playthrough.h"

TEST_F(chapter2_playthrough, FromTheTitleMenuToTheEndWithoutAWindow)
{
    play(false);
}
