// The manager's tabs, shown by the engine's theme manager and by the designer's asset picker: what
// the tabs share (the window, the host, the tab control, the refresh menu of the lists' empty
// areas, the questions to the user) and the tabs themselves, each a class of its own:
// ManagerInstalledTab, ManagerWorkshopTab, ManagerOnlineTab. The program around them is a
// ManagerSite.
#pragma once

#include "workshop/tabs/ManagerTabsHost.h"
#include "workshop/tabs/ManagerSite.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "kit/time/TimerService.h"
#include "kit/anim/AnimationDriver.h"
#include "kit/time/Dispatcher.h"
#include "kit/time/Timer.h"
#include "kit/ui/Menu.h"

#include <memory>
#include <string>
#include <utility>

namespace kit {
class TabControl;
class TabItem;
} // namespace kit

namespace Lumivo {

class ManagerInstalledTab;
class ManagerOnlineTab;
class ManagerWorkshopTab;

// Menu item ids of the pop-up menus.
enum ManagerMenuId : kit::MenuItem::Id {
    kMiAdd = 1,
    kMiEdit,
    kMiDel,
    kMiPackage,
    kMiOpenFolder,
    kMiRefresh,
    kMiSubmitWS,
    kMiRefresh2,
    kMiRefreshWs,
    kMiSubscribe,
    kMiUnSubscribe,
    kMiComment,
    kMiRefreshWS2,
};

class ManagerForm {
public:
    // Builds the tabs in the form, hidden, their texts translated. Everything passed in outlives
    // the tabs.
    ManagerForm(kit::Form& form, ManagerSite& site, ManagerItemKind kind, kit::FormServices& services,
                kit::TimerService& timers, ManagerTabsHost& host, kit::Dialogs& dialogs);
    ~ManagerForm();
    ManagerForm(const ManagerForm&) = delete;
    ManagerForm& operator=(const ManagerForm&) = delete;

    void Open(ManagerTab tab);
    // A rescan 200 ms later.
    void miRefreshClick() { tmrefresh.start(); }
    void RefreshLang();

    ManagerInstalledTab& installed() { return *m_installed; }
    ManagerWorkshopTab& workshop() { return *m_workshop; }
    ManagerOnlineTab& online() { return *m_online; }
    kit::TabControl& tabs() { return *m_tabs; }

    bool ask(const std::string& question);
    void tell(const std::string& message);
    // The host shows the menu; the chosen item runs here, unless the form went meanwhile.
    void popup(kit::Menu& menu, kit::PointF screen);
    // The refresh menu of a list's empty area, its item for the tab showing.
    void popupRefreshMenu(kit::PointF screen);

    // A handler that does nothing once the form is gone: Steam may answer after it.
    template <class F> auto guarded(F handler) {
        return [alive = form.token(), handler = std::move(handler)](auto&&... args) {
            if (alive.isAlive())
                handler(std::forward<decltype(args)>(args)...);
        };
    }

    kit::Form& form;
    ManagerSite& site;
    ManagerItemKind kind;
    ManagerTabsHost& host;
    kit::Dialogs& dialogs;
    kit::Dispatcher& dispatcher;
    kit::TimerService& timers;
    kit::AnimationDriver animations;

private:
    void buildControls();
    void runRefreshMenuItem(kit::MenuItem::Id id);
    void closeQuery(kit::CloseQueryEvent& e);

    kit::Timer tmrefresh;
    kit::Menu pmrefresh;
    bool wasShown = false;
    kit::TabControl* m_tabs = nullptr; // not owned, in the form's tree
    std::unique_ptr<ManagerInstalledTab> m_installed;
    std::unique_ptr<ManagerWorkshopTab> m_workshop;
    std::unique_ptr<ManagerOnlineTab> m_online;
};

} // namespace Lumivo
