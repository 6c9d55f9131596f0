// Binding templates: texts holding "${source.label}" placeholders that a scene binds an element's
// property to, and their expansion through a label store.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace BindTemplate {

// Whether the text is a template: it holds "${" and, anywhere, a "}".
bool ContainsTag(std::string_view text);

// The placeholders' texts between "${" and the next "}", left to right, trimmed. An opening "${"
// with no "}" after it ends the list.
std::vector<std::string> Tags(std::string_view text);

// The source a tag names: its trimmed text before the first "." (the whole tag without one).
std::string SourceName(std::string_view tag);

// The text with every placeholder replaced by labelOf(its trimmed tag). A label is shown as it
// stands, never expanded again, so a label that holds a placeholder can neither loop nor pull in
// another source's values. From an opening "${" with no "}" after it the text is kept as written.
std::string Expand(std::string_view text, const std::function<std::string(std::string_view tag)>& labelOf);

} // namespace BindTemplate
