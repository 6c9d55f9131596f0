/*
 * Starts and tracks the web renderer for a page preview. start records the page's still-picture
 * path, then launches the renderer with web-preview arguments. hello parses the announced window
 * from the message parameter and gives it to the child, or reports NotAWindow when the parameter
 * holds none.
 */
#include "designer/WebPreview.h"

#include "designer/HostGeometry.h"
#include "shared/FileIO.h"

namespace WebPreview {

std::string RendererProgram(std::string_view programFolder) {
    return FileIO::WithTrailingDelimiter(programFolder) + "pelliton.exe";
}

ChildProgram::Started Session::start(const std::string& program, const RendererArgs::WebPreviewStart& start) {
    m_stillFile = HostGeometry::StillPictureFile(start.pageFile);
    return m_child.start(program, RendererArgs::ForWebPreview(start));
}

ChildProgram::Announced Session::hello(std::string_view param) {
    const auto window = RendererArgs::AnnouncedWebWindow(param);
    if (!window)
        return ChildProgram::Announced::NotAWindow;
    return m_child.announce(*window);
}

} // namespace WebPreview
