// theme.json as the designer and the engine read it: any file content loads to a status (never a
// throw), the readers of the information, the background and the effect groups take whatever
// the tree holds, every listed instance is found and can be removed, a folder is offered for
// deletion only strictly inside Res\, and a theme that may be saved reloads as the same tree.
#include "shared/FileIO.h"
#include "fuzz/Fuzz.h"
#include "shared/KJson.h"
#include "shared/ThemeProject.h"

#include <algorithm>

using namespace ThemeProject;

namespace {

// A project folder with one asset copy folder below Res\, so that a removal may find a folder
// to offer for deletion.
const std::string& Project() {
    static const std::string project = [] {
        const std::string folder = Fuzz::ScratchFolder() + "/theme/";
        FileIO::CreateDirectoryTree(folder + "Res/particle1");
        return folder;
    }();
    return project;
}

void CheckRemovals(Json tree, EffectGroup group) {
    const std::string res = ResFolderPath(Project());
    for (const std::string& key : InstanceKeys(tree, group)) {
        Fuzz::Check(FindInstance(tree, group, key) != nullptr, "a listed instance is found", key);
        InitAssetItem(*FindInstance(tree, group, key), key);
        const Removal removal = RemoveInstance(tree, Project(), group, key);
        Fuzz::Check(removal.removed, "a listed instance is removed", key);
        if (removal.verdict == FolderVerdict::Delete)
            Fuzz::Check(removal.folderToDelete.size() > res.size() && removal.folderToDelete.starts_with(res),
                        "only a folder inside Res\\ is offered for deletion", removal.folderToDelete);
        const auto left = InstanceKeys(tree, group);
        Fuzz::Check(std::find(left.begin(), left.end(), key) == left.end(), "a removed instance is gone",
                    key);
    }
}

void ReadAll(const LoadedTheme& theme) {
    InitInfo(theme.tree(), "theme");
    const Background background = InitBackground(theme.tree());
    BackgroundKindWord(background.kindIndex);
    BackgroundStill(background.src, background.kind);
    FullPath(Project(), background.src);
    for (const EffectGroup group : kEffectGroups)
        CheckRemovals(theme.tree(), group);
}

} // namespace

// In memory: theme.json as LoadTheme reads the file's bytes, and as SaveTheme writes the tree;
// writing and reading the file itself cost a hundred times the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Fuzz::NoThrow("theme.json reading throws", [&] {
        const LoadedTheme theme = ReadTheme(Project(), bytes);
        ReadAll(theme);
        if (!theme.mayBeSaved())
            return;
        const LoadedTheme again = ReadTheme(Project(), KJson::FileText(theme.tree()));
        Fuzz::Check(again.status == LoadStatus::Loaded, "a saved theme loads", again.error);
        Fuzz::Check(again.tree() == theme.tree(), "a saved theme reloads as the same tree");
    });
    return 0;
}
