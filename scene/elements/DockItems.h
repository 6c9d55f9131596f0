// The items of the dock icon file: one JSON object per icon, holding the fields of a TKShortcut by
// the record's own names ("name", "path", "arguments", "iconLocation", "workingDirectory",
// "description", "hotkey", "ShowCmd"), and what an item asks of the shell when it is opened.
#pragma once

#include "shared/KJson.h"
#include "shared/TKShortcut.h"

#include <functional>
#include <string>
#include <string_view>

namespace DockItems {

// Adds "ShowCmd" 1 (a normal window) to an object that has none.
void AddShowCmd(KJson::Json& item);
// The record as the object holds it; a missing field keeps the record's default.
TKShortcut ReadShortcut(const KJson::Json& item);
// The eight fields of the record, in the record's order.
KJson::Json ShortcutObject(const TKShortcut& shortcut);
// What the caption shows: "name", trimmed, without its extension.
std::string CaptionName(std::string_view itemText);

// The folder the target starts in: the working folder itself when it is an existing folder
// (with or without a trailing delimiter), else its folder part, up to and with its last delimiter.
std::string WorkingFolder(std::string_view workingDirectory, const std::function<bool(std::string_view)>& isFolder);

} // namespace DockItems
