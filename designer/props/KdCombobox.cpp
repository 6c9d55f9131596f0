// The designer's combo box with English item texts.
#include "designer/props/KdCombobox.h"

#include "shared/KLang.h"
#include "shared/kStrings.h"

namespace Tessary {

namespace {

// Splits at any one of the separator characters and trims each piece, keeping empty pieces. "a,,b"
// gives "a", "", "b"; an empty text gives one empty piece; a trailing separator adds a trailing
// empty piece, because the loop runs until start passes the end.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos)
            end = text.size();
        pieces.push_back(kStrings::Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return pieces;
}

} // namespace

void TKdCombobox::langSl(std::string_view englishList) {
    // Empty input gives no items instead of a single empty one.
    m_enItems = englishList.empty() ? std::vector<std::string>{} : SplitAt(englishList, ",");
    // Translated lines are split at CR or LF. A CRLF pair leaves empty pieces, and the erase drops
    // them along with any blank lines.
    std::vector<std::string> shown = SplitAt(KLang::GetLangSl(englishList), "\r\n");
    std::erase(shown, std::string());
    // A translation that does not split into as many items is taken item by item.
    if (shown.size() != m_enItems.size()) {
        // For example, three English items with a two-line translation fall back to translating
        // each item on its own.
        shown.clear();
        for (const std::string& item : m_enItems)
            shown.push_back(KLang::lang(item));
    }
    setItems(std::move(shown));
}

void TKdCombobox::lang(int index, std::string_view english) {
    // index may equal the item count, which appends an item; anything below 0 or above the count
    // is ignored.
    if (index < 0 || index > static_cast<int>(m_enItems.size()))
        return;
    std::vector<std::string> shown = items();
    // The choice is saved and later restored with Notify::No, so replacing the items keeps the
    // selection where it was without raising a change event.
    const int chosen = itemIndex();
    if (index == static_cast<int>(m_enItems.size())) {
        m_enItems.emplace_back(english);
        shown.push_back(KLang::lang(english));
    } else {
        m_enItems[static_cast<std::size_t>(index)] = english;
        shown[static_cast<std::size_t>(index)] = KLang::lang(english);
    }
    setItems(std::move(shown));
    setItemIndex(chosen, kit::Notify::No);
}

std::string TKdCombobox::selectedEnText() const {
    const int index = itemIndex();
    // An index outside the English list, such as -1, falls back to the combo box's own
    // selectedText.
    if (index < 0 || index >= static_cast<int>(m_enItems.size()))
        return selectedText();
    return m_enItems[static_cast<std::size_t>(index)];
}

void TKdCombobox::setSelectedEnText(std::string_view text, kit::Notify notify) {
    int found = -1;
    // An exact match is tried first, then a match that ignores case, so with both "Red" and "red"
    // present, "red" picks its own item. With no match, found stays -1.
    for (std::size_t i = 0; i < m_enItems.size() && found < 0; ++i)
        if (m_enItems[i] == text)
            found = static_cast<int>(i);
    for (std::size_t i = 0; i < m_enItems.size() && found < 0; ++i)
        if (kStrings::eq(m_enItems[i], text))
            found = static_cast<int>(i);
    setItemIndex(found, notify);
}

} // namespace Tessary
