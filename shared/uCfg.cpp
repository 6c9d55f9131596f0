#include "shared/uCfg.h"

#include "shared/FileIO.h"
#include "base/KDebug.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KSettingIni.h"
#include "shared/RelativePath.h"
#include "shared/TextCodec.h"
#include "shared/ThemeProject.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace uCfg {

namespace {

constexpr std::string_view kRoot = "Root";
constexpr std::string_view kMonitors = "Monitors";

// base + each name + a delimiter after each.
std::string Folder(std::string_view base, std::initializer_list<std::string_view> names) {
    std::string path(base);
    for (std::string_view name : names)
        path += std::string(name) + FileIO::PathDelimiter();
    return path;
}

void CreateFolder(const std::string& folder) {
    if (!FileIO::CreateDirectoryTree(folder))
        KDebug::klog("error initdir: cannot create " + folder);
}

std::string MonitorKey(int index) {
    return "Monitor" + std::to_string(index);
}

std::string TextOf(const KJson::Json* object, const char* name, std::string_view def) {
    const KJson::Json* found = object ? KJson::FindMember(*object, name) : nullptr;
    return found && found->is_string() ? found->get<std::string>() : std::string(def);
}

// Fills the theme fields of a record from an existing folder (with trailing delimiter).
void FillFromFolder(TMonitorThemeData& data, const std::string& folder) {
    // Through the one reader that refuses trees too deep to walk.
    const KJson::Document theme =
        KJson::Document::load(folder + "theme.json", ThemeProject::kMaxDescriptorBytes);
    const KJson::Json* found = theme.loaded() ? KJson::FindMember(theme.tree(), "information") : nullptr;
    const KJson::Json* info = found && found->is_object() ? found : nullptr;
    data.path = folder;
    data.title = TextOf(info, "name", KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(folder)));
    data.kind = G_Program == Program::Designer ? TextOf(info, "kind", "qeu") : "lmv";
    data.backgroundKind = TextOf(info, "backgroundKind", "image");
    data.backgroundSrc = KPath::kfullPath(folder, TextOf(info, "backgroundSrc", ""));
}

// Splits a Windows path text at \ and /, leaving out empty segments.
std::vector<std::string_view> Segments(std::string_view text) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("\\/", start), text.size());
        if (end > start)
            segments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// Windows drops trailing dots and blanks of a name and reads ":" as a drive or stream, so such a
// segment would name another folder than the one this text resolves to.
bool WindowsKeepsSegment(std::string_view segment) {
    return segment.back() != '.' && segment.back() != ' ' && segment.find(':') == std::string_view::npos;
}

void ReadRootOptions(Program program) {
    using KSettingIni::getsetting;
    const bool designer = program == Program::Designer;
    IsHighPerformanceMode = getsetting(kRoot, "IsHighPerformanceMode", false);
    IsShowBgGrid = getsetting(kRoot, "IsShowBgGrid", true);
    isPauseWhenFullscreeApp = getsetting(kRoot, "isPauseWhenFullscreeApp", designer);
    MultiMonitorMode = getsetting(kRoot, "MultiMonitorMode", 0);
    ThemeGlobleVolume = getsetting(kRoot, "ThemeGlobleVolume", 60);
    ThemeGlobleMute = getsetting(kRoot, "ThemeGlobleMute", true);
    isDblClickDesktopShowHideIcons = getsetting(kRoot, "isDblClickDesktopShowHideIcons", false);
    isDblClickDeskAddRandSpt = getsetting(kRoot, "isDblClickDeskAddRandSpt", true);
    TranslucentTaskbarStyle = getsetting(kRoot, "TranslucentTaskbarStyle", designer ? 1 : 2);
    if (designer)
        PanelLayoutStyle = getsetting(kRoot, "PanelLayoutStyle", 1);
    else
        G_IsDebugMode = getsetting(kRoot, "IsDebugMode", false);
}

void LoadSteamAppID() {
    const auto bytes = FileIO::ReadBytes(KPath::AppPath + "steam_appid.txt");
    G_SteamAppID = bytes ? kStrings::Trim(TextCodec::DecodeText(*bytes)) : std::string();
}

} // namespace

std::optional<std::string> ThemeFolderOfText(std::string_view themesPath, std::string_view text) {
    const std::string trimmed = kStrings::Trim(text);
    if (trimmed.empty())
        return std::nullopt;
    if (FileIO::IsAbsolutePath(trimmed))
        return FileIO::WithTrailingDelimiter(trimmed);
    if (themesPath.empty())
        return std::nullopt;
    // Nothing above the themes folder, nor the themes folder itself.
    const auto kept = RelativePath::Resolve(Segments(trimmed), WindowsKeepsSegment);
    if (!kept)
        return std::nullopt;
    std::string folder = FileIO::WithTrailingDelimiter(themesPath);
    for (const std::string_view segment : *kept)
        folder += std::string(segment) + FileIO::PathDelimiter();
    return folder;
}

