// The dock bar: a row of shortcut icons kept in the dock icon file, drawn on an image element.
// Files and links dropped on it become icons; an icon dragged to another place in the row moves
// there and one dragged well away from the bar's window is removed; a click opens the icon's
// target through the shell; a hovered icon grows and shows its name above it. Every change of the
// row is written back to the file.
#pragma once

#include "scene/elements/DockIconFile.h"
#include "scene/elements/DockLayout.h"
#include "scene/elements/DockShell.h"
#include "scene/elements/uKDImage.h"

#include "kit/ui/ControlValues.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scene {
struct SceneRuntime;
}

namespace uKDControls {

// Main thread only. The bar's own coordinates are dips; the mouse, the window and the caption are
// in screen pixels. A bar without a container window (its owner offers none, or it is on no
// form) opens and reloads its icons but cannot reorder or remove them.
class TkdDock : public uKDImage::TkdImage {
public:
    // What the icons hold while a drag runs, and how far the mouse may move for a click.
    static constexpr float kDraggedOpacity = 0.2f;
    static constexpr float kDragDistance = 10;
    static constexpr std::int64_t kClickMs = 400;

    // owner: asked for its container (and, as for every image, its application services). The
    // runtime's clock times the clicks, its animations grow the hovered icon and its system
    // actions open the targets.
    explicit TkdDock(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);
    ~TkdDock() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The dock icon file, as a full path (a relative one is taken from the theme folder). Another
    // path reloads the row, then fires OnInfoFilePathChanged.
    const std::string& infoFilePath() const { return m_infoFilePath; }
    void setInfoFilePath(std::string_view path);
    // The wanted icon size: stored only, it takes effect at the next realignment.
    int IconSize() const { return m_iconSize; }
    void setIconSize(int size) { m_iconSize = size; }
    // The gap between icons; a change realigns.
    int IconSpace() const { return m_iconSpace; }
    void setIconSpace(int space);
    // The size a hovered icon grows towards (as far as the top margin leaves room).
    int MaxIconSize() const { return m_maxIconSize; }
    void setMaxIconSize(int size) { m_maxIconSize = size; }
    // Space around the row; a change realigns.
    kit::BoundsValue& IconMargins() { return m_iconMargins; }
    // 1 puts the container's window at the bottom centre of the work area, now and at every
    // realignment; other values leave it where it is.
    int WindowPosStyle() const { return m_windowPosStyle; }
    void setWindowPosStyle(int style);
    // The icon size in use, once the row was fitted to the screen.
    float RealIconSize() const { return m_realIconSize; }

    std::function<void(TkdDock&)> OnInfoFilePathChanged;

    // Reads the row from the dock icon file again (not while a reading runs).
    void RefreshIcons();
    // Fits the icons to the screen, places them, sizes the bar and, with WindowPosStyle 1, its
    // container's window.
    void RealignIcons();
    // Writes the row to the dock icon file; false when nothing was written (no file named, or a
    // file that could not be read could not be moved aside first).
    bool SaveAllIconsToJson();
    // Frees every icon.
    void ClearIcons();

    // The icons in row order; each one's TagString is its item's JSON object.
    std::vector<uKDImage::TkdImage*> icons() const;
    // The row index an icon dragged from current takes when released at p (the bar's coordinates).
    int getIconIndexByPoint(kit::PointF p, int current) const;
    // How the dock icon file was read.
    const DockIconFile::TIconFile& iconFile() const { return m_file; }

    // The shell's pieces; nullptr uses the program's (SetProgramDockShell).
    void setShell(TDockShell* shell) { m_shell = shell; }

protected:
    // The picture, then on an empty bar the hint that icons can be dropped here.
    void paint(kit::Canvas& canvas) override;
    void mouseLeave() override;
    // Dropped files and links become icons where they are dropped.
    void dragOver(kit::DragEvent& e) override;
    void dragDrop(kit::DragEvent& e) override;
    // Coming onto a form of another scale: the row is fitted again.
    void shownChanged() override;

private:
    class TMagnify;
    struct TIcon {
        uKDImage::TkdImage* image; // a child, owned through the tree
        TMagnify* magnify;         // owned by the image
    };
    struct TPress {
        bool pressed = false;
        bool dragging = false;
        std::int64_t ms = 0;
        kit::PointF point; // screen pixels
        kit::Bitmap picture;
    };

    TDockShell& shell() const { return m_shell ? *m_shell : ProgramDockShell(); }
    DockLayout::TRow row() const;
    float windowScale() const;
    // The container's window (its client area) in screen pixels; nothing without one.
    std::optional<kit::Rect> containerWindow();
    void UpdateWindowPos(kit::SizeF bar, float scale, const TDockScreen& screen);
    int indexOf(const kit::Control& icon) const;
    void placeIcon(int index);

    std::unique_ptr<uKDImage::TkdImage> CreateIcon(const TKShortcut& shortcut, std::string_view jsonText);
    std::unique_ptr<uKDImage::TkdImage> CreateIconByJs(const KJson::Json& item);
    void insertIcon(int index, std::unique_ptr<uKDImage::TkdImage> image);
    void moveIcon(int from, int to);
    void removeIcon(int index);

    void ItemClick(kit::Control& icon);
    void ItemMouseDown(kit::Control& icon, const kit::MouseEvent& e);
    void ItemMouseMove(kit::Control& icon, const kit::MouseEvent& e);
    void ItemMouseUp(kit::Control& icon, const kit::MouseEvent& e);
    void ItemMouseEnter(kit::Control& icon);
    void ItemMouseLeave(kit::Control& icon);
    void ItemCaptureLost(kit::Control& icon);
    void startDrag(kit::Control& icon, kit::PointF mouse);
    void dragTo(kit::Control& icon, kit::PointF mouse);
    void dropDragged(kit::Control& icon, kit::PointF mouse, kit::PointF inBar);
    void endDrag(kit::Control& icon);
    void magnify(kit::Control& icon, float magnification);

    scene::SceneRuntime& m_runtime;
    std::string m_infoFilePath;
    int m_iconSize = 64;
    int m_iconSpace = 5;
    int m_maxIconSize = 128;
    kit::BoundsValue m_iconMargins;
    int m_windowPosStyle = 0;
    float m_realIconSize = 64;
    float m_alignedScale = 1; // the scale of the last realignment
    std::vector<TIcon> m_icons;
    DockIconFile::TIconFile m_file;
    bool m_refreshing = false;
    TPress m_press;
    TDockShell* m_shell = nullptr; // not owned
};

} // namespace uKDControls
