/*
 * Runs preview refresh and publishing. With a timer service, a PreviewRefresh sends commands to
 * the renderer through the window and reports a result later. Without one, a refresh only sends
 * the make-preview command and publishing skips the preview step. Each delayed callback captures
 * the form's alive token and does nothing once it reports dead. publishSaved saves through
 * miSaveClick, checks the project folder, then hands the path to the program's effect actions.
 */
#include "designer/TessaryPublishing.h"

#include "designer/DesignerCommands.h"
#include "designer/TessaryForm.h"
#include "designer/TessaryThemeFields.h"
#include "shared/FileIO.h"
#include "shared/KLang.h"

#include <utility>

namespace Tessary {

namespace {

std::string Lang(std::string_view text) {
    return KLang::lang(text);
}

} // namespace

TessaryPublishing::TessaryPublishing(TessaryForm& owner, TessaryThemeFields& fields)
    : m_owner(owner), m_fields(fields) {
    const EffectServices& services = owner.setting.effects;
    // With no timers, m_preview stays null, and both refreshPreview and publish take their no-wait
    // paths.
    if (services.timers)
        m_preview = std::make_unique<PreviewRefresh>(*services.timers, services.actions);
}

void TessaryPublishing::sendToRenderer(std::string text) {
    m_owner.self.SendCmdToDesignCore(std::move(text));
}

void TessaryPublishing::refreshPreview() {
    // Nothing happens until a theme is loaded and initialisation has finished.
    if (!m_owner.theme || !m_owner.isInitFinished)
        return;
    if (!m_preview) {
        sendToRenderer(std::string(DesignerCommands::kMakePreview));
        return;
    }
    if (m_preview->isRunning())
        return; // the refresh under way shows its picture, or says once why there is none
    // The token is copied into the callback, so a result that arrives after the form is gone is
    // dropped.
    const kit::AliveToken alive = m_owner.form.token();
    m_preview->start(
        m_owner.projectPath, [this](std::string text) { sendToRenderer(std::move(text)); },
        m_owner.setting.effects.previewTimeoutMs,
        [this, alive](PreviewResult result) {
            if (alive.isAlive())
                previewDone(result);
        });
}

void TessaryPublishing::previewDone(PreviewResult result) {
    if (result == PreviewResult::Made) {
        m_fields.showPreviewPicture();
        return;
    }
    // Any failure other than NoFrame gets the read-or-scale message.
    m_owner.say(result == PreviewResult::NoFrame ? Lang("The renderer made no preview picture in time.")
                                                 : Lang("The preview picture could not be read or scaled."),
                kit::MessageIcon::Warning);
}

void TessaryPublishing::publish(bool toWorkshop) {
    if (!m_owner.theme)
        return;
    if (!m_owner.theme->mayBeSaved()) {
        // Here miSaveClick is called only for the message it gives; its result is not needed.
        m_owner.self.miSaveClick(); // tells why nothing goes out
        return;
    }
    const bool hasPreview = FileIO::FileExists(m_owner.projectPath + std::string(ThemeProject::kPreviewFile));
    // An existing preview file, or no way to make one, goes straight to saving and sending.
    if (hasPreview || !m_preview)
        return publishSaved(toWorkshop);
    const kit::AliveToken alive = m_owner.form.token();
    m_preview->start(
        m_owner.projectPath, [this](std::string text) { sendToRenderer(std::move(text)); },
        m_owner.setting.effects.previewTimeoutMs,
        [this, alive, toWorkshop](PreviewResult result) {
            if (!alive.isAlive())
                return;
            previewDone(result);
            // Publishing continues only after Made. A failed preview has already warned through
            // previewDone and stops here.
            if (result == PreviewResult::Made)
                publishSaved(toWorkshop);
        });
}

// Submission and upload work on a saved project.
void TessaryPublishing::publishSaved(bool toWorkshop) {
    // A false result from Save stops publishing before any folder check.
    if (!m_owner.self.miSaveClick())
        return;
    if (!FileIO::DirectoryExists(m_owner.projectPath)) {
        m_owner.say(Lang("Can not found folder ") + m_owner.projectPath, kit::MessageIcon::Error);
        return;
    }
    EffectActions* actions = m_owner.setting.effects.actions;
    // With no effect actions the project is still saved, but nothing is submitted or uploaded, and
    // no message is shown.
    if (!actions)
        return;
    if (toWorkshop)
        actions->SubmitToWorkshop(m_owner.projectPath);
    else
        actions->UploadToGallery(m_owner.themeTitle, m_owner.projectPath);
}

} // namespace Tessary
