/*
 * Checks that PauseState::frozen holds while any of its reasons remains, with the fullscreen
 * reason counting only when its option is on and exiting overriding every other reason, and that
 * clearing the lock leaves the other reasons in force.
 */
#include "engine/PauseState.h"

#include <gtest/gtest.h>

namespace {

TEST(PauseStateTest, RenderersFreezeWhileAnyReasonRemains) {
    struct Case {
        bool userPaused, option, fullscreen, locked, exiting, frozen;
    };
    // A fullscreen app alone does nothing; the option must be on as well.
    const Case cases[] = {
        {false, false, false, false, false, false},
        {true, false, false, false, false, true},
        {false, true, true, false, false, true},
        {false, false, true, false, false, false}, // the option is off
        {false, true, false, false, false, false},
        {false, false, false, true, false, true},
        {true, true, true, true, true, false}, // exiting always resumes
    };
    for (const auto& c : cases) {
        PauseState state{c.userPaused, c.option, c.fullscreen, c.locked, c.exiting};
        EXPECT_EQ(state.frozen(), c.frozen)
            << c.userPaused << c.option << c.fullscreen << c.locked << c.exiting;
    }
}

TEST(PauseStateTest, UnlockingKeepsTheUsersPauseAndTheFullscreenPause) {
    PauseState state;
    state.userPaused = true;
    state.sessionLocked = true;
    // Locking then unlocking leaves the user's pause in force.
    state.sessionLocked = false;
    EXPECT_TRUE(state.frozen());

    PauseState watching;
    watching.pauseWhenFullscreen = true;
    watching.fullscreenPresent = true;
    watching.sessionLocked = true;
    watching.sessionLocked = false;
    EXPECT_TRUE(watching.frozen());
    // Only when the fullscreen app goes does the renderer resume.
    watching.fullscreenPresent = false;
    EXPECT_FALSE(watching.frozen());
}

} // namespace
