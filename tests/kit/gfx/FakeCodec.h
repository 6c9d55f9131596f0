// A picture codec for the tests of picture controls: bytes "W,H" are a transparent picture of that
// many pixels; anything else is no picture. Counts its decodes (from any thread). Its files are a
// few bytes, so no start of one is refused: the decode decides.
#pragma once

#include "kit/gfx/ImageCodec.h"

#include <atomic>
#include <string>

namespace kit {

class FakeCodec final : public kit::ImageCodec {
public:
    kit::DecodedImage decode(std::span<const std::uint8_t> bytes) const override {
        ++decodes;
        const std::string text(bytes.begin(), bytes.end());
        const auto comma = text.find(',');
        if (comma == std::string::npos || comma == 0 || comma + 1 == text.size())
            return {std::nullopt, "not a picture"};
        return {kit::Bitmap(std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))), {}};
    }
    kit::EncodedImage encode(const kit::Bitmap&, kit::ImageFormat, int) const override { return {}; }
    std::optional<std::string> refusedStart(std::span<const std::uint8_t>) const override {
        return std::nullopt;
    }

    mutable std::atomic<int> decodes = 0;
};

} // namespace kit
