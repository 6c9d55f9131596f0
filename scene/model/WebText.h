// Texts of the web export that must not break the page: escaped HTML, CSS identifiers and colours.
#pragma once

#include "kit/base/Color.h"

#include <string>
#include <string_view>

namespace WebText {

// "&", "<", ">", '"' and "'" as entities: safe as element content and as a quoted attribute value.
std::string HtmlEscape(std::string_view text);

// The name as a CSS identifier, characters that would end or change a selector escaped, so
// "#" + CssIdent(name) selects the element whose id is name.
std::string CssIdent(std::string_view name);

// "rgba(r,g,b,a)" with the alpha from 0 to 1, as CSS takes it.
std::string CssColor(kit::AlphaColor color);

} // namespace WebText
