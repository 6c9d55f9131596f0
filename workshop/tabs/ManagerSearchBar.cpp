/*
 * Builds a list's search controls on a tool bar and wires them. Each edit restarts the shared
 * typing timer, whose one-shot work calls onSearch. Enter, Go and the clear button call run, which
 * stops the timer first so that one search runs and not two. setHint, focusChanged and clear keep
 * the edit's cue text showing the hint only while the edit is unfocused and blank. build must come
 * before every other call except addLabel, and addLabel must come before label().
 */
#include "workshop/tabs/ManagerSearchBar.h"

#include "workshop/tabs/ManagerParts.h"
#include "workshop/ManagerStyles.h"
#include "shared/kStrings.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/SpeedButton.h"

#include <utility>

namespace Lumivo {

using namespace ManagerParts;

ManagerSearchBar::ManagerSearchBar(kit::Timer& typing) : m_typing(typing) {
    oneShot(m_typing, kSearchDelayMs, [this] { onSearch(); });
}

void ManagerSearchBar::build(kit::Control& bar, const Names& names) {
    m_edit = &bar.addPlaced<kit::Edit>(
        {.name = names.edit, .align = kit::Align::Left, .size = {200, kButtonSize}, .margins = kMargins});
    // Each change restarts the timer, so the search waits until kSearchDelayMs passes without
    // typing.
    m_edit->onChangeTracking = [this](kit::Control&) { m_typing.start(); };
    m_edit->onKeyDown = [this](kit::Control&, kit::KeyEvent& e) {
        if (e.key != kit::kKeyEnter)
            return;
        // Marked handled, so Enter triggers only this search.
        e.handled = true;
        run();
    };
    m_edit->onFocusGained = [this](kit::Control&) { focusChanged(true); };
    m_edit->onFocusLost = [this](kit::Control&) { focusChanged(false); };
    m_go = &button(bar, names.go, kit::Align::Left, "Go");
    m_go->onClick = [this](kit::Control&) { run(); };
    if (!names.clear.empty()) {
        m_clear = &pictureButton(bar, names.clear, kit::Align::Left, ManagerStyles::Glyph::kClose, "x");
        m_clear->onClick = [this](kit::Control&) { clear(); };
        // Stays hidden until showClearFor reports a search.
        m_clear->setVisible(false);
    }
    m_sort = &bar.addPlaced<kit::ComboBox>(
        {.name = names.sort, .align = kit::Align::Left, .size = {140, kButtonSize}, .margins = kMargins});
    m_sort->onChange = [this](kit::Control&) { onSortChange(); };
}

kit::Label& ManagerSearchBar::addLabel(kit::Control& bar, std::string_view name, kit::Align align,
                                       float width) {
    m_label = &bar.addPlaced<kit::Label>(
        {.name = name, .align = align, .size = {width, kButtonSize}, .margins = kMargins});
    m_label->setColor(kit::MakeColor(70, 76, 86));
    return *m_label;
}

std::string ManagerSearchBar::text() const {
    return kStrings::Trim(m_edit->text());
}

void ManagerSearchBar::run() {
    m_typing.stop();
    onSearch();
}

void ManagerSearchBar::cancelPending() {
    m_typing.stop();
}

void ManagerSearchBar::clear() {
    // The edit is emptied without notifying; the single search comes from run below.
    m_edit->setText("", kit::Notify::No);
    // The hint returns only when the edit lacks the focus; while it has the focus, focusChanged
    // shows it on leaving.
    if (!m_edit->isFocused())
        m_edit->setCueText(m_hint);
    run();
}

void ManagerSearchBar::showClearFor(bool searching) {
    if (m_clear)
        m_clear->setVisible(searching);
    m_go->setVisible(!searching);
}

void ManagerSearchBar::setHint(std::string hint) {
    m_hint = std::move(hint);
    if (!m_edit->isFocused() && text().empty())
        m_edit->setCueText(m_hint);
}

// The hint stays off while the edit has the focus and comes back on leaving it blank.
void ManagerSearchBar::focusChanged(bool focused) {
    if (focused)
        m_edit->setCueText("");
    else if (text().empty())
        m_edit->setCueText(m_hint);
}

void ManagerSearchBar::setSortItems(std::vector<std::string> items) {
    // The index chosen before the items change is restored, and 0 replaces -1, so a first fill
    // selects the first item without firing onSortChange.
    const int chosen = m_sort->itemIndex();
    m_sort->setItems(std::move(items));
    m_sort->setItemIndex(chosen >= 0 ? chosen : 0, kit::Notify::No);
}

} // namespace Lumivo
