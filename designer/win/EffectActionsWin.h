// What the designer's effect pages, preview picture and publishing ask of Windows: copy folders
// to the recycle bin on the shell worker, the preview's thumbnail through GDI+, and the Workshop
// submission and gallery upload windows the engine uses too, each made once and kept.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "designer/EffectServices.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "workshop/FrmSubmitWS.h"
#include "workshop/win/GalleryUploadWindow.h"
#include "workshop/win/SubmitHostWin.h"

#include <memory>
#include <string>

namespace DesignerWin {

class EffectActionsWin final : public Tessary::EffectActions {
public:
    // galleryUrl: the web gallery's site; workRoot: the folder (with its delimiter) below which the
    // upload keeps its working files.
    EffectActionsWin(kit::FormServices& forms, kit::Dialogs& dialogs, std::string galleryUrl,
                     std::string workRoot);
    ~EffectActionsWin() override;

    // The designer's main window, which owns the submission window.
    void setOwner(HWND owner) { m_owner = owner; }

    void RemoveFolderInBackground(const std::string& folder) override;
    bool MakePreviewThumb(const std::string& project) override;
    void AttachNativeViews(kit::Form& form) override;
    void SubmitToWorkshop(const std::string& project) override;
    void UploadToGallery(const std::string& title, const std::string& project) override;

    // Null until the first submission.
    Lumivo::TFrmSubmitWS* submitWindow() const { return m_submit.get(); }
    Lumivo::GalleryUploadWindow& galleryUpload() { return m_upload; }

private:
    kit::FormServices& m_forms;
    kit::Dialogs& m_dialogs;
    HWND m_owner = nullptr;
    Lumivo::SubmitHostWin m_submitHost;
    std::unique_ptr<Lumivo::TFrmSubmitWS> m_submit; // after its host: it goes first
    Lumivo::GalleryUploadWindow m_upload;
};

} // namespace DesignerWin
