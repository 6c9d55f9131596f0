// What the property rows and their instance panel need from the designer around them: where
// renderer commands go, the shell, pop-up menus, the mask painter, the background, the dialogs,
// the picture codec and the main thread's timers and dispatcher.
#pragma once

#include "kit/base/Geometry.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/time/Dispatcher.h"
#include "kit/time/TimerService.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Menu.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tessary {

// Where a row's commands go, in the order made ("particle1.speed:2.5"). The designer's side
// hands them to its renderer queue (DesignCoreChannel), which drops them while a project loads.
class PropCommandSink {
public:
    virtual ~PropCommandSink() = default;
    virtual void SendCmdToDesignCore(std::string text) = 0;
};

// The mask painter as a picture row opens it: the background to cut from and the file to write.
struct PainterRequest {
    std::string backgroundFile; // full path of the theme's background picture
    std::string saveFile;       // full path of the picture the painter writes
    std::string fileName;       // saveFile relative to the project folder
};

// What the painter reports after it wrote its picture.
struct PainterResult {
    std::string fullPath; // the file it wrote
    int posX = 0;         // where the cut-out starts (picture pixels); not stored by the rows
    int posY = 0;
};

// An open, non-modal painter. Destroying this closes the painter, or at least cuts it loose, so
// it never calls back into a row that is gone.
class MaskPainterWindow {
public:
    virtual ~MaskPainterWindow() = default;
    virtual void bringToFront() = 0;
};

// The platform's side of the rows.
class PropShell {
public:
    virtual ~PropShell() = default;
    // Opens a file or folder with the shell ("open"), without waiting.
    virtual void OpenWithShell(const std::string& path) = 0;
    // Shows the menu at the screen point (pixels) and returns the chosen item's id once it has
    // closed; 0 when nothing was chosen. The caller runs the item.
    virtual kit::MenuItem::Id ChoosePopupItem(const kit::Menu& menu, kit::PointF screen) = 0;
    // Opens the painter as a normal window. onGenerated runs after each picture it writes,
    // onClosed when the user closes it (its last call: the opener may destroy the window object in
    // it); neither runs once the returned window is destroyed. Nothing when it could not open.
    virtual std::unique_ptr<MaskPainterWindow>
    ShowMaskPainter(const PainterRequest& request, std::function<void(const PainterResult&)> onGenerated,
                    std::function<void()> onClosed) = 0;
    // Runs the painter modally; its last written picture when closed with OK, else nothing.
    virtual std::optional<PainterResult> ShowMaskPainterModal(const PainterRequest& request) = 0;
};

// The theme's background as the picture rows need it.
struct BackgroundState {
    bool isImage = true; // the background kind is "Image"
    std::string file;    // full path of the background file; empty when none
};

// Everything outlives the panels made with it.
struct PropServices {
    PropCommandSink& commands;
    PropShell& shell;
    kit::Dialogs& dialogs;
    const kit::ImageCodec* codec = nullptr;      // reads the preview and row pictures; none shows none
    kit::TimerService& timers;                   // the delayed "update"
    kit::Dispatcher& dispatcher;                 // queued row removal
    std::function<BackgroundState()> background; // asked when a picture row's "Generate" is clicked
};

} // namespace Tessary
