// The scene files of our host: a scene's size, background, actions and settings, and its objects,
// each made by type name and given its attributes as members.
//
//     {
//       "width": 640, "height": 360,            dips, whole or not, 1 to 16384; the sides rounded up
//                                               give at most the pixels of a picture (7680 x 4320)
//       "background": "16,24,40,255",           optional: a colour text ("r,g,b,a", "#AARRGGBB", a name)
//       "actions": {                             optional: what the objects' events run, by name
//         "showLogo": { "commands": [ { "cmd": "changeVisible", "target": "logo", "mode": "show",
//                                       "duration": "0.3", "delay": "1" } ] } },
//       "settings": {                            optional: each object's settings by its name, applied
//         "fish": { "folder": "fish" } },        after its attributes as stored settings would be
//       "children": [                            back to front
//         { "type": "Image",                     a registered scene type
//           "name": "logo",                      optional; names are unique ignoring case
//           "x": 20, "width": 120, "src": "logo.png", "onClick": "showLogo",
//                                                its attributes: the keys its scene object reads and
//                                                writes, and any property of the element by path
//           "children": [ ... ] }                objects on this one, back to front; on a
//                                                "KViewPager" they are written on its strip of
//                                                pages and go onto the page they lie on
//       ]
//     }
//
// A type with a scene object (every registered type but the view pager) takes its members through
// its object, which sets them with its own value rules, binds the ones holding "${source.label}"
// placeholders to those labels, and writes them back when the scene is saved. A type without one
// has its members set as properties by name in the order written, a placeholder text binding its
// property (empty until the sources publish, then following every refresh). A type that is not a
// control (a data source) stands at the top level without children; the data sources are made
// before the elements, so a template or a name finds its source wherever the file writes it.
// A command of an action goes to the object its "target" names, after "delay" seconds when given.
//
// What cannot stand in a scene refuses the file: no JSON object, a bad size or background, an
// unknown member of the scene, an entry that is no object or has no type, a name twice, children
// that are no list or nest deeper than 64. What is wrong inside one object (a type nobody
// registered, a value a property cannot take, a command whose target is not in the scene) is
// passed over with a warning, and the rest of the scene loads; an entry of an unknown type is kept
// as it was read, and written back so.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/KJson.h"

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
    std::string error;                 // where and what, for people; empty when the scene was loaded
    std::vector<std::string> warnings = {}; // what was passed over in a loaded scene
    explicit operator bool() const { return error.empty(); }
};

// Given each data source of a loaded scene, in the file's order, once the scene is in place and
// just before the source starts: a source may publish as it starts (a shortcut does), so this is
// where to watch for its first labels.
using BeforeStart = std::function<void(uKdDataSource::TkdDataSource&)>;

// Replaces the container's scene with the file's. Set the container's folders first: the scene's
// relative paths are taken from its scene folder as the attributes are set. The new scene is read
// beside the shown one and put in its place whole once it has loaded.
LoadResult Load(scene::SceneContainer& container, const scene::SceneTypeRegistry& types,
                std::string_view fileName, const BeforeStart& beforeStart = {});
// The same from the file's text.
LoadResult LoadText(scene::SceneContainer& container, const scene::SceneTypeRegistry& types,
                    std::string_view text, const BeforeStart& beforeStart = {});

// The container's scene as a scene file: each object as its scene object writes it now (design
// values, bound attributes as their templates), the members of a type without one as they were
// read, in the shape the file had.
KJson::Json SaveTree(const scene::SceneContainer& container);
// Writes SaveTree to the file; false when it could not be written.
bool Save(const scene::SceneContainer& container, std::string_view fileName);

} // namespace SceneFile
