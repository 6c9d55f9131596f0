#include "shared/uLib.h"

#include "shared/FileIO.h"
#include "shared/KJson.h"
#include "shared/KPath.h"
#include "shared/TextCase.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"

#include <filesystem>
#include <system_error>

namespace uLib {

namespace {

constexpr std::string_view kThemeJson = "theme.json";
constexpr std::string_view kProjectJson = "project.json";
constexpr std::string_view kThemeUpup = "theme.upup";
// The title one foreign format gives every theme it creates.
constexpr std::string_view kDefaultForeignTitle = "动态壁纸";
constexpr std::string_view kDefaultForeignTitleEn = "Live Wallpaper";

void DeleteFileQuietly(std::string_view path) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(std::u8string(path.begin(), path.end())), ec);
}

std::string FileNameWithoutExt(std::string_view path) {
    std::string name = KPath::ExtractFileName(path);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::string EnglishTitle(std::string name) {
    return name == kDefaultForeignTitle ? std::string(kDefaultForeignTitleEn) : name;
}

// Writes {"information": info} as the theme.json beside the descriptor and then deletes the
// descriptor. The write goes through a temporary file, so a descriptor is only ever given up
// for a complete theme.json.
std::string WriteThemeJson(std::string_view descriptor, KJson::Json info) {
    std::string name = info["name"].get<std::string>();
    KJson::Json tree = KJson::Json::object();
    tree["information"] = std::move(info);
    if (!KJson::SaveFile(KPath::ExtractFilePath(descriptor) + std::string(kThemeJson), tree))
        return {};
    DeleteFileQuietly(descriptor);
    return name;
}

std::optional<KJson::Json> LoadDescriptor(std::string_view file) {
    KJson::Document document = KJson::Document::load(file, ThemeProject::kMaxDescriptorBytes);
    if (!document.loaded() || !document.tree().is_object())
        return std::nullopt;
    return std::move(document.tree());
}

} // namespace

uCfg::TMonitorThemeData getMonitorThemeData(int index, int monitorCount) {
    if (index < 0 || index >= uCfg::kMonitorCount || index >= monitorCount)
        index = 0;
    return uCfg::MonitorThemeArray[static_cast<std::size_t>(index)];
}

WindowId BgCoreHandle(const uCfg::TMonitorThemeData& record) {
    const bool playsBackground = eq(record.kind, "video") || eq(record.kind, "web") ||
                                 (eq(record.kind, "qeu") && eq(record.backgroundKind, "video"));
    return playsBackground ? record.backgroundHandle : 0;
}

bool eq(std::string_view a, std::string_view b) {
    return TextCase::AsciiLower(a) == TextCase::AsciiLower(b);
}

void TransThemeJsonFile(std::string_view themeFolder) {
    const std::string folder = FileIO::WithTrailingDelimiter(themeFolder);
    const std::string themeJson = folder + std::string(kThemeJson);
    const std::string projectJson = folder + std::string(kProjectJson);
    const std::string themeUpup = folder + std::string(kThemeUpup);
    if (FileIO::FileExists(themeJson)) {
        // A theme.json that does not load is no replacement for a descriptor that may. Most
        // folders have no descriptor: they are not read here, as the theme manager's scan of
        // every theme folder would read each theme.json twice.
        const bool hasDescriptor = FileIO::FileExists(projectJson) || FileIO::FileExists(themeUpup);
        if (hasDescriptor && KJson::Document::load(themeJson, ThemeProject::kMaxDescriptorBytes).loaded()) {
            DeleteFileQuietly(projectJson);
            DeleteFileQuietly(themeUpup);
        }
        return;
    }
    if (FileIO::FileExists(projectJson))
        TransProjectJson(projectJson);
    else if (FileIO::FileExists(themeUpup))
        TransUPOJson(themeUpup);
}

std::string TransProjectJson(std::string_view file) {
    const auto project = LoadDescriptor(file);
    if (!project)
        return {};
    std::string name = kStrings::Trim(KJson::getJs(*project, "title", ""));
    if (name.empty())
        name = FileNameWithoutExt(file);
    KJson::Json info = KJson::Json::object();
    info["name"] = EnglishTitle(std::move(name));
    info["kind"] = KJson::getJs(*project, "type", "video");
    info["description"] = KJson::getJs(*project, "description", "");
    info["tags"] = KJson::getJs(*project, "tags", "");
    info["backgroundSrc"] = KJson::getJs(*project, "file", "");
    info["supportsaudioprocessing"] =
        kStrings::kstrtobool(KJson::getJsp(*project, "general.supportsaudioprocessing", "false"), false);
    return WriteThemeJson(file, std::move(info));
}

std::string TransUPOJson(std::string_view file) {
    const auto upup = LoadDescriptor(file);
    if (!upup)
        return {};
    KJson::Json info = KJson::Json::object();
    info["name"] = EnglishTitle(KJson::getJs(*upup, "name", "unknown"));
    info["kind"] = KJson::getJs(*upup, "themeType", "1") == "1" ? "video" : "web";
    info["backgroundSrc"] = KJson::getJs(*upup, "src", "");
    return WriteThemeJson(file, std::move(info));
}

} // namespace uLib
