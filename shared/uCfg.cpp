#include "uCfg.h"

#include "FileIO.h"
#include "KDebug.h"
#include "KLang.h"
#include "KPath.h"
#include "KSettingIni.h"
#include "TextCodec.h"
#include "kStrings.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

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

// "information" of the folder's theme.json; an empty object when it cannot be read.
nlohmann::ordered_json ThemeInformation(const std::string& folder) {
    const auto bytes = FileIO::ReadBytes(folder + "theme.json");
    if (!bytes)
        return nlohmann::ordered_json::object();
    const auto tree = nlohmann::ordered_json::parse(TextCodec::DecodeText(*bytes), nullptr, false);
    if (tree.is_discarded() || !tree.is_object())
        return nlohmann::ordered_json::object();
    const auto info = tree.find("information");
    return info != tree.end() && info->is_object() ? *info : nlohmann::ordered_json::object();
}

std::string TextOf(const nlohmann::ordered_json& object, const char* name, std::string_view def) {
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string(def);
}

// Fills the theme fields of a record from an existing folder (with trailing delimiter).
void FillFromFolder(TMonitorThemeData& data, const std::string& folder) {
    const nlohmann::ordered_json info = ThemeInformation(folder);
    data.path = folder;
    data.title = TextOf(info, "name", KPath::ExtractFileName(KPath::ExcludeTrailingDelimiter(folder)));
    data.kind = G_Program == Program::Designer ? TextOf(info, "kind", "qeu") : "lmv";
    data.backgroundKind = TextOf(info, "backgroundKind", "image");
    data.backgroundSrc = KPath::kfullPath(folder, TextOf(info, "backgroundSrc", ""));
}

// The folder a monitor key names: an existing absolute folder, else one below ThemesPath.
std::string ResolveThemeFolder(const std::string& text) {
    if (FileIO::IsAbsolutePath(text) && FileIO::DirectoryExists(text))
        return FileIO::WithTrailingDelimiter(text);
    const std::string below = ThemesPath + text;
    if (!ThemesPath.empty() && FileIO::DirectoryExists(below))
        return FileIO::WithTrailingDelimiter(below);
    return {};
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
        const std::string folder = text.empty() ? std::string() : ResolveThemeFolder(text);
        if (!folder.empty())
            FillFromFolder(data, folder);
        MonitorThemeArray[static_cast<std::size_t>(i)] = data;
    }
}

void SaveAllMonitorTheme() {
    const std::string themes = kStrings::Trim(ThemesPath);
    for (int i = 0; i < kMonitorCount; ++i) {
        std::string path = kStrings::Trim(MonitorThemeArray[static_cast<std::size_t>(i)].path);
        if (!path.empty() && !themes.empty() && kStrings::SameBeginStr(path, themes) &&
            path.size() >= themes.size())
            path.erase(0, themes.size());
        KSettingIni::setsetting(kMonitors, MonitorKey(i), path, "", false);
    }
    KSettingIni::Savesetting();
}

TMonitorThemeData getThemeDataFromPath(std::string_view nameOrFolder) {
    TMonitorThemeData data;
    const std::string text = kStrings::Trim(nameOrFolder);
    const std::string folder = text.empty() ? std::string() : ResolveThemeFolder(text);
    if (!folder.empty())
        FillFromFolder(data, folder);
    return data;
}

std::string getThemeFullPath(std::string_view nameOrFolder) {
    const std::string text = kStrings::Trim(nameOrFolder);
    if (text.empty())
        return text;
    const std::string folder = ResolveThemeFolder(text);
    return folder.empty() ? text : folder;
}

std::string GetHomePageURL() {
    return KLang::isChineseLang() ? "https://lumivo.app/zh/" : "https://lumivo.app/";
}

} // namespace uCfg
