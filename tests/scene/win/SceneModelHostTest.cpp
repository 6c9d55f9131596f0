// A scene of every registered type in the scene host program: it shows, clicks run their actions
// (also on an element inside a turned 3D layer), and "/save <scene.json>" writes the scene back as
// it was read apart from what the clicks changed, in design values though it was shown scaled.
#include <windows.h>

#include "base/win/WideText.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/host/SceneContainer.h"
#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "tests/scene/win/SceneHostRun.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace scenetest;
using KJson::Json;

// Two buttons: a layer at the top left, and one filling a 3D layer turned about its upright axis
// (its middle stays in place as it turns).
constexpr int kButtonX = 10, kButtonY = 10, kButtonSide = 60;
constexpr int kTurnedX = 120, kTurnedY = 10, kTurnedSide = 120;
// The window scale the scene is shown at ("/scale").
constexpr double kScale = 1.5;

Json visualNode(const std::string& type, const std::string& name, int x, int y, int side) {
    return {{"type", type}, {"name", name}, {"x", x}, {"y", y}, {"width", side}, {"height", side}};
}

// Every registered type once, the data sources disabled (no weather service or system query
// answers here; the shortcut, which runs nothing, keeps the flag all the same). "bump" moves
// "moved" right by 30, "slide" moves "slid" by 40.
Json everyTypeScene() {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer owner(rt.runtime());
    scene::SceneTypeRegistry types;
    scene::registerSceneTypes(types);
    Json children = Json::array();
    Json holder = visualNode("Layer", "holder", 0, 150, 400);
    holder["height"] = 100;
    holder["children"] = Json::array();
    int i = 0;
    for (const auto& entry : types.entries()) {
        const auto made = types.create(entry.name, rt.runtime(), &owner);
        const std::string name = std::string("o").append(std::to_string(i));
        if (dynamic_cast<kit::Control*>(made.get())) {
            holder["children"].push_back(visualNode(entry.name, name, 4 + 12 * i, 8, 10));
        } else {
            children.push_back({{"type", entry.name}, {"name", name}, {"enabled", false}});
        }
        ++i;
    }
    Json button = visualNode("Layer", "button", kButtonX, kButtonY, kButtonSide);
    button["onClick"] = "bump";
    Json turnedButton = visualNode("Layer", "turnedButton", 0, 0, kTurnedSide);
    turnedButton["onClick"] = "slide";
    Json turned = visualNode("Layer3D", "turned", kTurnedX, kTurnedY, kTurnedSide);
    turned["RotationAngleY"] = 30;
    turned["children"] = {turnedButton};
    children.push_back(button);
    children.push_back(turned);
    children.push_back(visualNode("Text", "moved", 260, 10, 40));
    children.push_back(visualNode("Image", "slid", 320, 10, 40));
    children.push_back(holder);
    const auto move = [](const char* target, const char* x) {
        return Json{{"commands", {{{"cmd", "move"}, {"target", target}, {"x", x}, {"duration", "0"}}}}};
    };
    return {{"width", 400},
            {"height", 260},
            {"background", "20,24,36,255"},
            {"actions", {{"bump", move("moved", "30")}, {"slide", move("slid", "40")}}},
            {"children", children}};
}

