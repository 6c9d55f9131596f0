#include "designer/DesignerCommands.h"

#include "shared/CommandLine.h"

#include <gtest/gtest.h>

namespace {

namespace C = DesignerCommands;

TEST(DesignerCommandsTest, EditsBecomeTheRenderersTexts) {
    const struct {
        std::string made;
        const char* text;
    } cases[] = {
        {C::PropertyChanged("particle1", "speed", "0.5"), "particle1.speed:0.5"},
        {C::PropertyChanged("2dvfx2", "color", "255,0,0,255"), "2dvfx2.color:255,0,0,255"},
        {C::PropertyChanged("filter1", "caption", ""), "filter1.caption:"},
        {C::DelayedUpdate("particle1"), "particle1.update:update"},
        {C::Enabled("mouseTrack", true), "mouseTrack.enabled:1"},
        {C::Enabled("filter3", false), "filter3.enabled:0"},
        {C::Remove("particle2"), "particle2.remove"},
        {C::Remove("mouseDown"), "mouseDown.remove"},
        {C::BackgroundKind(0), "theme.backgroundKind:image"},
        {C::BackgroundKind(1), "theme.backgroundKind:video"},
        {C::BackgroundKind(2), "theme.backgroundKind:web"},
        {C::BackgroundKind(-1), "theme.backgroundKind:image"},
        {C::BackgroundKind(7), "theme.backgroundKind:image"},
        {C::BackgroundSrc(R"(D:\My Walls\Sea\sea.mp4)"), R"(theme.backgroundSrc:D:\My Walls\Sea\sea.mp4)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.made, c.text);
}

TEST(DesignerCommandsTest, ANewEffectCarriesItsInstanceAsOneLineOfJson) {
    KJson::Json instance = KJson::Json::parse(R"({"name":"Snow","kind":"particle","enabled":true,"path":"Res\\snow\\",
        "src":"Res\\snow\\snow.png","properties":[{"name":"speed","value":"0.300000011920929"}]})");
    const std::string text = C::LoadEffect("particle1", instance);
    const std::string prefix = "loadEffect:particle1:";
    ASSERT_EQ(text.rfind(prefix, 0), 0u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // The renderer reads the JSON after the second ":", members in the tree's order.
    EXPECT_EQ(KJson::Json::parse(text.substr(prefix.size())), instance);
    EXPECT_LT(text.find("\"name\""), text.find("\"properties\""));
}

TEST(DesignerCommandsTest, RunAsksTheEngineForTheProjectOnTheFirstMonitor) {
    const std::string folder = R"(C:\Program Files\Lumivo\Themes\Sea Side\)";
    EXPECT_EQ(C::RunOnEngine(folder), "debugtheme:0|" + folder);
    // Started with it as its one argument, the engine gets the folder whole.
    const auto words = CommandLine::Split("Lumivo.exe " + C::EngineArgument(C::RunOnEngine(folder)));
    EXPECT_EQ(words, (std::vector<std::string>{"Lumivo.exe", "debugtheme:0|" + folder}));
}

TEST(DesignerCommandsTest, ReceivedWordsAreKnownWithoutRegardToCase) {
    using M = C::MainWindowCommand;
    using H = C::HostCommand;
    const struct {
        const char* text;
        M main;
        H host;
        bool webHello;
    } cases[] = {
        {"showMsg:Hello: world", M::ShowMsg, H::Ignored, false},
        {"MAKEPREVIEW", M::MakePreview, H::MakePreview, false},
        {"WorkshopQueryItemDetialCompleted", M::WorkshopTitles, H::Ignored, false},
        {"PreviewDownloaded:123456", M::PreviewDownloaded, H::Ignored, false},
        {"editTheme:C:\\x", M::Ignored, H::Ignored, false},
        {"corehandle:0:65794", M::Ignored, H::CoreHandle, false},
        {"  CoreHandle:3:65794  ", M::Ignored, H::CoreHandle, false},
        {"BgCoreHandle:65794", M::Ignored, H::Ignored, true},
        {"reload", M::Ignored, H::Ignored, false},
    };
    for (const auto& c : cases) {
        const auto command = CommandText::Split(c.text);
        ASSERT_TRUE(command) << c.text;
        EXPECT_EQ(C::ForMainWindow(*command), c.main) << c.text;
        EXPECT_EQ(C::ForHost(*command), c.host) << c.text;
        EXPECT_EQ(C::IsWebRendererHello(*command), c.webHello) << c.text;
    }
}

} // namespace
