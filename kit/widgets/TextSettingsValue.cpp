#include "kit/widgets/TextSettingsValue.h"

#include <algorithm>

namespace kit {

namespace {

template <class E> bool inRange(int ordinal, E last) {
    return ordinal >= 0 && ordinal <= static_cast<int>(last);
}

} // namespace

const meta::ClassInfo& FontValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&FontValue::family, &FontValue::setFamily>("Family"),
        prop<&FontValue::size, &FontValue::setSize>("Size"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"Font", nullptr, props};
    return info;
}

const std::string& FontValue::family() const {
    return m_owner.m_settings.font.family;
}

void FontValue::setFamily(std::string_view family) {
    m_owner.assign(m_owner.m_settings.font.family, std::string(family));
}

float FontValue::size() const {
    return m_owner.m_settings.font.size;
}

void FontValue::setSize(float size) {
    m_owner.assign(m_owner.m_settings.font.size, std::max(1.0f, size));
}

FontStyles FontValue::style() const {
    return m_owner.m_settings.font.style;
}

void FontValue::setStyle(FontStyles style) {
    m_owner.assign(m_owner.m_settings.font.style, style);
}

const meta::ClassInfo& TextSettingsValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        object<&TextSettingsValue::font>("Font"),
        colorProp<&TextSettingsValue::fontColor, &TextSettingsValue::setFontColor>("FontColor"),
        prop<&TextSettingsValue::horzAlign, &TextSettingsValue::setHorzAlign>("HorzAlign"),
        prop<&TextSettingsValue::vertAlign, &TextSettingsValue::setVertAlign>("VertAlign"),
        prop<&TextSettingsValue::isWordWrap, &TextSettingsValue::setWordWrap>("WordWrap"),
        prop<&TextSettingsValue::trimming, &TextSettingsValue::setTrimming>("Trimming"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TextSettings", nullptr, props};
    return info;
}

template <class T> void TextSettingsValue::assign(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    if (m_changed)
        m_changed();
}

void TextSettingsValue::setSettings(const TextSettings& settings) {
    assign(m_settings, settings);
}

void TextSettingsValue::setFontColor(AlphaColor color) {
    assign(m_settings.fontColor, color);
}

void TextSettingsValue::setHorzAlign(int align) {
    if (inRange(align, TextAlign::Trailing))
        assign(m_settings.horzAlign, static_cast<TextAlign>(align));
}

void TextSettingsValue::setVertAlign(int align) {
    if (inRange(align, TextAlign::Trailing))
        assign(m_settings.vertAlign, static_cast<TextAlign>(align));
}

void TextSettingsValue::setWordWrap(bool wrap) {
    assign(m_settings.wordWrap, wrap);
}

void TextSettingsValue::setTrimming(int trimming) {
    if (inRange(trimming, TextTrimming::Word))
        assign(m_settings.trimming, static_cast<TextTrimming>(trimming));
}

} // namespace kit
