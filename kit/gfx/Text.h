// How text is drawn: the font and the settings of a text box (alignment, wrapping, trimming, "&").
#pragma once

#include "kit/base/Color.h"
#include "kit/base/ValueSets.h"

#include <string>

namespace kit {

struct Font {
    std::string family = "Segoe UI"; // a missing family falls back to the platform's sans-serif
    float size = 12;                 // dips
    FontStyles style;
    friend bool operator==(const Font&, const Font&) = default;
};

// Stored ordinals: Center 0, Leading 1, Trailing 2. Leading is left (top for vertical alignment).
enum class TextAlign { Center, Leading, Trailing };
// What happens to a line too wide for its box: cut at any character or at a word end, with "…".
enum class TextTrimming { None, Character, Word };
// "&x" in a text: Show draws x underlined and hides the "&"; Hide just hides the "&"; None draws
// the text as it is. In Show and Hide "&&" stands for one "&".
enum class TextPrefix { Show, Hide, None };

struct TextSettings {
    Font font;
    AlphaColor fontColor = MakeColor(0, 0, 0);
    TextAlign horzAlign = TextAlign::Leading;
    TextAlign vertAlign = TextAlign::Center;
    bool wordWrap = false;
    TextTrimming trimming = TextTrimming::None;
    TextPrefix prefix = TextPrefix::Hide;
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

} // namespace kit
