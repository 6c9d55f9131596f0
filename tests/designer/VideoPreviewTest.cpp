/*
 * Checks how VideoPreview::Session drives its Player. StandInPlayer records each call as text and
 * keeps the playing state that open, play, pause and stop set, so toggling can be traced. The
 * first test checks the calls made by the session's open, its toggles and its end of life. The
 * second checks where the still sits in the player's area and which file it is named after.
 */
#include "designer/VideoPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The media player as what it was asked, with the state the test gives it.
struct StandInPlayer : VideoPreview::Player {
    // What playing() reports: open and play set it, pause and stop clear it.
    bool isPlaying = false;
    // Returned by videoSize(); each still case sets it first.
    VideoPreview::VideoSize size;
    std::vector<std::string> calls;

    bool open(const std::string& url) override {
        calls.push_back("open " + url);
        isPlaying = true;
        return true;
    }
    bool playing() const override { return isPlaying; }
    void play() override {
        calls.push_back("play");
        isPlaying = true;
    }
    void pause() override {
        calls.push_back("pause");
        isPlaying = false;
    }
    void stop() override {
        calls.push_back("stop");
        isPlaying = false;
    }
    VideoPreview::VideoSize videoSize() const override { return size; }
};

TEST(VideoPreviewTest, PlayPauseTogglesAndClosingStopsThePlayer) {
    StandInPlayer player;
    {
        // The session lives only inside this block, so its destructor has run before the calls are
        // compared, and that is where "stop" comes from.
        VideoPreview::Session session(player);
        ASSERT_TRUE(session.open(R"(D:\Walls\sea.mp4)"));
        session.togglePlay();
        session.togglePlay();
    }
    // open leaves the player playing, so the first toggle pauses and the second plays.
    EXPECT_EQ(player.calls, (std::vector<std::string>{R"(open D:\Walls\sea.mp4)", "pause", "play", "stop"}));
}

TEST(VideoPreviewTest, TheStillIsTheFittedVideoNamedAfterTheFile) {
    StandInPlayer player;
    VideoPreview::Session session(player);
    session.open(R"(D:\Walls\sea.mp4)");
    // The expected areas read a rectangle as left, top, right, bottom, so this area is 1280 by
    // 668.
    const kit::Rect playerArea{0, 52, 1280, 720};
    const struct {
        VideoPreview::VideoSize video;
        kit::Rect area;
    } cases[] = {
        {{640, 360}, {46, 52, 1234, 720}},   // smaller than the player: captured as shown, enlarged
        {{3840, 1080}, {0, 206, 1280, 566}}, // larger: fitted down
    };
    // For 3840x1080, fitting to the width of 1280 gives a height of 360, and centring it in
    // 52..720 gives top 52 + (668 - 360) / 2 = 206 and bottom 566.
    for (const auto& c : cases) {
        player.size = c.video;
        const VideoPreview::Still still = session.still(playerArea);
        EXPECT_EQ(still.area, c.area) << c.video.width << "x" << c.video.height;
        // The still's file is the video's path with ".jpg" appended.
        EXPECT_EQ(still.file, R"(D:\Walls\sea.mp4.jpg)");
    }
}

} // namespace
