// The preview thumbnail of a theme project, scaled through GDI+.
#include "shared/win/KGraphicBmp.h"
// Everything below needs the declarations of windows.h.
#include "shared/FileIO.h"
#include "shared/ThemeProject.h"

namespace ThemeProject {

bool MakePreviewThumb(std::string_view project) {
    const std::string base = FileIO::WithTrailingDelimiter(project);
    KGraphic::BitmapPtr thumb;
    KGraphic::LoadScaleInPicByWidth(thumb, base + std::string(kPreviewFile), kPreviewThumbWidth);
    return thumb && KGraphic::SaveBitmap(*thumb, base + std::string(kPreviewThumbFile));
}

} // namespace ThemeProject
