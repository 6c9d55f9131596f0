#include "shared/TextCodec.h"

#include "base/Utf8.h"

#include <algorithm>

namespace TextCodec {

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Nothing for an invalid sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (i + extra >= text.size())
        return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    i += extra + 1;
    return c;
}

// Bytes of the longest start of a UTF-8 sequence at text[i] that could still be completed, at least
// 1. The second byte's range depends on the lead, so overlong forms and surrogates end it early.
std::size_t IllFormedLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    std::size_t length = 1;
    for (int k = 0; k < extra && i + length < text.size(); ++k) {
        const auto next = static_cast<unsigned char>(text[i + length]);
        if (k == 0 ? (next < low || next > high) : (next & 0xC0) != 0x80)
            break;
        ++length;
    }
    return length;
}

// Windows-1252 bytes 0x80-0x9F; the rest of the page equals Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

} // namespace

Bom DetectBom(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom))
        return Bom::Utf8;
    if (bytes.starts_with("\xFF\xFE"))
        return Bom::Utf16LE;
    if (bytes.starts_with("\xFE\xFF"))
        return Bom::Utf16BE;
    return Bom::None;
}

std::size_t BomLength(Bom bom) {
    switch (bom) {
    case Bom::Utf8:
        return 3;
    case Bom::Utf16LE:
    case Bom::Utf16BE:
        return 2;
    case Bom::None:
        break;
    }
    return 0;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (!NextCodePoint(bytes, i))
            return false;
    }
    return true;
}

std::string Utf8WithReplacement(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        if (NextCodePoint(bytes, i)) {
            out += bytes.substr(start, i - start);
        } else {
            Utf8::AppendCodePoint(out, 0xFFFD);
            i = start + IllFormedLength(bytes, start);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) { return Utf8::FromUtf16(text); }

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = NextCodePoint(text, i);
        if (!c)
            return std::nullopt;
        if (*c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(*c);
        }
    }
    return out;
}

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k) {
        const auto lo = static_cast<unsigned char>(bytes[2 * k + (bigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[2 * k + (bigEndian ? 0 : 1)]);
        units[k] = static_cast<char16_t>(lo | (hi << 8));
    }
    return Utf16ToUtf8(units);
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        Utf8::AppendCodePoint(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b);
    }
    return out;
}

std::string DecodeText(std::string_view bytes) {
    const Bom bom = DetectBom(bytes);
    const std::string_view body = bytes.substr(BomLength(bom));
    switch (bom) {
    case Bom::Utf8:
        return IsValidUtf8(body) ? std::string(body) : AnsiToUtf8(body);
    case Bom::Utf16LE:
        return Utf16BytesToUtf8(body, false);
    case Bom::Utf16BE:
        return Utf16BytesToUtf8(body, true);
    case Bom::None:
        break;
    }
    return IsValidUtf8(body) ? std::string(body) : AnsiToUtf8(body);
}

std::size_t FirstCharLength(std::string_view utf8) {
    if (utf8.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, utf8.size());
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) != 0x80)
            units += (b >= 0xF0) ? 2 : 1;
    }
    return units;
}

} // namespace TextCodec
