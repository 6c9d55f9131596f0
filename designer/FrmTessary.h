// The designer's main window: one theme project per process, its theme.json in one tree, the
// theme tree view and the property tabs bound to that tree, Save, Run, the question at close, and
// every edit sent to the renderer as its command.
#pragma once

#include "designer/DesignCore.h"
#include "designer/EffectServices.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "kit/ui/Menu.h"
#include "shared/CommandText.h"
#include "shared/ThemeProject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tessary {

// Where the renderer's commands go: the renderer host's DesignCore::Renderer, which keeps their
// order and drops them while no renderer window is known.
class DesignCoreChannel {
public:
    virtual ~DesignCoreChannel() = default;
    virtual DesignCore::Sent send(std::string text) = 0;
    // The embedded renderer's window; 0 while none is known.
    virtual std::uintptr_t DesignCoreHandle() const = 0;
};

// What the main window asks of the world outside its own tree; the program carries it out with
// processes, windows and the shell, tests record it.
class DesignerActions {
public:
    virtual ~DesignerActions() = default;
    // The text to the engine's main window; when no engine runs and mayStart, the engine is
    // started with the text (quoted) as its one argument.
    virtual void SendCmdToMainApp(const std::string& text, bool mayStart) = 0;
    // Shows the desktop, so the project just sent to the engine is seen.
    virtual void ShowDesktop() = 0;
    // Starts another designer process with the argument (empty: none).
    virtual void StartDesigner(const std::string& argument) = 0;
    // Ends the renderer and starts it again on the saved project.
    virtual void RestartRenderer() = 0;
    // The design area (form coordinates, dips) moved or changed size: the renderer host follows it.
    virtual void AdjustDeisgnFm() = 0;
    // Opens the folder in the shell's file browser.
    virtual void OpenFolder(const std::string& folder) = 0;
    // Opens the file with the program the shell has for it.
    virtual void OpenFile(const std::string& file) = 0;
    // A video or web page background file was chosen: its preview opens (modal) to take the
    // still picture the background tab shows for it.
    virtual void DoVideoPreview(const std::string& file) = 0;
    virtual void DoWebPreview(const std::string& file) = 0;
};

// The tree view's fixed items; each selects the property tab of the same tag.
enum class ThemeItem : int {
    Information,
    Background,
    VisualEffects,
    Vfx2d,
    Particles,
    Filter,
    MouseTrack,
    MouseDown,
    Visualizer
};

// "PanelLayoutStyle": where the tree panel and the property panel sit.
enum class PanelLayout : int { LeftAndRight = 0, AllLeft = 1, AllRight = 2 };

// The main menu's items.
enum class MainMenuId : kit::MenuItem::Id {
    New = 1,
    Open,
    Save,
    OpenProjectFolder,
    ImportRainmeter,
    Exit,
    LayoutLeftAndRight, // the three layouts in PanelLayout's order
    LayoutAllLeft,
    LayoutAllRight,
    Submit, // Publish > Submit: the Workshop submission
};

struct TessarySetting {
    std::string themesFolder; // where Open starts
    std::string recentFile;   // recent.json; each loaded project goes first (empty: not recorded)
    const kit::ImageCodec* codec = nullptr; // reads the preview and background pictures; none shows none
    EffectServices effects = {};            // the effect pages', the preview's and publishing's
};

class EffectInstances;

class TFrmTessary {
public:
    static constexpr std::string_view kFormClassName = "TFrmTessary";

    // Every argument outlives the form.
    TFrmTessary(kit::FormServices& services, kit::Dialogs& dialogs, DesignCoreChannel& designCore,
                DesignerActions& actions, TessarySetting setting);
    ~TFrmTessary();
    TFrmTessary(const TFrmTessary&) = delete;
    TFrmTessary& operator=(const TFrmTessary&) = delete;

    kit::Form& form();
    // The form's window.
    kit::NativeHandle MainHWND() const;
    // The embedded renderer's window; 0 while none is known (commands are dropped then).
    std::uintptr_t DesignCoreHandle() const;

    // The project folder, with its trailing delimiter.
    const std::string& ProjectPath() const;
    // The trimmed "information"/"name"; in the caption and the close question.
    const std::string& ThemeTitle() const;
    // False while a project is being loaded: no write-back and no command then.
    bool IsInitFinished() const;

