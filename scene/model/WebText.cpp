/*
 * Produces text for the web export that cannot break the page: HtmlEscape swaps the five markup
 * characters for entities, CssIdent backslash-escapes what a CSS identifier cannot hold as it is,
 * and CssColor formats a colour as an rgba() function with a locale-independent alpha.
 */
#include "scene/model/WebText.h"

#include <charconv>
#include <cstdio>

namespace WebText {

std::string HtmlEscape(std::string_view text) {
    std::string out;
    // Only a first guess; each escaped character grows the string past it.
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string CssIdent(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool digit = c >= '0' && c <= '9';
        const bool plain = digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c >= 0x80;
        // A digit may stay as it is anywhere but first, since an identifier cannot start with one:
        // "1a" becomes "\31 a".
        if (plain && !(digit && i == 0)) {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F || digit) {
            // Control characters and a leading digit only escape as hex code points.
            char hex[8];
            // The trailing space ends the hex escape, so a following letter such as "a" is not
            // read as part of the code point.
            std::snprintf(hex, sizeof hex, "\\%x ", c);
            out += hex;
        } else {
            // Other punctuation keeps its character behind a backslash: "a.b" becomes "a\.b", so
            // the dot is no longer a class selector.
            out += '\\';
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string CssColor(kit::AlphaColor color) {
    // to_chars writes "." whatever the locale.
    char alpha[16];
    // Three significant digits: alpha 255 gives "1", and 128 gives "0.502".
    const auto written = std::to_chars(alpha, alpha + sizeof alpha, kit::AlphaOf(color) / 255.0,
                                       std::chars_format::general, 3);
    *written.ptr = '\0';
    return "rgba(" + std::to_string(kit::RedOf(color)) + "," + std::to_string(kit::GreenOf(color)) + "," +
           std::to_string(kit::BlueOf(color)) + "," + alpha + ")";
}

} // namespace WebText
