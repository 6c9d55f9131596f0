// The legacy widget editor's model of a theme's setting pages: a page of setting items, each
// readable and writable by name. Only the editor's hidden "New setting page" action would make
// one; this program never does.
#pragma once

#include "kit/meta/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tessary {

// One setting: "name", "itemType", "hint", "caption" and "value".
class TSettingItem final : public kit::meta::Object {
public:
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
    std::string_view objectName() const noexcept override { return m_name; }

    const std::string& name() const { return m_name; }
    void setName(std::string_view name) { m_name = name; }
    const std::string& itemType() const { return m_itemType; }
    void setItemType(std::string_view type) { m_itemType = type; }
    const std::string& hint() const { return m_hint; }
    void setHint(std::string_view hint) { m_hint = hint; }
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string_view caption) { m_caption = caption; }
    const std::string& value() const { return m_value; }
    void setValue(std::string_view value) { m_value = value; }

private:
    std::string m_name = "unknown";
    std::string m_itemType = "edit";
    std::string m_hint;
    std::string m_caption = "The Caption";
    std::string m_value;
};

// A page: "caption", "isCustom" and "measure" (the data source it shows), and its items, which
// paths reach by their names ("Volume.value").
class TSettingPage final : public kit::meta::Object {
public:
    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }
    std::size_t childCount() const noexcept override { return m_items.size(); }
    kit::meta::Object* child(std::size_t index) const noexcept override;

    const std::string& caption() const { return m_caption; }
    void setCaption(std::string_view caption) { m_caption = caption; }
    bool isCustom() const { return m_isCustom; }
    void setCustom(bool custom) { m_isCustom = custom; }
    const std::string& measure() const { return m_measure; }
    void setMeasure(std::string_view measure) { m_measure = measure; }

    TSettingItem& addItem();
    const std::vector<std::unique_ptr<TSettingItem>>& items() const { return m_items; }

private:
    std::string m_caption = "New Page";
    bool m_isCustom = false;
    std::string m_measure;
    std::vector<std::unique_ptr<TSettingItem>> m_items;
};

} // namespace Tessary