    // Reads the project's theme.json into the tree and fills the fields. A missing folder loads
    // nothing; a theme.json that cannot be read or parsed (or is larger than a theme's
    // description can be) is reported and never saved over. The project goes first in the
    // recent list; a list that could not be read is kept beside, and the user told where.
    void LoadTheme(std::string_view projectFolder);
    const ThemeProject::LoadedTheme* theme() const;
    // The tree may be written back to theme.json.
    bool mayBeSaved() const;

    // Writes theme.json; false (and the user told why) when the tree may not be saved or the
    // write failed.
    bool miSaveClick();
    void sbtRunClick();
    // Refresh: Save, then "reload"; with Ctrl the renderer is restarted instead.
    void sbtReloadQuellonClick(bool ctrlHeld);
    void sbtReloadClick();
    // Asks the renderer for a new preview picture (F4, the empty preview box, "makePreview"),
    // waits for it without holding the main thread and shows its thumbnail; a picture that does
    // not come in time is reported. Asked again meanwhile, it waits on for the same picture.
    // Without a timer service it only asks.
    void sbtRefreshPreviewClick();
    void miNewClick();
    void miOpenClick();
    void SetPanelLayout(PanelLayout style);
    PanelLayout panelLayout() const;
    void miOpenProjectFolderClick();
    // Asks the close question; the window closes unless it is cancelled.
    void miExitClick();

    // Fills the menu with the main menu's items (File, View > Layout) and keeps the layout's
    // check mark on it from then on. The menu outlives the form's use of it.
    void FillMainMenu(kit::Menu& menu);

    // Selecting a tree item shows the tab of its tag.
    void SelectItem(ThemeItem item);
    ThemeItem selectedItem() const;
    bool isItemVisible(ThemeItem item) const;

    // A command received by the main window. A message box is never shown inside the sender's
    // call: it waits for the dispatcher. One "showMsg" box is open at a time: the texts that come
    // while it is open are shown together in the next one.
    void DoMainWindowCommand(const CommandText::Command& command);

    // Shows the value of the member of a section of the theme tree ("information", "background")
    // in the control's property by name; a TKdCombobox bound on "Text" selects the item of that
    // English text and stores English. With writeBack, the control's edits write the member
    // (DoEditJsonChange, DoMemoJsonChange, DoComboJsonChange); an emptied text removes it.
    void BindJsonToControl(std::string_view section, kit::Control& control, bool writeBack,
                           std::string_view def, std::string_view member, std::string_view property);
    // The write-back of a bound edit, memo or combo box: nothing while a project is loading.
    void DoEditJsonChange(kit::Control& sender);
    void DoMemoJsonChange(kit::Control& sender);
    void DoComboJsonChange(kit::Control& sender);

    // The copy folder of the current mouse-track and mouse-down instance (full path, with its
    // delimiter); empty when there is none.
    std::string curMouseTrackFolderPath() const;
    std::string curMouseDownFolderPath() const;

    // The maker's web site: one for Simplified Chinese, one for every other language.
    static std::string GetSiteURL();

    // Legacy widget editor: its setting pages and actions. Nothing in this program reaches them.
    void InitSettings() {}
    void InitActions() {}

    // The text to the renderer, in the order made; dropped while loading or with no renderer.
    void SendCmdToDesignCore(std::string text);

    // The effect instances of the six group pages.
    EffectInstances& effects();
    // Publishing: a preview picture first when there is none, Save, then the Workshop submission
    // window or the gallery upload window for the project.
    void sbtSteamClick();
    void sbtUploadClick();
    // Steam's start-up ended: the Workshop button shows while Steam runs.
    void DoSteamInited(bool inited);
    // What Publish > Submit, F8 and Ctrl+Alt+F9 on the theme tree run: sbtSteamClick and
    // sbtUploadClick unless replaced.
    std::function<void()> onSubmitToWorkshop;
    std::function<void()> onUploadToGallery;

    // The design area in form coordinates (dips), where the renderer host goes.
    kit::RectF designRect() const;
    // Shown until the renderer reports its window.
    void setDesignAreaReady(bool ready);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Tessary
