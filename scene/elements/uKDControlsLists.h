// The scene's folder lists: a file list box (a small folder browser over the fixed drives, its
// folders and files, opening files with the shell, dragging them out onto the desktop and taking
// files dropped on it) and a shortcut list box (one folder's entries, moved back to the desktop on
// request); and the size grip the scene files may hold.
#pragma once

#include "scene/runtime/UKIntf.h"

#include "kit/base/Liveness.h"
#include "kit/time/Timer.h"
#include "kit/widgets/Image.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/ListBoxItem.h"
#include "kit/widgets/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scene {
struct SceneRuntime;
} // namespace scene

namespace FileShell {
class TFileShell;
} // namespace FileShell

namespace uFrmDragIcon {
class TFrmDragIcon;
} // namespace uFrmDragIcon

namespace uKDControls {

class TKdFileListbox;

// One entry of a file list box: its icon over its title. TagString is the entry's full path (".."
// for the way up) and TagObject the icon. The icon and the title leave the mouse to the item,
// whose press, move, release and double click go to its list box.
class TKdFileListItem : public kit::ListBoxItem {
public:
    static constexpr float kTitleHeight = 20;
    static constexpr float kTitleMargin = 2;
    static constexpr float kIconMargin = 5;

    TKdFileListItem();

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    kit::Text& title;
    kit::Image& icon;

    // Where the icon comes from once the list loads it: a picture file when it exists, else the
    // shell's picture of shellPath; nothing for neither.
    std::string iconFile;
    std::string shellPath;
    bool iconLoaded = false;

protected:
    void mouseDown(kit::MouseEvent& e) override;
    void mouseMove(kit::MouseEvent& e) override;
    void mouseUp(kit::MouseEvent& e) override;
    void dblClick() override;
    void captureLost() override;

private:
    TKdFileListbox* fileList() const;
};

// Shows FolderPath's entries, hidden ones left out, in the order the file system lists them, after
// a ".." item; an empty FolderPath shows the fixed drives. FolderPath may hold the folder
// placeholders "#[name]", which are expanded before the folder is listed, watched or moved into.
// The list appears at once and the icons follow, a slice at a time on the runtime's timers, the
// items on screen first.
//
// Entries leave and enter the folder by moves that never replace anything: a name taken at the
// destination gets the first free "name (n).ext" (FileShell::MoveInto).
class TKdFileListbox : public kit::ListBox {
public:
    static constexpr float kItemWidth = 90;
    static constexpr float kItemHeight = 100;
    // The shell pictures' size in pixels.
    static constexpr int kIconPixels = 128;
    // How far (pixels) the mouse must move from the press before an entry is dragged.
    static constexpr float kDragDistance = 10;
    // One slice of icon loading: at most this many icons or this long.
    static constexpr int kIconsPerSlice = 16;
    static constexpr std::int64_t kIconSliceMs = 8;
    static constexpr std::int64_t kIconTickMs = 1;

    // owner: asked for IKContainerIntf only, never kept. The runtime gives the shell, the drives,
    // the opening of files and the timers; it outlives the list.
    explicit TKdFileListbox(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);
    ~TKdFileListbox() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The container; nullptr where the owner offers none or, being a control, is gone.
    UKIntf::IKContainerIntf* iw() const;

    // Published.
    bool DisplayPreview() const { return m_displayPreview; }
    void SetDisplayPreview(bool preview); // shell thumbnails instead of icons; refills
    const std::string& IconStyle() const { return m_iconStyle; }
    void SetIconStyle(std::string_view style) { m_iconStyle = style; } // stored only
    const std::string& FolderPath() const { return m_folderPath; }
    void SetFolderPath(std::string_view path);
    bool AllowDragFile() const { return m_allowDragFile; }
    void SetAllowDragFile(bool allow) { m_allowDragFile = allow; }
    // After every change of FolderPath.
    std::function<void(TKdFileListbox&)> OnFolderPathChanged;

    // The folder listed: FolderPath trimmed, its placeholders expanded; empty for the drives.
    std::string ExpandedFolder() const;

    // Lists the folder again.
    void RefreshIcons();
    // To the parent folder, or from a drive's root to the drive list.
    void GoUpLevel();
    // Opens the folder with the shell.
    void OpenFolderPath();

