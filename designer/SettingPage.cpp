/*
 * Describes the two setting classes to the kit's meta layer. Each staticClass builds a constant
 * table of named properties, each tied to a getter and setter pair, and returns it inside a static
 * ClassInfo. A page also exposes the items it owns as indexed children, so they are reached
 * through the same property interface.
 */
#include "designer/SettingPage.h"

#include "kit/meta/Declare.h"

namespace Tessary {

const kit::meta::ClassInfo& TSettingItem::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TSettingItem::name, &TSettingItem::setName>("name"),
        prop<&TSettingItem::itemType, &TSettingItem::setItemType>("itemType"),
        prop<&TSettingItem::hint, &TSettingItem::setHint>("hint"),
        prop<&TSettingItem::caption, &TSettingItem::setCaption>("caption"),
        prop<&TSettingItem::value, &TSettingItem::setValue>("value"),
    };
    // Because this is a static_assert, a table that validTable rejects stops the build instead of
    // failing at a lookup.
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TSettingItem", nullptr, props};
    return info;
}

const kit::meta::ClassInfo& TSettingPage::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TSettingPage::caption, &TSettingPage::setCaption>("caption"),
        prop<&TSettingPage::isCustom, &TSettingPage::setCustom>("isCustom"),
        prop<&TSettingPage::measure, &TSettingPage::setMeasure>("measure"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TSettingPage", nullptr, props};
    return info;
}

kit::meta::Object* TSettingPage::child(std::size_t index) const noexcept {
    // An index past the end gives nullptr rather than throwing. The pointer stays owned by
    // m_items.
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

TSettingItem& TSettingPage::addItem() {
    // The page owns the new item. The returned reference survives later growth of the vector,
    // since only the unique_ptrs move, not the items.
    return *m_items.emplace_back(std::make_unique<TSettingItem>());
}

} // namespace Tessary