std::optional<std::string> ExistingThemeFolder(std::string_view nameOrFolder) {
    auto folder = ThemeFolderOfText(ThemesPath, nameOrFolder);
    if (folder && FileIO::DirectoryExists(*folder))
        return folder;
    return std::nullopt;
}

void InitPath(Program program) {
    const bool designer = program == Program::Designer;
    const std::string& app = KPath::AppPath;
    AppDataPath = FileIO::DirectoryExists(app + "AppData")
                      ? Folder(app, {"AppData"})
                      : Folder(KPath::MyDocumentPath, {designer ? "Tessary" : "Lumivo"});
    AppDocPath = app;
    LibPath = Folder(app, {"Res", "Lib"});
    ResPath = Folder(AppDocPath, {"Res"});
    KPath::ResPath = ResPath;
    ResImagePath = Folder(ResPath, {"Images"});
    DesignerResPath = Folder(AppDocPath, {"Designer", "Res"});
    DesignerResImagePath = Folder(DesignerResPath, {"Images"});
    DesignerResStringPath = Folder(DesignerResPath, {"Strings"});
    KLang::LangPath = designer ? Folder(AppDocPath, {"Designer", "Lang"}) : Folder(AppDocPath, {"Lang"});
    ThemesPath = Folder(AppDataPath, {"Themes"});
    skinsPath = Folder(AppDataPath, {"Skins"});
    CachePath = Folder(AppDataPath, {"Cache"});
    DataPath = Folder(AppDataPath, {"Data"});
    PackagedPath = Folder(AppDataPath, {"Packaged"});
    BackupPath = Folder(AppDataPath, {"Backup"});
    AssetsPath = designer ? Folder(AppDataPath, {"Assets"}) : std::string();
    for (const std::string* folder : {&AppDataPath, &ThemesPath, &DataPath, &CachePath, &AssetsPath})
        if (!folder->empty())
            CreateFolder(*folder);
}

void InitAppVar(Program program) {
    G_Program = program;
    const bool designer = program == Program::Designer;
    try {
        InitPath(program);
        KSettingIni::Initsetting(AppDataPath + "settings.ini");
        isFirstRun = KSettingIni::getsetting(kRoot, "isFirstRun", true);
        isAppExiting = false;
        AppTitle = KSettingIni::getsetting(kRoot, "AppTitle", designer ? "Tessary" : "Lumivo");
        KLang::LangName = KSettingIni::getsetting(kRoot, "LangName", std::string_view(KLang::G_LangID));
        KLang::LangIniFilePath = KLang::LangPath + KLang::LangName + ".txt";
        KLang::langnameflag = KLang::getLang("LangName", "Lang", "");
        isAutoRun = KSettingIni::getsetting(kRoot, "AutoRun", true);
        if (!designer)
            ApplyAutoRun(isAutoRun);
        InitAllMonitorThemeData();
        ReadRootOptions(program);
    } catch (...) {
        // The remaining start-up steps are skipped; the globals keep their defaults.
    }
    G_StringResPath = DesignerResStringPath + "strings.json";
    LoadSteamAppID();
}

void InitAllMonitorThemeData() {
    for (int i = 0; i < kMonitorCount; ++i) {
        TMonitorThemeData data;
        data.monitorIndex = i;
        std::string text = kStrings::Trim(KSettingIni::getsetting(kMonitors, MonitorKey(i), ""));
        if (i == 0 && isFirstRun)
            text = "Default";
        if (const auto folder = ExistingThemeFolder(text))
            FillFromFolder(data, *folder);
        MonitorThemeArray[static_cast<std::size_t>(i)] = data;
    }
}

bool SaveAllMonitorTheme() {
    const std::string themes = kStrings::Trim(ThemesPath);
    for (int i = 0; i < kMonitorCount; ++i) {
        std::string path = kStrings::Trim(MonitorThemeArray[static_cast<std::size_t>(i)].path);
        if (!path.empty() && !themes.empty() && kStrings::SameBeginStr(path, themes) &&
            path.size() >= themes.size())
            path.erase(0, themes.size());
        KSettingIni::setsetting(kMonitors, MonitorKey(i), path, "", false);
    }
    return KSettingIni::Savesetting();
}

TMonitorThemeData getThemeDataFromPath(std::string_view nameOrFolder) {
    TMonitorThemeData data;
    if (const auto folder = ExistingThemeFolder(nameOrFolder))
        FillFromFolder(data, *folder);
    return data;
}

std::string getThemeFullPath(std::string_view nameOrFolder) {
    return ExistingThemeFolder(nameOrFolder).value_or(kStrings::Trim(nameOrFolder));
}

std::string GetHomePageURL() {
    return KLang::isChineseLang() ? "https://lumivo.app/zh/" : "https://lumivo.app/";
}

} // namespace uCfg
