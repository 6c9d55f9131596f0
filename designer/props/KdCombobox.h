// The designer's combo box: visible items translated, with the English item texts kept beside
// them, so stored values do not depend on the user's language.
#pragma once

#include "kit/widgets/ComboBox.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tessary {

class TKdCombobox : public kit::ComboBox {
public:
    // A comma-separated English list: the English items, and their translations shown.
    void langSl(std::string_view englishList);
    // Sets one English item (appended when index is the count) and its translation.
    void lang(int index, std::string_view english);
    const std::vector<std::string>& FEnItems() const { return m_enItems; }

    // The chosen item's English text; empty when nothing is chosen.
    std::string selectedEnText() const;
    // Chooses the item whose English text is the text (exactly, then case ignored); none when
    // there is no such item.
    void setSelectedEnText(std::string_view text, kit::Notify notify = kit::Notify::Yes);

private:
    std::vector<std::string> m_enItems;
};

} // namespace Tessary
