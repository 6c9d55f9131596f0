// The view pager: a strip of full-size pages side by side that the user swipes with the mouse or
// turns with the wheel, a page change sliding the strip on the scene's animation driver; and the
// shortcut icon meant for its pages.
#pragma once

#include "scene/runtime/ShellPictures.h"
#include "shared/uKdSimpleImage.h"

#include "kit/anim/FloatAnimation.h"
#include "kit/gfx/Bitmap.h"
#include "kit/ui/Control.h"
#include "kit/widgets/Text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scene {
struct SceneRuntime;
} // namespace scene

namespace SysProbes {
struct TSystemServices;
} // namespace SysProbes

namespace uKDViewPager {

class TkdViewPager;

// What an icon is made from.
struct RKdIcon {
    std::string title = {};
    std::string path = {};
    std::string icon = {};
    std::string desc = {};
    std::string dir = {};
    unsigned showcmd = 0;
    unsigned page = 0;
    unsigned idx = 0;
    float radius = 0;
};

// A page of the strip: a picture control that may show a background picture, stretched to fit.
class TkdPage : public uKdSimpleImage::TKdSimpleImage {
public:
    explicit TkdPage(TkdViewPager& pager);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    TkdViewPager* ViewPager() const { return m_pager; }

private:
    TkdViewPager* m_pager; // owns the page
};

// A shortcut icon: its picture (the file icon names, else the shell's picture of path where the
// program gives one) over its caption. A click on the picture opens path through the system
// actions of the scene's runtime.
class TKdIcon : public kit::Control {
public:
    // runtime outlives the icon.
    TKdIcon(scene::SceneRuntime& runtime, const RKdIcon& record);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // These setters only store: the picture follows icon and DisplayPreview at UpdateIconImg.
    const std::string& title() const { return m_title; }
    void setTitle(std::string_view value) { m_title = value; }
    const std::string& arg() const { return m_arg; }
    void setArg(std::string_view value) { m_arg = value; }
    const std::string& path() const { return m_path; }
    void setPath(std::string_view value) { m_path = value; }
    const std::string& icon() const { return m_icon; }
    void setIcon(std::string_view value) { m_icon = value; }
    const std::string& dir() const { return m_dir; }
    void setDir(std::string_view value) { m_dir = value; }
    const std::string& desc() const { return m_desc; }
    void setDesc(std::string_view value) { m_desc = value; }
    const std::string& hotkey() const { return m_hotkey; }
    void setHotkey(std::string_view value) { m_hotkey = value; }
    int showCmd() const { return m_showCmd; }
    void setShowCmd(int value) { m_showCmd = value; }
    int page() const { return m_page; }
    void setPage(int value) { m_page = value; }
    int idx() const { return m_idx; }
    void setIdx(int value) { m_idx = value; }
    float radius() const { return m_radius; }
    void setRadius(float value) { m_radius = value; }
    bool isDisplayPreview() const { return m_displayPreview; }
    void setDisplayPreview(bool value);

    // Opens path with arg, in dir, shown as showCmd.
    void Run();
    std::string GetIconFullpath(std::string_view path) const { return std::string(path); }
    // The picture from the icon file; where that shows nothing, the shell's picture of path.
    void UpdateIconImg();

    uKdSimpleImage::TKdSimpleImage& imgIcon() { return *m_imgIcon; }
    kit::Text& txtTitle() { return *m_txtTitle; }

private:
    // The shell's picture of path (its thumbnail while DisplayPreview is set), where there is one.
    std::optional<kit::Bitmap> ShellPicture() const;

    const SysProbes::TSystemServices& m_system;
    const scene::ShellPictures* m_shellPictures; // the runtime's; nullptr: icons show no shell picture
    uKdSimpleImage::TKdSimpleImage* m_imgIcon; // a child, owned through the tree
    kit::Text* m_txtTitle;                     // a child, owned through the tree
    std::string m_title;
    std::string m_arg;
    std::string m_path;
    std::string m_icon;
    std::string m_dir;
    std::string m_desc;
    std::string m_hotkey;
    std::string m_iconPath;
    int m_showCmd = 0;
    int m_page = 0;
    int m_idx = 0;
    float m_radius = 0;
    bool m_displayPreview = false;
};

// Main thread only. The pager clips a strip ("Bg") that holds the pages side by side, each the
// pager's size; the strip stands at -PageIndex x Width while no scroll runs. A left drag on the
// strip moves it with the mouse and, released, turns to the next or previous page or slides back;
// while it drags, the scene's light timers are paused, and every end of the drag (a release, a
// lost capture, the pager freed) and every page scroll lets them run again.
class TkdViewPager : public kit::Control {
public:
    static constexpr float kDragStart = 5;            // dips moved before a press becomes a drag
    static constexpr float kFlickDistance = 20;       // a quick drag this long turns the page
    static constexpr std::int64_t kFlickTimeMs = 300; // a drag quicker than this is quick
    static constexpr double kScrollSeconds = 0.8;

