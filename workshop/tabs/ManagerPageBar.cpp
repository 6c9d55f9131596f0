/*
 * Builds and refreshes the WorkShop list's page bar. build makes the hidden bottom bar, an inner
 * layout for the numbered buttons, and the Prev and Next buttons beside it. show either hides the
 * bar or rebuilds one button per page inside the inner layout. Each rebuild sizes that layout to
 * the page count, and placeButtons centres it, with Prev and Next one gap outside it. Page clicks
 * reach onPage through the dispatcher under the form's token, while Prev and Next call onStep at
 * once. build must run before setTexts or show, since both use the pointers it sets.
 */
#include "workshop/tabs/ManagerPageBar.h"

#include "workshop/tabs/ManagerParts.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/SpeedButton.h"

#include <memory>
#include <utility>

namespace Lumivo {

namespace {

using namespace ManagerParts;

constexpr float kPrevNextWidth = 50;
constexpr float kPageButtonWidth = 30;
// The space after each page button; it is counted in the inner layout's width and also separates
// Prev from the first page button.
constexpr float kPageButtonGap = 3;
constexpr float kCurrentPageFontSize = 14;
const kit::AlphaColor kOtherPageColour = kit::MakeColor(0xC0, 0xC0, 0xC0);
// The face of every button of the bar, Prev and Next too: dark as the cards' back, so that the
// silver of the other pages reads (about 8:1) and the current page, Prev and Next stand in white.
const kit::AlphaColor kPageFace = kit::MakeColor(38, 42, 50);
const kit::AlphaColor kCurrentPageColour = kit::MakeColor(255, 255, 255);

// The bar's face and a text colour on a button, its other text settings kept.
void StyleOnBar(kit::SpeedButton& b, kit::AlphaColor textColour) {
    b.setFaceColor(kPageFace);
    kit::TextSettings s = b.textSettings();
    s.fontColor = textColour;
    b.setTextSettings(s);
}

} // namespace

// The dispatcher is held by reference, so it must outlive the bar; the token is kept to post page
// clicks under it.
ManagerPageBar::ManagerPageBar(kit::Dispatcher& dispatcher, kit::AliveToken formAlive)
    : m_dispatcher(dispatcher), m_formAlive(std::move(formAlive)) {}

void ManagerPageBar::build(kit::Control& page) {
    auto& bar = page.addPlaced<kit::Layout>({.name = "plWorkshopPageButtons",
                                             .align = kit::Align::Bottom,
                                             .size = {0, kToolBarHeight},
                                             .margins = kMargins});
    m_plWorkshopPageButtons = &bar;
    // Nothing here is aligned by the layout itself, so each resize of the bar must centre the
    // buttons again by hand.
    bar.onResized = [this](kit::Control&) { placeButtons(); };
    // Stays hidden until show gets a paging whose barVisible is set.
    bar.setVisible(false);
    // Align None: placeButtons positions this layout itself, and each rebuild sets its width.
    m_layPageButtons = &bar.addPlaced<kit::Layout>(
        {.name = "layPageButtons", .align = kit::Align::None, .size = {0, kButtonSize}, .margins = kMargins});
    m_btPrev = &button(bar, "btPrev", kit::Align::None, "Prev", kPrevNextWidth);
    // The tag is the step onStep receives, -1 here and 1 for Next.
    m_btPrev->setTag(-1);
    m_btNext = &button(bar, "btNext", kit::Align::None, "Next", kPrevNextWidth);
    m_btNext->setTag(1);
    for (kit::SpeedButton* b : {m_btPrev, m_btNext}) {
        StyleOnBar(*b, kCurrentPageColour);
        // Prev and Next call onStep directly, because a rebuild never removes them; only the page
        // buttons inside the inner layout are replaced.
        b->onClick = [this](kit::Control& c) { onStep(static_cast<int>(c.tag())); };
    }
}

void ManagerPageBar::setTexts(const std::string& prev, const std::string& next) {
    m_btNext->setText(next);
    m_btPrev->setText(prev);
}

void ManagerPageBar::show(const WorkshopPages::Paging& paging, int currentPage) {
    // Visibility follows every paging, but the buttons are rebuilt only while the bar shows, so a
    // hidden bar keeps its old buttons until it shows again.
    m_plWorkshopPageButtons->setVisible(paging.barVisible);
    if (paging.barVisible)
        UpdateWorkshopPageButtons(paging, currentPage);
}

void ManagerPageBar::UpdateWorkshopPageButtons(const WorkshopPages::Paging& paging, int currentPage) {
    kit::Layout& buttons = *m_layPageButtons;
    // Updates are held while every old button is removed and the new ones are added, then released
    // once at endUpdate.
    buttons.beginUpdate();
    // Taking the last child until none remain clears the layout whatever its count.
    while (!buttons.children().empty())
        buttons.remove(*buttons.children().back());
    // Pages count from 1, like the tags and currentPage; a paging with 0 pages leaves the layout
    // empty.
    for (int page = 1; page <= paging.pages; ++page) {
        auto& b = buttons.addPlaced<kit::SpeedButton>({.name = "btPage" + std::to_string(page),
                                                       .align = kit::Align::Left,
                                                       .size = {kPageButtonWidth, buttons.height()},
                                                       .margins = {0, 0, kPageButtonGap, 0},
                                                       .text = std::to_string(page)});
        b.setTag(page);
        // Only the button equal to currentPage is drawn white, larger and bold; the others are
        // drawn silver at their normal size.
        StyleOnBar(b, page == currentPage ? kCurrentPageColour : kOtherPageColour);
        if (page == currentPage) {
            kit::TextSettings s = b.textSettings();
            s.font.size = kCurrentPageFontSize;
            s.font.style.insert(kit::FontStyle::Bold);
            b.setTextSettings(s);
        }
        // After the click: showing the page rebuilds these buttons.
        b.onClick = [this, page](kit::Control&) {
            m_dispatcher.post(m_formAlive, [this, page] { onPage(page); });
        };
    }
    buttons.endUpdate();
    // The width covers each button with its trailing gap, for example 5 pages give 5 × (30 + 3) =
    // 165.
    buttons.setWidth(static_cast<float>(paging.pages) * (kPageButtonWidth + kPageButtonGap));
    m_btPrev->setEnabled(paging.prevEnabled);
    m_btNext->setEnabled(paging.nextEnabled);
    // Centres the bar again, because the width just changed.
    placeButtons();
}

// The buttons centred in the bar, Prev and Next one gap off either side.
void ManagerPageBar::placeButtons() {
    // For example, a bar 600 wide and 40 high holding a layout 165 wide and 28 high gives x =
    // 217.5 and y = 6.
    const float y = (m_plWorkshopPageButtons->height() - m_layPageButtons->height()) / 2;
    const float x = (m_plWorkshopPageButtons->width() - m_layPageButtons->width()) / 2;
    m_layPageButtons->setBounds(x, y, m_layPageButtons->width(), m_layPageButtons->height());
    // Prev ends one gap before the layout, at 217.5 - 3 - 50 = 164.5 in that example.
    m_btPrev->setBounds(x - kPageButtonGap - m_btPrev->width(), y, m_btPrev->width(), m_btPrev->height());
    // Next starts right after the layout, at 382.5 in that example; the layout's last trailing gap
    // keeps it apart from the last button.
    m_btNext->setBounds(x + m_layPageButtons->width(), y, m_btNext->width(), m_btNext->height());
}

} // namespace Lumivo
