// Our scene files as the scene host reads them, with the framework's scene types: any text loads or
// is refused with a message, never a throw; a refused file leaves the scene shown before as it was;
// a loaded one holds one element or component (a data source) for each entry of its top-level list
// whose type is registered, and is written back without a throw.
#include "fuzz/Fuzz.h"
#include "scene/host/SceneContainer.h"
#include "scene/host/SceneFile.h"
#include "scene/host/SceneTypes.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "shared/KJson.h"

#include <string>

namespace {

constexpr const char* kShown = R"({"width": 50, "height": 40, "background": "1,2,3,255", "children": [
    {"type": "Text", "name": "shown"}, {"type": "Shortcut", "name": "launcher", "Title": "kept"}]})";

struct Host {
    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    scene::SceneTypeRegistry types;
    Host() { scene::registerSceneTypes(types); }
};

Host& host() {
    static Host h;
    return h;
}

// Whether the container still shows the scene of kShown, the very element it had and its source's
// labels.
bool stillShown(scene::SceneContainer& container, const kit::Control* element) {
    return container.size() == kit::SizeF{50, 40} && container.background() == kit::MakeColor(1, 2, 3) &&
           container.children().size() == 1 && container.children()[0] == element &&
           container.GetLabel("launcher.title") == "kept";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    scene::SceneContainer& container = host().container;
    Fuzz::NoThrow("loading a scene file throws", [&] {
        Fuzz::Check(static_cast<bool>(SceneFile::LoadText(container, host().types, kShown)), "the shown scene loads");
        const kit::Control* shown = container.children()[0];
        const SceneFile::LoadResult result = SceneFile::LoadText(container, host().types, text);
        if (!result) {
            Fuzz::Check(!result.error.empty(), "a refusal says why");
            Fuzz::Check(stillShown(container, shown), "a refused file changes nothing", result.error);
            return;
        }
        const KJson::ParseResult parsed = KJson::Parse(text);
        Fuzz::Check(parsed.tree.has_value(), "a loaded file is JSON");
        const KJson::Json* entries = KJson::FindMember(*parsed.tree, "children");
        std::size_t listed = 0;
        if (entries && entries->is_array())
            for (const KJson::Json& entry : *entries)
                listed += host().types.contains(entry["type"].get<std::string>()) ? 1 : 0;
        Fuzz::Check(container.children().size() + container.components().size() == listed,
                    "every listed element is shown and every listed source kept", std::to_string(listed));
        Fuzz::Check(SceneFile::SaveTree(container).is_object(), "a loaded scene is written back");
    });
    return 0;
}