    virtual bool isCanGoUpLevel() const { return true; }
    // An item titled aTitle for the path aFn; its icon is aIconPath's picture when that file
    // exists, else the shell's picture of aFn (nothing for ".."). aDetail is not used.
    virtual TKdFileListItem& CreateItem(std::string_view aTitle, std::string_view aIconPath, std::string_view aFn,
                                        std::string_view aDetail);

    // The item's mouse: a right press selects it and opens the shell's menu of its path; a left
    // press, move and release drag it out of the list onto the desktop (when AllowDragFile).
    void ListBoxItemMouseDown(TKdFileListItem& item, kit::MouseEvent& e);
    void ListBoxItemMouseMove(TKdFileListItem& item, kit::MouseEvent& e);
    void ListBoxItemMouseUp(TKdFileListItem& item, kit::MouseEvent& e);
    virtual void ListBoxItemDblClick(TKdFileListItem& item);
    // The drag ends without moving anything (the capture went elsewhere).
    void CancelDrag();

    bool IsFillboxing() const { return m_fillboxing; }
    bool IsDragIconing() const { return m_dragIconing; }
    // Items whose icon is still to load.
    int PendingIcons() const;

protected:
    scene::SceneRuntime& runtime() const { return m_runtime; }
    FileShell::TFileShell* shell() const;
    bool isFillboxingNow() const { return m_fillboxing; }
    // Marks a refill running: an emptied list is not filled again meanwhile.
    void setFillboxing(bool running) { m_fillboxing = running; }
    // Opens the path with the shell ("open", the file's folder as working folder, normal window).
    void OpenWithShell(const std::string& path);

    // Empties the list and fills it from the folder (or with the drives); nothing while running.
    void FillBox();
    void dblClick() override;
    void click() override;
    void dragOver(kit::DragEvent& e) override;
    void dragDrop(kit::DragEvent& e) override;
    void paint(kit::Canvas& canvas) override; // no background of its own

private:
    void AddFolderItems(const std::string& folder);
    void AddDriveItems();
    void Watch();
    void Unwatch();
    void LoadSomeIcons();
    void LoadIcon(TKdFileListItem& item);
    void ForgetFarIcons();
    TKdFileListItem* NextItemWithoutIcon();
    std::optional<kit::Point> ScreenPoint(const TKdFileListItem& item, const kit::MouseEvent& e) const;
    bool IsInsideContainer(kit::Point screen) const;
    uFrmDragIcon::TFrmDragIcon* DragWindow() const;
    void StartDrag(TKdFileListItem& item, kit::Point screen);
    void ShowContextMenu(const std::string& path);

    scene::SceneRuntime& m_runtime;
    UKIntf::IKContainerIntf* m_iw = nullptr; // not owned
    std::optional<kit::AliveToken> m_ownerAlive;
    bool m_displayPreview = false;
    std::string m_iconStyle;
    std::string m_folderPath;
    bool m_allowDragFile = false;
    std::string m_watched; // the expanded folder watched now, empty for none
    std::string m_filledFolder; // the expanded folder the items show
    bool m_fillboxing = false;

    kit::Timer m_iconTimer;
    int m_loadedIcons = 0; // items holding an icon's picture

    bool m_dragIconDown = false;
    bool m_dragIconing = false;
    kit::Point m_pressPoint;
    uFrmDragIcon::TFrmDragIcon* m_dragWindow = nullptr; // the shell's, once asked for
};

// One folder's entries without a way up; its entries can all be moved back to the desktop. Empty,
// it asks for files to be dropped on it.
class TKdShortcutListbox : public TKdFileListbox {
public:
    // "Drag and drop files here."
    static constexpr std::string_view kEmptyHint = "将文件拖放到这里";
    static constexpr float kHintOpacity = 0.7f;

    explicit TKdShortcutListbox(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    bool isCanGoUpLevel() const override { return false; }
    // Empties the list and moves every entry of the folder (hidden ones excepted) into the
    // desktop folder; the list is not filled again here.
    void RestoreToDesk();

    void ListBoxItemDblClick(TKdFileListItem& item) override;

protected:
    void dblClick() override;
    void paint(kit::Canvas& canvas) override;
};

// The size grip a scene may place in a corner: the platform's look of one, nothing more.
class TkdSizeGrip : public kit::Control {
public:
    TkdSizeGrip();

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

protected:
    void paint(kit::Canvas& canvas) override;
};

} // namespace uKDControls
