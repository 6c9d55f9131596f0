#include "shared/ShellItemPath.h"

#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <array>
#include <optional>

namespace ShellItemPath {
namespace {

struct SpecialName {
    std::string_view name; // compared case-sensitively
    std::string_view parent;
};

constexpr std::array<SpecialName, 8> kSpecialNames{{
    {"computer", kComputerFolder},
    {"RecycleBin", "::{645FF040-5081-101B-9F08-00AA002F954E}"},
    {"Recycle Bin", "::{645FF040-5081-101B-9F08-00AA002F954E}"},
    {"document", "::{450D8FBA-AD25-11D0-98A8-0800361B1103}"},
    {"controlpanel", "::{21EC2020-3AEA-1069-A2DD-08002B30309D}"},
    {"control panel", "::{21EC2020-3AEA-1069-A2DD-08002B30309D}"},
    {"network", "::{208D2C60-3AEA-1069-A2D7-08002B30309D}"},
    {"desktop", ""},
}};

std::optional<std::string> SpecialParent(std::string_view path) {
    for (const SpecialName& special : kSpecialNames)
        if (path == special.name)
            return std::string(special.parent);
    return std::nullopt;
}

// "C:" or "C:\".
bool IsDriveRoot(std::string_view path) {
    return (path.size() == 2 || (path.size() == 3 && KPath::IsPathDelimiter(path[2]))) && path[1] == ':';
}

std::string ParentOf(std::string_view path) {
    if (const auto special = SpecialParent(path))
        return *special;
    if (IsDriveRoot(path))
        return std::string(kComputerFolder);
    return kStrings::GetUplevelPathFromFolder(path);
}

std::string ItemName(std::string_view path, const std::string& parent) {
    if (!parent.empty() && TextCase::AsciiLower(path).starts_with(TextCase::AsciiLower(parent)))
        return KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(path));
    return std::string(path);
}

} // namespace

Target ResolveTarget(std::string_view path, bool isExistingFile) {
    if (isExistingFile)
        return {kStrings::GetUplevelPath(path), KPath::ExtractFileName(path)};
    std::string parent = ParentOf(path);
    std::string item = ItemName(path, parent);
    return {std::move(parent), std::move(item)};
}

} // namespace ShellItemPath
