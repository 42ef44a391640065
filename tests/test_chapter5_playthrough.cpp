// The fifth chapter played from the title menu to the end of the game in the real application,
// without a window.

#include "test_chapter5_playthrough.h"

TEST_F(chapter5_playthrough, FromTheTitleMenuToTheEndOfTheGameWithoutAWindow)
{
    play(false);
}
