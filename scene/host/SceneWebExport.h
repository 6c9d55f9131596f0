// The web export of the scene a container shows: every element and data source exported through
// its scene object, in tree order, into one page with its pictures.
#pragma once

#include "scene/host/WebExport.h"

#include <string_view>

namespace scene {
class SceneContainer;
}

namespace SceneWebExport {

// The scene's export: each element's through its model, its children nested in it, then each
// component's that has a model (the data sources). An element without a model (the pager, a
// part of an element) stands as a plain box at its place, so that its children keep theirs.
WebExport::WebScene Gather(scene::SceneContainer& container, std::string_view title);

// Gathers the scene and writes its page into the folder.
WebExport::WriteResult Export(scene::SceneContainer& container, std::string_view title,
                              std::string_view folder);

} // namespace SceneWebExport
