// Whether the renderers should be frozen, from every reason there is to freeze them. Each trigger
// changes its own reason and the renderers follow the combined answer, so no sequence of
// triggers can leave a renderer suspended once no reason remains, and a second signal of the same
// kind changes nothing.
#pragma once

struct PauseState {
    bool userPaused = false;          // the tray's "Pause"
    bool pauseWhenFullscreen = false; // the user's option
    bool fullscreenPresent = false;   // the watcher's last word, kept even while the option is off
    bool sessionLocked = false;
    bool exiting = false; // ending the engine always resumes

    bool frozen() const {
        return !exiting && (userPaused || sessionLocked || (pauseWhenFullscreen && fullscreenPresent));
    }
};
