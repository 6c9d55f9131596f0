// Text settings as reflectable values, so paths such as "TextSettings.FontColor" and
// "TextSettings.Font.Size" reach them; each tells its owner of a change.
#pragma once

#include "kit/gfx/Text.h"
#include "kit/meta/Reflection.h"
#include "kit/widgets/FontValue.h"

#include <concepts>
#include <functional>
#include <string_view>
#include <utility>

namespace kit {

// HorzAlign, VertAlign and Trimming are the stored TextAlign and TextTrimming ordinals; code
// sets them by enum, or several settings at once with change():
//     label.textSettings().change([](TextSettings& s) { s.font.size = 14; s.wordWrap = false; });
class TextSettingsValue : public meta::Object {
public:
    TextSettingsValue(const TextSettings& initial, std::function<void()> changed);
    TextSettingsValue(const TextSettingsValue&) = delete;
    TextSettingsValue& operator=(const TextSettingsValue&) = delete;

    static const meta::ClassInfo& staticClass() noexcept;
    const meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    const TextSettings& settings() const { return m_settings; }
    void setSettings(const TextSettings& settings);
    // Edits a copy of the settings and sets it: the owner hears of it once.
    template <std::invocable<TextSettings&> Edit> void change(Edit&& edit) {
        TextSettings settings = m_settings;
        std::forward<Edit>(edit)(settings);
        setSettings(settings);
    }
    FontValue& font() { return m_font; }
    AlphaColor fontColor() const { return m_settings.fontColor; }
    void setFontColor(AlphaColor color);
    int horzAlign() const { return static_cast<int>(m_settings.horzAlign); }
    void setHorzAlign(int align);
    void setHorzAlign(TextAlign align) { setHorzAlign(static_cast<int>(align)); }
    int vertAlign() const { return static_cast<int>(m_settings.vertAlign); }
    void setVertAlign(int align);
    void setVertAlign(TextAlign align) { setVertAlign(static_cast<int>(align)); }
    bool isWordWrap() const { return m_settings.wordWrap; }
    void setWordWrap(bool wrap);
    int trimming() const { return static_cast<int>(m_settings.trimming); }
    void setTrimming(int trimming);
    void setTrimming(TextTrimming trimming) { setTrimming(static_cast<int>(trimming)); }

private:
    template <class T> void assign(T& field, const T& value);

    TextSettings m_settings;
    FontValue m_font;
    std::function<void()> m_changed;
};

} // namespace kit
