#include "kit/win32/GdiFonts.h"

#include "base/KDebug.h"
#include "base/win/WideText.h"
#include "kit/win32/GdiSelection.h"

#include <algorithm>
#include <cwchar>

namespace kit::win32 {

namespace {

// Font files added by any GdiFonts, main thread only like the fonts themselves.
int g_fontsAdded = 0;

// Enough fonts for a screen of text; an animated size would otherwise make one per frame.
constexpr std::size_t kMaxFonts = 64;

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0; // one face is enough
}

// Asked by name: CreateFontW would quietly substitute another face for a missing one.
bool isInstalled(HDC dc, std::string_view family) {
    const std::wstring wide = Win::toWide(family);
    LOGFONTW query{};
    if (wide.empty() || wide.size() >= LF_FACESIZE)
        return false;
    query.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(query.lfFaceName, wide.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &query, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring utf16Of(char32_t codePoint) {
    if (codePoint < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(codePoint));
    const char32_t v = codePoint - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (v >> 10)), static_cast<wchar_t>(0xDC00 + (v & 0x3FF))};
}

} // namespace

GdiFonts::GdiFonts() : m_dc(CreateCompatibleDC(nullptr)) {
    if (!m_dc)
        KDebug::klog("CreateCompatibleDC failed: " + Win::lastErrorText());
}

GdiFont* GdiFonts::font(const Font& font, int pixelHeight) {
    forgetIfFontsWereAdded();
    const bool bold = font.style.contains(FontStyle::Bold);
    const bool italic = font.style.contains(FontStyle::Italic);
    if (m_last && m_lastHeight == pixelHeight && m_lastStyle.contains(FontStyle::Bold) == bold &&
        m_lastStyle.contains(FontStyle::Italic) == italic && m_lastFamily == font.family)
        return m_last;
    Key key{lowerAscii(font.family), pixelHeight, bold, italic};
    auto found = m_fonts.find(key);
    GdiFont* result = found != m_fonts.end() ? &found->second : create(key, font, pixelHeight);
    if (result) {
        m_last = result;
        m_lastFamily = font.family;
        m_lastHeight = pixelHeight;
        m_lastStyle = font.style;
    }
    return result;
}

GdiFont* GdiFonts::create(const Key& key, const Font& font, int pixelHeight) {
    if (m_fonts.size() >= kMaxFonts)
        m_fonts.clear(), m_last = nullptr;
    const std::wstring face = Win::toWide(resolvedFamily(font.family));
    // Grey anti-aliasing, never ClearType: the glyphs are composited as one coverage value.
    Win::UniqueGdiObject handle(CreateFontW(-pixelHeight, 0, 0, 0, std::get<2>(key) ? FW_BOLD : FW_NORMAL,
                                            std::get<3>(key), FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                            DEFAULT_PITCH | FF_SWISS, face.c_str()));
    if (!handle) {
        KDebug::klog("CreateFontW failed: " + Win::lastErrorText());
        return nullptr;
    }
    TEXTMETRICW metrics{};
    {
        const GdiSelection selected(m_dc.get(), handle.get());
        GetTextMetricsW(m_dc.get(), &metrics);
    }
    GdiFont& entry = m_fonts[key];
    entry.handle = std::move(handle);
    entry.ascent = metrics.tmAscent;
    entry.lineHeight = metrics.tmHeight;
    entry.asciiAdvance.fill(-1);
    return &entry;
}

int GdiFonts::advance(GdiFont& font, char32_t codePoint) {
    int* slot = codePoint < font.asciiAdvance.size() ? &font.asciiAdvance[codePoint] : nullptr;
    if (slot && *slot >= 0)
        return *slot;
    if (!slot) {
        const auto found = font.otherAdvance.find(codePoint);
        if (found != font.otherAdvance.end())
            return found->second;
    }
    const std::wstring units = utf16Of(codePoint);
    SIZE size{};
    {
        const GdiSelection selected(m_dc.get(), font.handle.get());
        GetTextExtentPoint32W(m_dc.get(), units.c_str(), static_cast<int>(units.size()), &size);
    }
    if (slot)
        *slot = size.cx;
    else
        font.otherAdvance.emplace(codePoint, size.cx);
    return size.cx;
}

std::string GdiFonts::resolvedFamily(std::string_view family) {
    forgetIfFontsWereAdded();
    std::string key = lowerAscii(family);
    const auto known = m_families.find(key);
    if (known != m_families.end())
        return known->second;
    std::string resolved = standInFamily(m_dc.get(), family);
    m_families.emplace(std::move(key), resolved);
    return resolved;
}

std::string GdiFonts::standInFamily(HDC dc, std::string_view family) {
    if (isInstalled(dc, family))
        return std::string(family);
    const auto* fallback =
        std::find_if(kFallbacks.begin(), kFallbacks.end(), [&](std::string_view f) { return isInstalled(dc, f); });
    return fallback != kFallbacks.end() ? std::string(*fallback) : std::string();
}

bool GdiFonts::addPrivateFont(const std::string& path) {
    if (AddFontResourceExW(Win::toWide(path).c_str(), FR_PRIVATE, nullptr) == 0) {
        KDebug::klog("AddFontResourceExW found no font in " + path);
        return false;
    }
    ++g_fontsAdded;
    return true;
}

void GdiFonts::forgetIfFontsWereAdded() {
    if (m_fontsAdded == g_fontsAdded)
        return;
    m_fonts.clear();
    m_families.clear();
    m_last = nullptr;
    m_fontsAdded = g_fontsAdded;
}

} // namespace kit::win32
