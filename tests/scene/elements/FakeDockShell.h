// A dock shell for the element tests: a screen of a chosen size, dropped paths that are plain
// files unless a link was set up for them, icons that remember their target, and its windows as
// lines of what was asked ("caption Notepad 382,866,682,900", "drag move 10,10,74,74 removing").
#pragma once

#include "scene/elements/DockShell.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace scenetest {

class FakeDockShell final : public uKDControls::TDockShell {
public:
    kit::Bitmap IconOf(std::string_view path, int size) override {
        iconsAsked.emplace_back(path);
        return path.empty() ? kit::Bitmap() : kit::Bitmap(size, size);
    }
    TKShortcut PathInfo(std::string_view path) override {
        if (const auto link = links.find(std::string(path)); link != links.end())
            return link->second;
        TKShortcut file;
        file.path = path;
        file.name = path.substr(path.find_last_of("\\/") + 1);
        return file;
    }
    uKDControls::TDockScreen ScreenOf(std::uintptr_t) override { return screen; }

    void ShowCaption(std::string_view text, const kit::Rect& bounds) override {
        calls.push_back("caption " + std::string(text) + " " + rect(bounds));
    }
    void HideCaption() override { calls.emplace_back("caption hide"); }
    void ShowDragPicture(const kit::Bitmap& picture, const kit::Rect& bounds) override {
        calls.push_back("drag show " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
                        " " + rect(bounds));
    }
    void MoveDragPicture(const kit::Rect& bounds, bool removing) override {
        calls.push_back("drag move " + rect(bounds) + (removing ? " removing" : ""));
    }
    void HideDragPicture() override { calls.emplace_back("drag hide"); }

    static std::string rect(const kit::Rect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    uKDControls::TDockScreen screen{1920, {0, 0, 1920, 1040}};
    std::map<std::string, TKShortcut> links; // by dropped path
    std::vector<std::string> iconsAsked;
    std::vector<std::string> calls;
};

} // namespace scenetest
