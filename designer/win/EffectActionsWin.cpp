#include "designer/win/EffectActionsWin.h"

#include "kit/win32/FormWindow.h"
#include "kit/win32/NativeViews.h"
#include "shared/KFiles.h"
#include "shared/ThemeProject.h"
#include "shared/win/KSystem.h"

#include <utility>

namespace DesignerWin {

namespace {

constexpr char kThemesCategory[] = "11"; // the gallery's category of themes
constexpr char kAppName[] = "Lumivo";

} // namespace

EffectActionsWin::EffectActionsWin(kit::FormServices& forms, kit::Dialogs& dialogs, std::string galleryUrl,
                                   std::string workRoot)
    : m_forms(forms), m_dialogs(dialogs), m_upload(forms, std::move(galleryUrl), std::move(workRoot)) {}

EffectActionsWin::~EffectActionsWin() {
    m_upload.close(); // a run in progress stops
}

void EffectActionsWin::RemoveFolderInBackground(const std::string& folder) {
    KFiles::myRemoveDir_Thread(folder);
}

bool EffectActionsWin::MakePreviewThumb(const std::string& project) {
    return ThemeProject::MakePreviewThumb(project);
}

void EffectActionsWin::AttachNativeViews(kit::Form& form) {
    kit::win32::attachNativeViews(form);
}

// One window for the designer's life, refilled from the project each time it shows.
void EffectActionsWin::SubmitToWorkshop(const std::string& project) {
    if (!m_submit) {
        m_submit = std::make_unique<Lumivo::TFrmSubmitWS>(m_forms, m_submitHost, m_dialogs);
        m_submit->HostHD = reinterpret_cast<kit::NativeHandle>(m_owner);
        kit::win32::attachNativeViews(m_submit->form()); // the memo
    }
    m_submit->folderPath = project;
    auto& native = kit::win32::FormWindow::of(m_submit->form());
    RECT owner{};
    if (m_owner && GetWindowRect(m_owner, &owner))
        native.centreOn({owner.left, owner.top, owner.right, owner.bottom});
    m_submit->Show();
    Win::KSystem::ForceForegroundWindow(native.hwnd());
}

// A request during a run only shows the window: its rows are the run's.
void EffectActionsWin::UploadToGallery(const std::string& title, const std::string& project) {
    Lumivo::TFrmBatchUploadQuorvel& upload = m_upload.window();
    if (!upload.isRunning()) {
        upload.Tid = kThemesCategory;
        upload.hostAppName = kAppName;
        upload.isAssetTheme = true;
        upload.AddToListBox(title, project);
    }
    m_upload.show();
}

} // namespace DesignerWin
