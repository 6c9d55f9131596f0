/*
 * A Session drives a Player for one video. open records the file and opens it. togglePlay pauses a
 * playing video and plays any other. still pairs the screen area the video fills inside the
 * player's area with the still-picture path derived from the file. Destruction stops the player
 * through close.
 */
#include "designer/VideoPreview.h"

#include "designer/HostGeometry.h"

namespace VideoPreview {

Session::~Session() {
    close();
}

bool Session::open(const std::string& videoFile) {
    m_file = videoFile;
    return m_player.open(videoFile);
}

void Session::togglePlay() {
    if (m_player.playing())
        m_player.pause();
    else
        m_player.play();
}

Still Session::still(const kit::Rect& playerArea) const {
    const VideoSize video = m_player.videoSize();
    return {HostGeometry::VideoStillArea(playerArea, video.width, video.height),
            HostGeometry::StillPictureFile(m_file)};
}

} // namespace VideoPreview
