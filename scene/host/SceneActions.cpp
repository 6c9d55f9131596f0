/*
 * Holds a scene's actions as owned TKAction objects in load order, alongside a map from each
 * ASCII-lowered name to its position in that list, so Find ignores case. Load rebuilds both from
 * the JSON object. Save writes them back through each action's SaveAction. Run looks an action up
 * and hands each enabled command to the target the container resolves, with the command's delay.
 */
#include "scene/host/SceneActions.h"

#include "shared/TextCase.h"

namespace scene {

void SceneActions::Load(const KJson::Json& actions, std::vector<std::string>& problems) {
    Clear();
    for (const auto& [name, value] : actions.items()) {
        if (!value.is_object()) {
            problems.push_back("the action \"" + name + "\" is not a JSON object; it is left out");
            continue;
        }
        auto action = std::make_unique<KAction::TKAction>(nullptr, name);
        action->LoadAction(name, value);
        // A later action of the same name replaces the earlier, as JSON readers do with members.
        const auto [at, added] = m_index.try_emplace(TextCase::AsciiLower(name), m_actions.size());
        if (added)
            m_actions.push_back(std::move(action));
        else
            m_actions[at->second] = std::move(action);
    }
}

KJson::Json SceneActions::Save() const {
    KJson::Json out = KJson::Json::object();
    for (const auto& action : m_actions) {
        action->SaveAction(out);
        // The empty object is written after SaveAction has run, under the action's own name.
        if (action->enabled && action->commands.empty())
            out[action->name] = KJson::Json::object(); // kept, so that its events still name it
    }
    return out;
}

const KAction::TKAction* SceneActions::Find(std::string_view name) const {
    const auto found = m_index.find(TextCase::AsciiLower(name));
    return found == m_index.end() ? nullptr : m_actions[found->second].get();
}

void SceneActions::Clear() {
    m_actions.clear();
    m_index.clear();
}

bool SceneActions::Run(UKIntf::IKContainerIntf& container, kit::meta::Object* sender, std::string_view name) const {
    const KAction::TKAction* action = Find(name);
    if (!action || !action->enabled)
        return false;
    for (const auto& command : action->commands) {
        if (!command->enabled)
            continue;
        UKIntf::IKCMDIntf* target = container.GetCmdIntfByName(command->target);
        if (!target)
            continue;
        // Each command's params are copied entry by entry into a TCmdParams for the target.
        UKIntf::TCmdParams params;
        for (const auto& [key, value] : command->params)
            params.emplace(key, value);
        // The delay is the command's "delay" entry, with 0.0f passed as the default when it is
        // absent.
        target->DoDelayCmd(sender, command->cmd, params, command->getdic("delay", 0.0f));
    }
    return true;
}

} // namespace scene
