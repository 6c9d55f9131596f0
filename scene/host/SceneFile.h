// The scene files of our host: a scene's size, background and elements, made by type name and set
// by property name.
//
//     {
//       "width": 640, "height": 360,            dips, whole or not, 1 to 16384; the sides rounded up
//                                               give at most the pixels of a picture (7680 x 4320)
//       "background": "16,24,40,255",           optional: a colour text ("r,g,b,a", "#AARRGGBB", a name)
//       "elements": [                            back to front
//         { "type": "Image",                     a registered scene type
//           "name": "logo",                      optional; names are unique ignoring case
//           "properties": { "Position.X": 20, "Width": 120, "Src": "logo.png" },
//           "children": [ ... ] }                elements on this one, back to front; on a
//                                                "KViewPager" they are written on its strip of
//                                                pages and go onto the page they lie on
//       ]
//     }
//
// Properties are set in the order written, through the types' property tables with the system's
// value rules (numbers, Booleans and texts; colours as colour texts). A type that is not a control
// (a data source) is a component of the scene: it stands at the top level and has no children.
// A text holding "${source.label}" placeholders ("Text": "${clock.Hour}:${clock.Minute}") binds
// its property to those labels: the property is empty until the sources publish, then follows
// every refresh. Sources may be written before or after the elements bound to them, or that name
// them (a visualizer's "DataSource").
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace scene {
class SceneContainer;
class SceneTypeRegistry;
} // namespace scene
namespace uKdDataSource {
class TkdDataSource;
}

namespace SceneFile {

// A scene that fails to load changes nothing: the container keeps what it showed, its labels too.
struct LoadResult {
    std::string error; // where and what, for people; empty when the scene was loaded
    explicit operator bool() const { return error.empty(); }
};

// Given each data source of a loaded scene, in the file's order, once the scene is in place and
// just before the source starts: a source may publish as it starts (a shortcut does), so this is
// where to watch for its first labels.
using BeforeStart = std::function<void(uKdDataSource::TkdDataSource&)>;

// Replaces the container's scene with the file's. Set the container's folders first: the scene's
// relative paths are taken from its scene folder as the properties are set.
LoadResult Load(scene::SceneContainer& container, const scene::SceneTypeRegistry& types,
                std::string_view fileName, const BeforeStart& beforeStart = {});
// The same from the file's text.
LoadResult LoadText(scene::SceneContainer& container, const scene::SceneTypeRegistry& types,
                    std::string_view text, const BeforeStart& beforeStart = {});

} // namespace SceneFile
