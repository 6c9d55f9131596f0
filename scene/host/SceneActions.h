// The actions of a scene: named lists of commands that the scene's objects run when their events
// fire. The container owns them and runs them: each command goes to the object its target names,
// at once or, with a "delay" parameter in seconds, through the delayed-command queue.
#pragma once

#include "scene/model/KAction.h"
#include "scene/runtime/UKIntf.h"
#include "shared/KJson.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scene {

class SceneActions {
public:
    // The "actions" object of a scene file, replacing what was held; a member that is no JSON
    // object is skipped and said so in problems.
    void Load(const KJson::Json& actions, std::vector<std::string>& problems);
    // The actions as an "actions" object, in the order loaded.
    KJson::Json Save() const;
    // The action of that name (any ASCII case), or nullptr.
    const KAction::TKAction* Find(std::string_view name) const;
    const KAction::TKActionList& List() const { return m_actions; }
    void Clear();

    // Runs the named action's enabled commands in order on their targets, as the container finds
    // them; a command whose target is not in the scene is passed over. False when there is no
    // such action or it is disabled.
    bool Run(UKIntf::IKContainerIntf& container, kit::meta::Object* sender, std::string_view name) const;

private:
    KAction::TKActionList m_actions;
    std::unordered_map<std::string, std::size_t> m_index; // lowered name -> position
};

} // namespace scene
