/*
 * Tests the command lines that RendererArgs builds for the renderer when it is started by the
 * engine, by the designer and by the web preview, and the two parsers that read a window handle
 * out of the renderer's hello text. Expected texts are compared byte for byte, blanks included,
 * because the receiver reads fields by position. CommandLine::Split shows that a receiver gets
 * quoted folders with blanks and a final "\" back as single arguments. The hello tests are tables:
 * each text maps to a handle, or to nullopt where it must be refused.
 */
#include "shared/RendererArgs.h"

#include "shared/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererArgsTest, TheRendererGetsItsParametersByteForByte) {
    const std::string text =
        RendererArgs::ForEngine({.engineWindow = 65794,
                                 .dataFolder = "C:\\Program Files\\Lumivo\\AppData\\",
                                 .themeFolder = "C:\\Program Files\\Lumivo\\AppData\\Themes\\Sea\\",
                                 .monitor = 1,
                                 .debug = false,
                                 .hostWindow = 131330,
                                 .width = 1280,
                                 .height = 1024});
    // Fields by position: window, the two quoted folders, a fixed 0, the monitor (1), the debug
    // flag (0), then the screen switches. Each folder ends in "\" right before its closing quote.
    EXPECT_EQ(text, "65794 \"C:\\Program Files\\Lumivo\\AppData\\\" "
                    "\"C:\\Program Files\\Lumivo\\AppData\\Themes\\Sea\\\"  0  1 0  -screen-fullscreen 0  "
                    "-parentHWND 131330 -screen-width 1280 -screen-height 1024 ");
    // A default EngineStart with only debug set. The search text " 0  0 1  -screen" then shows
    // monitor 0 followed by debug 1, so the two flags keep their own slots.
    RendererArgs::EngineStart debugging;
    debugging.debug = true;
    EXPECT_NE(RendererArgs::ForEngine(debugging).find(" 0  0 1  -screen"), std::string::npos);
}

TEST(RendererArgsTest, TheDesignerStartsTheRendererWithItsHostAndProject) {
    const std::string text = RendererArgs::ForDesigner({.hostWindow = 197380,
                                                        .dataFolder = "C:\\Program Files\\Lumivo\\AppData\\",
                                                        .projectFolder = "D:\\My Walls\\Sea\\"});
    // The runs of blanks around "1", "0" and "0" collapse in the split below, which gives seven
    // arguments.
    EXPECT_EQ(text, "197380 \"C:\\Program Files\\Lumivo\\AppData\\\" \"D:\\My Walls\\Sea\\\"  1   0  0");
    // The receiver's split keeps folders with blanks whole and their final "\".
    EXPECT_EQ(CommandLine::Split("Quellon.exe " + text),
              (std::vector<std::string>{"Quellon.exe", "197380", "C:\\Program Files\\Lumivo\\AppData\\",
                                        "D:\\My Walls\\Sea\\", "1", "0", "0"}));
}

TEST(RendererArgsTest, TheWebRendererGetsThePageAndThePanelSize) {
    const std::string text = RendererArgs::ForWebPreview({.previewWindow = 4242,
                                                          .pageFile = "D:\\My Walls\\Sea\\page one.html",
                                                          .projectFolder = "D:\\My Walls\\Sea\\",
                                                          .width = 1280,
                                                          .height = 668});
    // Order: window, three fixed numbers, the quoted page, the quoted project folder, width and
    // height.
    EXPECT_EQ(text, "4242 0 0 1 \"D:\\My Walls\\Sea\\page one.html\" \"D:\\My Walls\\Sea\\\" 1280 668");
    // Eight arguments, because the quotes keep "page one.html" and the folder with its blank
    // whole.
    EXPECT_EQ(CommandLine::Split(text).size(), 8u);
}

// The web hello is a bare positive decimal. Zero, an empty text, the colon form and a sign are
// refused.
TEST(RendererArgsTest, TheWebHelloIsTheWindowAlone) {
    const struct {
        const char* param;
        std::optional<std::uintptr_t> window;
    } cases[] = {{"65794", 65794}, {"0", std::nullopt}, {"", std::nullopt}, {"0:65794", std::nullopt}, {"-3", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(RendererArgs::AnnouncedWebWindow(c.param), c.window) << c.param;
}

// Here the handle follows a colon, and the number before it can be anything ("3:1" gives 1). A
// missing, zero, non-numeric or negative handle is refused, and so is a second colon or a value
// too large for uintptr_t.
TEST(RendererArgsTest, TheHelloNamesTheWindowAfterTheSecondColon) {
    const struct {
        const char* param;
        std::optional<std::uintptr_t> window;
    } cases[] = {
        {"0:65794", 65794},     {"3:1", 1},   {"65794", std::nullopt}, {"0:", std::nullopt},
        {"0:0", std::nullopt},  {"0:12x", std::nullopt}, {"0:-5", std::nullopt},
        {"0:1:2", std::nullopt}, {"0:99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RendererArgs::AnnouncedWindow(c.param), c.window) << c.param;
}

} // namespace
