#include <cwctype>
#include <locale.h>

#include "shared/TextCase.h"
#include "shared/TextCodec.h"

namespace TextCase {

namespace {
// The C.UTF-8 locale maps the whole of Unicode, which is what the user's locale gives on Windows.
locale_t Utf8Locale() {
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}

std::string MapCase(std::string_view text, wint_t (*map)(wint_t, locale_t)) {
    const auto wide = TextCodec::Utf8ToUtf16(text);
    const locale_t loc = Utf8Locale();
    if (!wide || !loc)
        return std::string(text);
    std::u16string out = *wide;
    for (char16_t& c : out) {
        if (c < 0xD800 || c > 0xDFFF)
            c = static_cast<char16_t>(map(c, loc));
    }
    return TextCodec::Utf16ToUtf8(out);
}
} // namespace

std::string LocaleLower(std::string_view text) { return MapCase(text, towlower_l); }
std::string LocaleUpper(std::string_view text) { return MapCase(text, towupper_l); }

} // namespace TextCase
