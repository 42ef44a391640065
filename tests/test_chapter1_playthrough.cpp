// The first chapter played from the title menu to its end in the real application, without a
// window.

#include "test_chapter1_playthrough.h"

TEST_F(chapter1_playthrough, FromTheTitleMenuToTheEndWithoutAWindow)
{
    play(false);
}
