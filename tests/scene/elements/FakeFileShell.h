// A file system of Windows path texts held in memory, with a shell that records what the file
// lists ask of it: the scripted shell of the file list tests, given through the manual runtime.
#pragma once

#include "scene/elements/FileShell.h"
#include "scene/elements/uFrmDragIcon.h"
#include "scene/runtime/SceneRuntime.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"

#include "kit/ui/Control.h"

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class FakeFileShell final : public FileShell::TFileShell {
public:
    enum class MenuOutcome { Shown, Fails, Throws };

    struct Node {
        std::string path; // without a trailing delimiter
        bool folder = false;
        bool hidden = false;
        std::string content; // a file's, to tell files apart after moves
    };

    // Entries are listed in the order they were added (a folder's parents are not made).
    void AddFolder(std::string_view path, bool hidden = false) { m_nodes.push_back({Bare(path), true, hidden, {}}); }
    void AddFile(std::string_view path, std::string content = {}, bool hidden = false) {
        m_nodes.push_back({Bare(path), false, hidden, std::move(content)});
    }
    // A file's content; nothing where there is no such entry.
    std::optional<std::string> ContentOf(std::string_view path) const {
        const Node* node = Find(path);
        return node ? std::optional<std::string>(node->content) : std::nullopt;
    }
    const Node* Find(std::string_view path) const {
        for (const Node& node : m_nodes)
            if (Key(node.path) == Key(Bare(path)))
                return &node;
        return nullptr;
    }

    // What was asked, one line each: "move <from> -> <to>", "menu <window> <path>",
    // "watch <window> <folder>", "unwatch <folder>", "picture <path> <size> icon|thumb".
    std::vector<std::string> calls;
    std::vector<std::string> listed; // the folders listed, in turn
    MenuOutcome menuOutcome = MenuOutcome::Shown;
    std::optional<kit::Rect> windowRect;
    std::set<std::string> pictureFiles; // the picture files that exist
    // A name something else takes just as a move to it starts.
    std::string takenAtMove;

    std::optional<std::vector<FileIO::DirEntry>> ListFolder(std::string_view folder) override {
        listed.emplace_back(folder);
        const Node* self = Find(folder);
        if (!self || !self->folder)
            return std::nullopt;
        std::vector<FileIO::DirEntry> entries;
        for (const Node& node : m_nodes)
            if (Key(Parent(node.path)) == Key(self->path))
                entries.push_back({KPath::ExtractFileName(node.path), node.folder, node.hidden, false, 0});
        return entries;
    }
    bool IsFolder(std::string_view path) override {
        const Node* node = Find(path);
        return node && node->folder;
    }
    bool Exists(std::string_view path) override { return Find(path) != nullptr; }
    bool MoveWithoutReplacing(std::string_view from, std::string_view to) override {
        calls.push_back("move " + std::string(from) + " -> " + std::string(to));
        if (!takenAtMove.empty() && Key(to) == Key(takenAtMove))
            AddFile(std::exchange(takenAtMove, {}), "taken meanwhile");
        if (Exists(to) || !Exists(from))
            return false;
        const std::string oldKey = Key(Bare(from));
        for (Node& node : m_nodes) {
            const std::string key = Key(node.path);
            if (key == oldKey || key.starts_with(oldKey + "\\"))
                node.path = Bare(to) + node.path.substr(oldKey.size());
        }
        return true;
    }

    bool ShowContextMenu(std::uintptr_t window, std::string_view path) override {
        calls.push_back("menu " + std::to_string(window) + " " + std::string(path));
        if (menuOutcome == MenuOutcome::Throws)
            throw std::runtime_error("the shell could not parse the name");
        return menuOutcome == MenuOutcome::Shown;
    }
    bool Watch(std::uintptr_t window, std::string_view folder) override {
        calls.push_back("watch " + std::to_string(window) + " " + std::string(folder));
        return true;
    }
    void Unwatch(std::string_view folder) override { calls.push_back("unwatch " + std::string(folder)); }
    std::optional<kit::Bitmap> ShellPicture(std::string_view path, int size, bool iconOnly) override {
        calls.push_back("picture " + std::string(path) + " " + std::to_string(size) + (iconOnly ? " icon" : " thumb"));
        return kit::Bitmap(size, size);
    }
    std::optional<kit::Bitmap> PictureFile(std::string_view path) override {
        if (!pictureFiles.contains(std::string(path)))
            return std::nullopt;
        calls.push_back("file picture " + std::string(path));
        return kit::Bitmap(32, 32);
    }
    std::optional<kit::Rect> WindowRect(std::uintptr_t window) override {
        return window ? windowRect : std::nullopt;
    }
    kit::Bitmap Screenshot(kit::Control& control, float scale) override {
        return kit::Bitmap(static_cast<int>(control.width() * scale), static_cast<int>(control.height() * scale));
    }
    uFrmDragIcon::TFrmDragIcon& DragIcon(kit::FormServices& services) override {
        if (!dragIcon)
            dragIcon = std::make_unique<uFrmDragIcon::TFrmDragIcon>(services);
        return *dragIcon;
    }

    // The calls of one kind ("move", "menu" ...), in order.
    std::vector<std::string> CallsOf(std::string_view kind) const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.starts_with(std::string(kind) + " "))
                out.push_back(call);
        return out;
    }

    std::unique_ptr<uFrmDragIcon::TFrmDragIcon> dragIcon;

private:
    static std::string Bare(std::string_view path) { return KPath::ExcludeTrailingDelimiter(path); }
    static std::string Key(std::string_view path) { return TextCase::AsciiLower(path); }
    static std::string Parent(std::string_view path) { return Bare(KPath::ExtractFilePath(path)); }

    std::vector<Node> m_nodes;
};

// Gives the runtime the fake shell for as long as it lives.
struct FakeFileShellGiven {
    explicit FakeFileShellGiven(scene::SceneRuntime& runtime) : m_runtime(runtime) { runtime.fileShell = &shell; }
    ~FakeFileShellGiven() { m_runtime.fileShell = nullptr; }
    FakeFileShellGiven(const FakeFileShellGiven&) = delete;
    FakeFileShellGiven& operator=(const FakeFileShellGiven&) = delete;

    FakeFileShell shell;

private:
    scene::SceneRuntime& m_runtime;
};
