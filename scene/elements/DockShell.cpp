/*
 * Holds the program's dock shell behind a function-local pointer: SetProgramDockShell stores it,
 * and ProgramDockShell returns it or, when none is set, a built-in shell that shows nothing and
 * answers with empty pictures and screens.
 */
#include "scene/elements/DockShell.h"

#include "shared/KPath.h"
#include "shared/kStrings.h"

namespace uKDControls {

namespace {

class NoDockShell final : public TDockShell {
public:
    kit::Bitmap IconOf(std::string_view, int) override { return {}; }
    TKShortcut PathInfo(std::string_view path) override {
        TKShortcut shortcut;
        // Trimmed first, so the file name below is taken from the trimmed path.
        shortcut.path = kStrings::Trim(path);
        shortcut.name = KPath::ExtractFileName(shortcut.path);
        return shortcut;
    }
    TDockScreen ScreenOf(std::uintptr_t) override { return {}; }
    void ShowCaption(std::string_view, const kit::Rect&) override {}
    void HideCaption() override {}
    void ShowDragPicture(const kit::Bitmap&, const kit::Rect&) override {}
    void MoveDragPicture(const kit::Rect&, bool) override {}
    void HideDragPicture() override {}
};

// A function-local static, so the pointer is already null before any caller first reaches it.
TDockShell*& programShell() {
    static TDockShell* shell = nullptr;
    return shell;
}

} // namespace

void SetProgramDockShell(TDockShell* shell) {
    programShell() = shell;
}

TDockShell& ProgramDockShell() {
    static NoDockShell none;
    TDockShell* shell = programShell();
    return shell ? *shell : none;
}

} // namespace uKDControls
