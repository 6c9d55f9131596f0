// The designer's preview picture and publishing: the renderer asked for a new preview and waited
// for without holding the main thread, and the saved project handed to the Workshop submission or
// the gallery upload once it has a preview picture.
#pragma once

#include "designer/PreviewPicture.h"

#include <memory>

namespace Tessary {

class TessaryForm;
class TessaryThemeFields;

class TessaryPublishing {
public:
    // The fields show the preview picture each refresh makes.
    TessaryPublishing(TessaryForm& owner, TessaryThemeFields& fields);
    TessaryPublishing(const TessaryPublishing&) = delete;
    TessaryPublishing& operator=(const TessaryPublishing&) = delete;

    // See TFrmTessary::sbtRefreshPreviewClick.
    void refreshPreview();
    // Submission (toWorkshop) or upload: a preview picture first when there is none, then Save.
    void publish(bool toWorkshop);

private:
    void previewDone(PreviewResult result);
    void publishSaved(bool toWorkshop);
    void sendToRenderer(std::string text);

    TessaryForm& m_owner;
    TessaryThemeFields& m_fields;
    std::unique_ptr<PreviewRefresh> m_preview; // none without a timer service
};

} // namespace Tessary
