// The video preview: the system's media player shows the video, muted, looping and stretched to
// its area, and "Done" captures the part of that area the video fills as the video's still.
#pragma once

#include "kit/base/Geometry.h"

#include <string>

namespace VideoPreview {

struct VideoSize {
    int width = 0;
    int height = 0;
};

// The media player, behind an interface of ours (the system's player on Windows, a stand-in in
// tests).
class Player {
public:
    virtual ~Player() = default;
    // Opens url without controls, muted, looping and stretched to fit (aspect kept), and plays it.
    virtual bool open(const std::string& url) = 0;
    virtual bool playing() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // The video's own size; 0 x 0 while unknown.
    virtual VideoSize videoSize() const = 0;
};

struct Still {
    kit::Rect area;   // the screen area to capture, in the caller's units
    std::string file; // where the JPEG goes
};

class Session {
public:
    explicit Session(Player& player) : m_player(player) {}
    // Stops the player.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool open(const std::string& videoFile);
    // "Play/Pause": pauses a playing video, else plays it.
    void togglePlay();
    // "Done": what to capture of the player's screen area, and the still's file. The frame shown
    // is kept, so a paused video gives the paused frame.
    Still still(const kit::Rect& playerArea) const;
    // Closing: the player stops.
    void close() { m_player.stop(); }

private:
    Player& m_player; // not owned
    std::string m_file;
};

} // namespace VideoPreview
