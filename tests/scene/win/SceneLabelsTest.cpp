// The scene host showing data-source labels: a scene whose texts bind to the labels of the date
// and time, weather and CPU sources is shown with the labels filled in, from the machine's clock and
// processor and the loopback weather API (picture kept in test-output/scene-labels.png for people
// to look at).
//
// Each source of the scene is one row of boundSources(): its scene type, name and properties, and
// the texts bound to its labels with the pattern each shown text must match. The host runs as a
// copy beside a services.ini that points its web services at the loopback stand-in (fixtures/services)
// the test program runs inside.
#include <windows.h>

#include "base/win/GdiplusSession.h"
#include "base/win/WideText.h"
#include "kit/win32/GdiplusCodec.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/TempFolder.h"
#include "tests/shared/win/FakeServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace scenetest;
using KJson::Json;

// A text bound to labels, and the whole text it must show once they are published.
struct BoundText {
    std::string name;
    std::string caption;
    std::string valueWithTags;
    std::string pattern; // ECMAScript regular expression
};

// A data source of the scene and the texts bound to its labels.
struct BoundSource {
    std::string type;
    std::string name;
    Json properties;
    std::vector<BoundText> texts;
};

std::vector<BoundSource> boundSources() {
    return {
        {"DateTimeData", "clock", Json::object(),
         {{"clockTime", "clock: time", "${clock.Hour0}:${clock.Minute0}", R"(\d\d:\d\d)"},
          {"clockDate", "clock: date", "${clock.Year}-${clock.Month0}-${clock.Day0}", R"(\d{4}-\d\d-\d\d)"},
          {"clockWeek", "clock: day", "${ clock.WeekEn }, day ${clock.DayOfTheYear}", R"([A-Z][a-z]+, day \d{1,3})"}}},
        // Located by the stand-in's address echo: its one city and its current conditions.
        {"WeatherData", "weather", Json::object(),
         {{"weatherCity", "weather: city", "${weather.cityName} (${weather.fullCityName})",
           "Seattle \\(United States,Washington,Seattle\\)"},
          {"weatherNow", "weather: now", "${weather.curTempWithUnit}, ${weather.curWeatherText}",
           "6\xC2\xB0" "C, Mostly cloudy"}}},
        {"CPU", "cpu", Json::object(),
         {{"cpuPercent", "cpu: load", "${cpu.Percent} %", R"((100|[1-9]?\d) %)"},
          {"cpuName", "cpu: name", "${cpu.Name}", R"(.*\S.*)"}}},
    };
}

constexpr int kRowHeight = 40;
constexpr int kSceneWidth = 640;
constexpr const char* kBackground = "20,24,36,255";

Json textElement(const std::string& name, int row, int x, int width, const std::string& text, const char* colour) {
    return {{"type", "Text"},
            {"name", name},
            {"x", x},
            {"y", 16 + row * kRowHeight},
            {"Width", width},
            {"Height", kRowHeight - 8},
            {"Text", text},
            {"TextSettings.Font.Size", 20},
            {"Color", colour},
            {"IsAlignCenterLeft", true}};
}

// Each bound text on a row behind a caption naming its source; the sources come after the texts
// that bind to them.
std::string labelsScene(const std::vector<BoundSource>& sources) {
    Json elements = Json::array();
    int row = 0;
    for (const BoundSource& source : sources)
        for (const BoundText& text : source.texts) {
            elements.push_back(textElement(text.name + "Caption", row, 16, 160, text.caption, "150,160,180,255"));
            elements.push_back(textElement(text.name, row, 176, kSceneWidth - 192, text.valueWithTags, "255,255,255,255"));
            ++row;
        }
    for (const BoundSource& source : sources) {
        Json entry = {{"type", source.type}, {"name", source.name}};
        entry.update(source.properties);
        elements.push_back(std::move(entry));
    }
    const Json scene = {{"width", kSceneWidth},
                        {"height", 32 + row * kRowHeight},
                        {"background", kBackground},
                        {"children", elements}};
    return scene.dump(2);
}

// What the host printed as "bound <element>.Text = <value>", by element.
std::map<std::string, std::string> boundTexts(const std::string& output) {
    std::map<std::string, std::string> texts;
    const std::regex line(R"(bound (\w+)\.Text = ([^\r\n]*))");
    for (std::sregex_iterator m(output.begin(), output.end(), line), end; m != end; ++m)
        texts[(*m)[1]] = (*m)[2];
    return texts;
}

