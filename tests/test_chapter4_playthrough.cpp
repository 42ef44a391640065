// The fourth chapter played from the title menu to its end in the real application, without a
// window.

#include "test_chapter4_playthrough.h"

TEST_F(chapter4_playthrough, FromTheTitleMenuToTheEndWithoutAWindow)
{
    play(false);
}
