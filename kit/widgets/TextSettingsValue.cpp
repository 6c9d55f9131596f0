#include "kit/widgets/TextSettingsValue.h"

namespace kit {

namespace {

template <class E> bool inRange(int ordinal, E last) {
    return ordinal >= 0 && ordinal <= static_cast<int>(last);
}

// The ordinal setters, for the table: the enum overloads beside them are for code.
using SetOrdinal = void (TextSettingsValue::*)(int);

} // namespace

const meta::ClassInfo& TextSettingsValue::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        object<&TextSettingsValue::font>("Font"),
        colorProp<&TextSettingsValue::fontColor, &TextSettingsValue::setFontColor>("FontColor"),
        prop<&TextSettingsValue::horzAlign, static_cast<SetOrdinal>(&TextSettingsValue::setHorzAlign)>("HorzAlign"),
        prop<&TextSettingsValue::vertAlign, static_cast<SetOrdinal>(&TextSettingsValue::setVertAlign)>("VertAlign"),
        prop<&TextSettingsValue::isWordWrap, &TextSettingsValue::setWordWrap>("WordWrap"),
        prop<&TextSettingsValue::trimming, static_cast<SetOrdinal>(&TextSettingsValue::setTrimming)>("Trimming"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TextSettings", nullptr, props};
    return info;
}

TextSettingsValue::TextSettingsValue(const TextSettings& initial, std::function<void()> changed)
    : m_settings(initial),
      m_font(m_settings.font, [this](const Font& font) { assign(m_settings.font, font); }),
      m_changed(std::move(changed)) {}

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
