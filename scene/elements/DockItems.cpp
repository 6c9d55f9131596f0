/*
 * Converts dock items between JSON objects and TKShortcut records, and works out what an item
 * shows as its caption and which folder it starts in. ReadShortcut and ShortcutObject use the same
 * eight keys, so a record written by one reads back through the other.
 */
#include "scene/elements/DockItems.h"

#include "shared/KFiles.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"

#include <cstdint>

namespace DockItems {

namespace {

constexpr const char* kShowCmd = "ShowCmd";
constexpr int kShowNormal = 1;

} // namespace

void AddShowCmd(KJson::Json& item) {
    // Only objects are touched, and an existing "ShowCmd" is kept whatever its value.
    if (item.is_object() && !KJson::FindMember(item, kShowCmd))
        item[kShowCmd] = kShowNormal;
}

TKShortcut ReadShortcut(const KJson::Json& item) {
    TKShortcut shortcut;
    shortcut.name = KJson::getJs(item, "name", "");
    shortcut.path = KJson::getJs(item, "path", "");
    shortcut.arguments = KJson::getJs(item, "arguments", "");
    shortcut.iconLocation = KJson::getJs(item, "iconLocation", "");
    shortcut.workingDirectory = KJson::getJs(item, "workingDirectory", "");
    shortcut.description = KJson::getJs(item, "description", "");
    // The cast keeps only the low 16 bits, so 65537 becomes 1.
    shortcut.hotkey = static_cast<std::uint16_t>(KJson::getJs(item, "hotkey", 0));
    // A missing "ShowCmd" reads as 1, the same value AddShowCmd writes.
    shortcut.ShowCmd = KJson::getJs(item, kShowCmd, kShowNormal);
    return shortcut;
}

KJson::Json ShortcutObject(const TKShortcut& shortcut) {
    KJson::Json item = KJson::Json::object();
    item["name"] = shortcut.name;
    item["path"] = shortcut.path;
    item["arguments"] = shortcut.arguments;
    item["iconLocation"] = shortcut.iconLocation;
    item["workingDirectory"] = shortcut.workingDirectory;
    item["description"] = shortcut.description;
    item["hotkey"] = shortcut.hotkey;
    item[kShowCmd] = shortcut.ShowCmd;
    return item;
}

std::string CaptionName(std::string_view itemText) {
    return KFiles::GetFilePathNoExt(KJson::GetJsonValue(itemText, "name", ""));
}

// A link's working folder is most often the folder itself, written without a trailing
// delimiter: cutting at the last delimiter would start the program one level up.
std::string WorkingFolder(std::string_view workingDirectory, const std::function<bool(std::string_view)>& isFolder) {
    // A blank or white-space-only entry means no working folder.
    if (kStrings::Trim(workingDirectory).empty())
        return {};
    // The folder test comes from the caller, so this function never touches the disk itself.
    if (isFolder(workingDirectory))
        return std::string(workingDirectory);
    // For example, "C:\Tools\app.exe" gives "C:\Tools\".
    return KPath::ExtractFilePath(workingDirectory);
}

} // namespace DockItems