// Clicks the point of the scene given in design units.
void clickAt(HWND window, double designX, double designY) {
    POINT client{static_cast<LONG>(designX * kScale), static_cast<LONG>(designY * kScale)};
    ClientToScreen(window, &client);
    SetCursorPos(client.x, client.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Whether the program printed the line within 10 s.
bool waitForLine(const std::string& outputFile, const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (FileIO::ReadBytes(outputFile).value_or("").find(line) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::optional<Json> readScene(const std::string& path) {
    const KJson::Document document = KJson::Document::load(path);
    return document.loaded() ? std::optional<Json>(document.tree()) : std::nullopt;
}

// The saved node of the named object among the nodes.
Json* nodeNamed(Json& nodes, const std::string& name) {
    for (Json& node : nodes)
        if (node.value("name", "") == name)
            return &node;
    return nullptr;
}

// Every member the file wrote is in the saved node with its value.
void expectKept(const Json& original, const Json& saved, const std::string& where) {
    for (const auto& [key, value] : original.items()) {
        const Json* kept = KJson::FindMember(saved, key);
        ASSERT_TRUE(kept) << where << ": " << key << " is gone";
        if (key == "children") {
            ASSERT_EQ(kept->size(), value.size()) << where;
            for (std::size_t i = 0; i < value.size(); ++i)
                expectKept(value[i], (*kept)[i], where + "." + value[i].value("name", ""));
        } else if (value.is_number()) { // the scene objects write numbers as texts
            EXPECT_DOUBLE_EQ(KJson::getJs(saved, key, -1.0f), value.get<double>()) << where << ": " << key;
        } else if (key != "actions") {
            EXPECT_EQ(*kept, value) << where << ": " << key;
        }
    }
}

TEST(SceneModelHostTest, EveryTypeShowsRunsItsClickActionsAndIsSavedBackWithTheirChanges) {
    TempFolder folder;
    const Json original = everyTypeScene();
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", original.dump(2)));
    const std::string output = folder / "output.txt";
    std::optional<HostRun> host =
        startHost(quotedArg(folder / "scene.json") + " /save " + quotedArg(folder / "saved.json") + " /scale 1.5", output);
    ASSERT_TRUE(host);
    const HWND window = waitForWindow(host->id);
    ASSERT_TRUE(window) << FileIO::ReadBytes(output).value_or("");
    SetForegroundWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, static_cast<LONG>(400 * kScale)) << "the window is the scene's size at the scale";
    clickAt(window, kButtonX + kButtonSide / 2.0, kButtonY + kButtonSide / 2.0);
    EXPECT_TRUE(waitForLine(output, "action bump from button")) << FileIO::ReadBytes(output).value_or("");
    clickAt(window, kTurnedX + kTurnedSide / 2.0, kTurnedY + kTurnedSide / 2.0);
    EXPECT_TRUE(waitForLine(output, "action slide from turnedButton")) << FileIO::ReadBytes(output).value_or("");
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(waitForExit(*host), std::optional<DWORD>(0)) << FileIO::ReadBytes(output).value_or("");
    EXPECT_EQ(FileIO::ReadBytes(output).value_or("").find("SceneHost:"), std::string::npos)
        << "the scene loaded with warnings: " << FileIO::ReadBytes(output).value_or("");

    std::optional<Json> saved = readScene(folder / "saved.json");
    ASSERT_TRUE(saved);
    Json& children = (*saved)["children"];
    ASSERT_TRUE(nodeNamed(children, "moved") && nodeNamed(children, "slid"));
    EXPECT_DOUBLE_EQ(KJson::getJs(*nodeNamed(children, "moved"), "x", 0.0f), 260 + 30);
    EXPECT_DOUBLE_EQ(KJson::getJs(*nodeNamed(children, "slid"), "x", 0.0f), 320 + 40);
    (*nodeNamed(children, "moved"))["x"] = 260;
    (*nodeNamed(children, "slid"))["x"] = 320;
    expectKept(original, *saved, "scene");
    EXPECT_EQ((*saved)["actions"], original["actions"]);

    // What was saved loads, and is saved again as it was (at scale 1 now).
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "again.json", KJson::FileText(*readScene(folder / "saved.json"))));
    const std::string again = folder / "again-saved.json";
    ASSERT_EQ(runHost(quotedArg(folder / "again.json") + " /save " + quotedArg(folder / "picture.png") + " /save " +
                          quotedArg(again),
                      folder / "again.txt"),
              std::optional<DWORD>(0))
        << FileIO::ReadBytes(folder / "again.txt").value_or("");
    std::optional<Json> savedAgain = readScene(again);
    std::optional<Json> savedFirst = readScene(folder / "saved.json");
    ASSERT_TRUE(savedAgain && savedFirst);
    EXPECT_EQ(savedAgain, savedFirst);
    EXPECT_TRUE(savedPicture(folder / "picture.png"));
}

// What the loader passes over is said on the program's error output; the rest shows, and the file
// is written back whole.
TEST(SceneModelHostTest, WhatIsPassedOverIsSaidAndTheRestShows) {
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "scene.json", R"({"width": 100, "height": 60, "children": [
        {"type": "NoSuchType", "name": "ghost"}, {"type": "Text", "name": "kept", "text": "here"}]})"));
    const std::optional<DWORD> exitCode = runHost(quotedArg(folder / "scene.json") + " /save " +
                                                      quotedArg(folder / "picture.png") + " /save " +
                                                      quotedArg(folder / "saved.json"),
                                                  folder / "output.txt");
    const std::string output = FileIO::ReadBytes(folder / "output.txt").value_or("");
    ASSERT_EQ(exitCode, std::optional<DWORD>(0)) << output;
    EXPECT_NE(output.find("scene.json: children[0] (\"NoSuchType\"): no scene type is called"), std::string::npos)
        << output;
    EXPECT_TRUE(savedPicture(folder / "picture.png"));
    const std::optional<Json> saved = readScene(folder / "saved.json");
    ASSERT_TRUE(saved);
    ASSERT_EQ((*saved)["children"].size(), 2u);
    EXPECT_EQ((*saved)["children"][0], (Json{{"type", "NoSuchType"}, {"name", "ghost"}})) << "kept as it was read";
    EXPECT_EQ((*saved)["children"][1]["text"], "here");
}

} // namespace