// A copy of the host beside a services.ini that sends its web services to the loopback stand-in
// (to a closed port without one, so that nothing reaches a real site); the built program's folder
// stays without one, for the other tests and the demo.
std::string hostOverLoopback(const TempFolder& folder) {
    std::filesystem::create_directories(folder / "host");
    const std::string program = folder / "host/SceneHost.exe";
    if (!CopyFileW(Win::toWide(builtHost()).c_str(), Win::toWide(program).c_str(), FALSE))
        return {};
    const auto site = FakeServices::SiteOrClosed;
    const std::string hosts = "[Hosts]\r\nProductService=" + site("service") + "\r\nWeatherApi=" + site("weather") + "\r\n";
    return FileIO::WriteBytesAtomic(folder / "host/services.ini", hosts) ? program : std::string();
}

std::string hourAndMinute(const SYSTEMTIME& t) {
    char text[16] = {};
    std::snprintf(text, sizeof(text), "%02d:%02d", t.wHour, t.wMinute);
    return text;
}

std::string dayText(const SYSTEMTIME& t) {
    char text[16] = {};
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
    return text;
}

TEST(SceneLabelsTest, TextsBoundToTheClockWeatherAndCpuLabelsShowThemFilledIn) {
    ASSERT_TRUE(FakeServices::Reset());
    TempFolder folder;
    const std::string host = hostOverLoopback(folder);
    ASSERT_FALSE(host.empty()) << "the scene host was not staged in " << folder.path();
    const Win::GdiplusSession gdiplus;
    const std::vector<BoundSource> sources = boundSources();
    const std::string scene = folder / "labels.json";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(scene, labelsScene(sources)));
    std::filesystem::create_directories("test-output");
    const std::string picturePath = fullPath(L"test-output\\scene-labels.png");
    DeleteFileW(Win::toWide(picturePath).c_str());

    SYSTEMTIME before{}, after{};
    GetLocalTime(&before);
    const std::optional<DWORD> exitCode =
        runHost(quotedArg(scene) + " /save " + quotedArg(picturePath), folder / "output.txt", host);
    GetLocalTime(&after);
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    ASSERT_TRUE(exitCode) << "the scene host did not start, or did not end within " << kRunTimeoutMs << " ms";
    ASSERT_EQ(*exitCode, 0u) << output;

    // Every bound text shows its labels, not its placeholders nor nothing.
    const std::map<std::string, std::string> shown = boundTexts(output);
    for (const BoundSource& source : sources)
        for (const BoundText& text : source.texts) {
            ASSERT_TRUE(shown.contains(text.name)) << text.name << " is not reported bound:\n" << output;
            EXPECT_TRUE(std::regex_match(shown.at(text.name), std::regex(text.pattern)))
                << text.name << " shows \"" << shown.at(text.name) << "\"";
        }
    // The clock's labels are the machine's local time.
    const std::string time = shown.at("clockTime");
    EXPECT_TRUE(time == hourAndMinute(before) || time == hourAndMinute(after)) << time;
    const std::string date = shown.at("clockDate");
    EXPECT_TRUE(date == dayText(before) || date == dayText(after)) << date;
    // The weather was fetched from the stand-in just now, not read back from an earlier run's cache.
    EXPECT_EQ(FakeServices::Requests("/currentconditions/").size(), 1u);
    for (const FakeServices::Json& request : FakeServices::Log())
        EXPECT_EQ(request.value("status", 0), 200) << request.dump();

    // And the picture shows them: ink in every bound text's row, beside its caption.
    const auto bytes = FileIO::ReadBytes(picturePath);
    ASSERT_TRUE(bytes) << picturePath << " was not written";
    const kit::DecodedImage decoded = kit::win32::GdiplusCodec().decode(
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    ASSERT_TRUE(decoded.bitmap) << decoded.error;
    const kit::AlphaColor background = kit::MakeColor(20, 24, 36);
    int row = 0;
    for (const BoundSource& source : sources)
        for (const BoundText& text : source.texts) {
            const float top = static_cast<float>(16 + row * kRowHeight);
            EXPECT_GT(pixelsOtherThan(*decoded.bitmap, {176, top, kSceneWidth - 16, top + kRowHeight - 8}, background), 60)
                << text.name << " drew nothing";
            ++row;
        }
}

} // namespace
