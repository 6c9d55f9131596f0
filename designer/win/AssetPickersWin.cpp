#include "designer/win/AssetPickersWin.h"

#include "shared/uCfg.h"
#include "workshop/AssetItems.h"
#include "workshop/FrmSubmitAsset.h"
#include "shared/win/KSteam.h"
#include "shared/win/KSystem.h"

#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"

#include <utility>

namespace DesignerWin {

namespace {

constexpr char kAppName[] = "Lumivo";

void CentreOn(kit::Form& form, HWND window) {
    RECT r{};
    if (window && GetWindowRect(window, &r))
        kit::win32::FormWindow::of(form).centreOn({r.left, r.top, r.right, r.bottom});
}

} // namespace

// ---- AssetPickerHostWin

AssetPickerHostWin::AssetPickerHostWin(const AssetPickersDesigner& designer, Win::StoppedDownloads& stopped,
                                       std::string assetKind)
    : ManagerTabsHostWin({designer.galleryUrl, stopped}, designer.forms, designer.dialogs), m_designer(designer),
      m_kind(std::move(assetKind)), m_upload(designer.forms, designer.galleryUrl, designer.uploadWorkRoot) {}

// KSteam's events are bound by the main window, which relays them; the picker only asks for the
// start-up. Steam running already answers at once.
void AssetPickerHostWin::InitSteam(SteamEvents events) {
    m_steamEvents = std::move(events);
    if (IsSteamInited())
        SteamInited();
    else if (m_designer.startSteam)
        m_designer.startSteam();
}

void AssetPickerHostWin::SteamInited() {
    steamInited(m_steamEvents.inited);
}

// Subscribed, unsubscribed or installed: the picker rescans either way.
void AssetPickerHostWin::SteamItemsChanged() {
    if (m_steamEvents.installed)
        m_steamEvents.installed();
}

// The restarted helper reports to the main window, which relays to every picker.
void AssetPickerHostWin::RestartWorkshopHelper() {
    if (m_designer.restartWorkshopHelper)
        m_designer.restartWorkshopHelper();
}

void AssetPickerHostWin::LoadThumbnail(const ThemeItems::TItemInfo& item, std::function<void(kit::Bitmap)> done) {
    thumbnails().Load(AssetItems::ThumbnailCandidates(item, WorkshopCacheFolder(WorkshopAppId::Wrapper)),
                      std::move(done));
}

void AssetPickerHostWin::SubmitToWorkshop(const std::string& folder) {
    openSubmitWindow<Lumivo::TFrmSubmitAsset>(folder,
                                              [this](Lumivo::TFrmSubmitAsset& submit) { submit.AssetKind = m_kind; });
}

// Filled once; later requests only bring the window to front. It opens centred on the designer's
// main window, which owns it.
void AssetPickerHostWin::UploadToGallery(const std::vector<GalleryUploadSource>& assets) {
    Lumivo::TFrmBatchUploadQuorvel& upload = m_upload.window();
    if (!std::exchange(m_uploadFilled, true)) {
        upload.Tid = AssetItems::GalleryTID(m_kind);
        upload.hostAppName = kAppName;
        upload.isAssetTheme = false;
        std::vector<Lumivo::TFrmBatchUploadQuorvel::Source> rows;
        for (const GalleryUploadSource& asset : assets)
            rows.push_back({asset.title, asset.folder});
        upload.Fill(rows);
        upload.form().setOwnerHandle(reinterpret_cast<kit::NativeHandle>(m_main));
        CentreOn(upload.form(), m_main);
    }
    m_upload.show();
}

// ---- AssetPickersWin

AssetPickersWin::AssetPickersWin(AssetPickersDesigner designer) : m_designer(std::move(designer)) {}

AssetPickersWin::~AssetPickersWin() {
    // The forms go before their hosts' background work ends: a scan still running reports to none.
    for (auto& [kind, picker] : m_pickers)
        picker.host->endBackgroundWork();
}

AssetPickersWin::Picker& AssetPickersWin::make(const std::string& assetKind, HWND owner) {
    Picker made;
    made.host = std::make_unique<AssetPickerHostWin>(m_designer, m_stoppedDownloads, assetKind);
    made.host->setDesignerWindow(owner);
    made.form = std::make_unique<Tessary::TFrmManageAssets>(
        m_designer.forms, m_designer.timers, *made.host, m_designer.dialogs,
        Tessary::TFrmManageAssets::Setup{assetKind, m_designer.settingsFile, &uCfg::AssetsPath});
    made.form->onPick = m_designer.pick;
    kit::Form& form = made.form->form();
    made.host->setWindow(kit::win32::FormWindow::of(form).hwnd());
    form.setOwnerHandle(reinterpret_cast<kit::NativeHandle>(owner));
    kit::win32::attachNativeViews(form); // the search edits and the gallery's browser
    CentreOn(form, owner);
    return m_pickers.emplace(assetKind, std::move(made)).first->second;
}

void AssetPickersWin::OpenAssetPicker(const Tessary::AssetPickRequest& request) {
    const auto found = m_pickers.find(request.assetKind);
    Picker& shown = found != m_pickers.end()
                        ? found->second
                        : make(request.assetKind, reinterpret_cast<HWND>(request.owner));
    auto& window = kit::win32::FormWindow::of(shown.form->form());
    window.restore();
    shown.form->Show();
    window.bringToFront();
    Win::KSystem::ForceForegroundWindow(window.hwnd());
}

void AssetPickersWin::WorkshopTitles() {
    for (auto& [kind, picker] : m_pickers)
        picker.form->LoadSteamWorkshopDic();
}

void AssetPickersWin::PreviewDownloaded(std::string_view id) {
    for (auto& [kind, picker] : m_pickers)
        picker.form->UpdatePreviewById(id);
}

void AssetPickersWin::SteamInited() {
    for (auto& [kind, picker] : m_pickers)
        picker.host->SteamInited();
}

void AssetPickersWin::SteamItemsChanged() {
    for (auto& [kind, picker] : m_pickers)
        picker.host->SteamItemsChanged();
}

Tessary::TFrmManageAssets* AssetPickersWin::picker(std::string_view assetKind) {
    const auto found = m_pickers.find(assetKind);
    return found == m_pickers.end() ? nullptr : found->second.form.get();
}

AssetPickerHostWin* AssetPickersWin::host(std::string_view assetKind) {
    const auto found = m_pickers.find(assetKind);
    return found == m_pickers.end() ? nullptr : found->second.host.get();
}

} // namespace DesignerWin
