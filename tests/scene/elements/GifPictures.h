// Small pictures for the GIF tests written as letters: one letter a palette entry of kLetters,
// "." a transparent pixel, rows separated by "/" ("RRG/kkB").
#pragma once

#include "scene/elements/uKdGifReader.h"
#include "tests/scene/elements/GifWriter.h"

#include "kit/gfx/Bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace giftest {

// Palette index i is the colour kColours[i], written kLetters[i].
inline constexpr std::string_view kLetters = "kRGBWYCM";
inline const std::vector<std::uint32_t> kColours = {0x101010, 0xFF0000, 0x00FF00, 0x0000FF,
                                                    0xFFFFFF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// The palette indexes of a picture's letters, rows joined.
inline std::vector<std::uint8_t> Indexes(std::string_view letters) {
    std::vector<std::uint8_t> out;
    for (char c : letters)
        if (c != '/')
            out.push_back(static_cast<std::uint8_t>(kLetters.find(c)));
    return out;
}

// One image of the picture's size at (left, top), in kColours' letters.
inline Image Letters(int left, int top, std::string_view letters) {
    const auto width = static_cast<int>(letters.find('/') == std::string_view::npos ? letters.size()
                                                                                     : letters.find('/'));
    std::vector<std::uint8_t> indexes = Indexes(letters);
    const int height = width > 0 ? static_cast<int>(indexes.size()) / width : 0;
    return Image(left, top, width, height, std::move(indexes));
}

// The bitmap in letters: opaque kColours by their letter, transparent as ".", anything else "?".
inline std::string Picture(const kit::Bitmap& bitmap) {
    std::string out;
    for (int y = 0; y < bitmap.height(); ++y) {
        if (y > 0)
            out += '/';
        for (int x = 0; x < bitmap.width(); ++x) {
            const kit::PremulColor pixel = bitmap.premulPixel(x, y);
            char letter = pixel == 0 ? '.' : '?';
            for (std::size_t i = 0; i < kColours.size(); ++i)
                if (pixel == (0xFF000000u | kColours[i]))
                    letter = kLetters[i];
            out += letter;
        }
    }
    return out;
}

// The kept indexes of a frame in letters.
inline std::string Picture(const uKdGif::TGifFrameItem& frame) {
    std::string out;
    const int width = frame.area.width();
    for (std::size_t i = 0; i < frame.indexes.size(); ++i) {
        if (i > 0 && i % static_cast<std::size_t>(width) == 0)
            out += '/';
        out += frame.indexes[i] < kLetters.size() ? kLetters[frame.indexes[i]] : '?';
    }
    return out;
}

inline std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

} // namespace giftest