    // runtime outlives the pager.
    explicit TkdViewPager(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);
    ~TkdViewPager() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // Pages. The index is kept within the pages (0 while there are none).
    std::span<TkdPage* const> Pages() const { return FPages; }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    int PageIndex() const { return FPageIndex; }
    // Held to the pages; another page than the current one scrolls there, animated.
    void SetPageIndex(int index);
    TkdPage* ActivePage() const;
    void SetActivePage(TkdPage* page);

    // -1 appends, 0 .. count - 1 inserts there; any other index adds nothing (nullptr).
    TkdPage* AddPage(int index = -1);
    // Out of range: nothing. The single page only loses its children.
    void DelPage(int index);
    void DelPage(TkdPage& page);
    // Frees the icons and every page but the first, which loses its children; back to page 0.
    void Clear();
    // Both indexes within the pages, else nothing.
    void MovePage(int curIndex, int newIndex);
    TkdPage* GetFirstPage();
    // The next and previous page, wrapping around the ends.
    void NextPage();
    void PrevPage();
    // Index held to the pages; nothing when the strip shows that page already.
    void ScrollToPage(int index, bool animate);
    void ScrollNextpage() { ScrollToPage(FPageIndex + 1, true); }
    void ScrollPrevPage() { ScrollToPage(FPageIndex - 1, true); }
    void ScrollBackToCurrent() { ScrollToPage(FPageIndex, true); }
    // Lays the strip and the pages out at the pager's size; nothing while the scroll runs.
    void AdjustSize();
    bool IsCanDragPage() const { return IsPageScroll() && !FPages.empty(); }
    // Attaches (or detaches) the strip's mouse handlers and its capture.
    void ResetBgMouseEvent(bool attach);

    // An element written on the strip: it goes onto the page its left edge lies on (pages are
    // added up to MaxPageCount), in that page's coordinates.
    kit::Control& addElement(std::unique_ptr<kit::Control> element);

    // Icons: kept by the pager, not placed on a page.
    TKdIcon& DoAddIcon(const RKdIcon& record);
    std::span<const std::unique_ptr<TKdIcon>> IconList() const { return m_iconList; }
    // Adds the pages the icons' places need; icons out of the grid's range are left aside.
    void RealignIcons();

    bool IsAnimateSwitchPage() const { return FIsAnimateSwitchPage; }
    void SetIsAnimateSwitchPage(bool value) { FIsAnimateSwitchPage = value; }
    bool IsPageScroll() const { return FIsPageScroll; }
    void SetIsPageScroll(bool value) { FIsPageScroll = value; }
    bool IsEditMode() const { return FIsEditMode; }
    void SetIsEditMode(bool value);
    bool IsCanDragOnePage() const { return FIsCanDragOnePage; }
    void SetIsCanDragOnePage(bool value) { FIsCanDragOnePage = value; }

    kit::Control& Bg() { return *m_bg; }
    bool isDragging() const { return FBeginScreenDrag; }
    bool isScrolling() const { return scAni && scAni->isRunning(); }

    int colCount = 8;
    int rowCount = 5;
    int pageIconSum = 0;
    float marginL = 0;
    float marginT = 0;
    float marginR = 0;
    float marginB = 0;
    int MaxPageCount = 50;

    // The strip's mouse events, with the strip as sender; not raised in edit mode.
    MouseHandler OnVpBgMouseDown;
    MouseHandler OnVpBgMouseMove;
    MouseHandler OnVpBgMouseUp;
    Handler OnVpBgDblClick;
    // A right-button release on the strip.
    Handler OnBgPopupMenu;

protected:
    void resized() override;
    void childrenAligned() override { AdjustSize(); }

private:
    void BgMouseDown(kit::MouseEvent& e);
    void BgMouseMove(kit::MouseEvent& e);
    void BgMouseUp(kit::MouseEvent& e);
    void BgMouseWheel(kit::MouseWheelEvent& e);
    void SwipeDecision();
    void EndDrag();
    void AbandonDrag();
    void DetachBgHandlers();
    void StopScroll();
    void ResumeTimers();
    void DeleteChildren(kit::Control& page);
    void forward(const MouseHandler& handler, kit::MouseEvent& e);

    scene::SceneRuntime& m_runtime;
    kit::Control* m_bg = nullptr; // the strip, a child owned through the tree
    std::vector<TkdPage*> FPages; // children of the strip, owned through the tree
    std::vector<std::unique_ptr<TKdIcon>> m_iconList;
    kit::FloatAnimation* scAni = nullptr; // owned by the strip, made at the first scroll
    int FPageIndex = 0;
    bool FIsAnimateSwitchPage = true;
    bool FIsPageScroll = true;
    bool FIsEditMode = false;
    bool FIsCanDragOnePage = true;

    // The swipe: press point (strip coordinates), times (clock ms) and the strip's X at press
    // and release.
    bool IsPressDown = false;
    kit::PointF pressPos;
    std::int64_t pressDownTime = 0;
    std::int64_t pressUpTime = 0;
    float bgPressDownX = 0;
    float bgPressUpX = 0;
    bool FBeginScreenDrag = false;
};

} // namespace uKDViewPager
