// Text settings as reflectable values, so paths such as "TextSettings.FontColor" and
// "TextSettings.Font.Size" reach them; each tells its owner of a change.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/meta/Reflection.h"

#include <functional>
#include <string_view>

namespace kit {

class TextSettingsValue;

// The font of a TextSettingsValue: Family and Size (dips); the style set from code.
class FontValue : public meta::Object {
public:
    explicit FontValue(TextSettingsValue& owner) : m_owner(owner) {}
    FontValue(const FontValue&) = delete;
    FontValue& operator=(const FontValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const std::string& family() const;
    void setFamily(std::string_view family);
    float size() const;
    void setSize(float size); // below 1 becomes 1
    FontStyles style() const;
    void setStyle(FontStyles style);

private:
    TextSettingsValue& m_owner;
};

// HorzAlign, VertAlign and Trimming are the stored TextAlign and TextTrimming ordinals.
class TextSettingsValue : public meta::Object {
public:
    TextSettingsValue(const TextSettings& initial, std::function<void()> changed)
        : m_settings(initial), m_font(*this), m_changed(std::move(changed)) {}
    TextSettingsValue(const TextSettingsValue&) = delete;
    TextSettingsValue& operator=(const TextSettingsValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const TextSettings& settings() const { return m_settings; }
    void setSettings(const TextSettings& settings);
    FontValue& font() { return m_font; }
    AlphaColor fontColor() const { return m_settings.fontColor; }
    void setFontColor(AlphaColor color);
    int horzAlign() const { return static_cast<int>(m_settings.horzAlign); }
    void setHorzAlign(int align);
    int vertAlign() const { return static_cast<int>(m_settings.vertAlign); }
    void setVertAlign(int align);
    bool isWordWrap() const { return m_settings.wordWrap; }
    void setWordWrap(bool wrap);
    int trimming() const { return static_cast<int>(m_settings.trimming); }
    void setTrimming(int trimming);

private:
    friend class FontValue;
    template <class T> void assign(T& field, const T& value);

    TextSettings m_settings;
    FontValue m_font;
    std::function<void()> m_changed;
};

} // namespace kit
