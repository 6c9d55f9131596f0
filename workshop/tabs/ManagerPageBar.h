// The WorkShop list's page bar along its bottom: a button per page, centred, with Prev left of
// them and Next right of them; hidden while the result fits one page.
#pragma once

#include "workshop/WorkshopPages.h"
#include "kit/base/Liveness.h"
#include "kit/time/Dispatcher.h"

#include <functional>
#include <string>

namespace kit {
class Control;
class Layout;
class SpeedButton;
} // namespace kit

namespace Lumivo {

class ManagerPageBar {
public:
    // formAlive: the form's token; a page button's click acts only while the form lives.
    ManagerPageBar(kit::Dispatcher& dispatcher, kit::AliveToken formAlive);
    ManagerPageBar(const ManagerPageBar&) = delete;
    ManagerPageBar& operator=(const ManagerPageBar&) = delete;

    void build(kit::Control& page);
    void setTexts(const std::string& prev, const std::string& next);

    std::function<void(int page)> onPage;  // a page button: that page
    std::function<void(int delta)> onStep; // Prev (-1) or Next (1)

    // The bar of that paging, the current page marked.
    void show(const WorkshopPages::Paging& paging, int currentPage);

private:
    void UpdateWorkshopPageButtons(const WorkshopPages::Paging& paging, int currentPage);
    void placeButtons();

    kit::Dispatcher& m_dispatcher;
    kit::AliveToken m_formAlive;
    // Controls: not owned, in the form's tree.
    kit::Layout* m_plWorkshopPageButtons = nullptr;
    kit::Layout* m_layPageButtons = nullptr;
    kit::SpeedButton* m_btPrev = nullptr;
    kit::SpeedButton* m_btNext = nullptr;
};

} // namespace Lumivo
