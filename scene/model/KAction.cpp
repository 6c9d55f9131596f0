/*
 * Commands and actions as plain data. TKCommand's getdic overloads each read its text parameters
 * through KDic. TKAction owns its commands and creates every one of them through AddCmd, which
 * links each command back to its action. LoadAction rebuilds the list from JSON and SaveAction
 * writes it back as an array in list order.
 */
#include "scene/model/KAction.h"

#include "shared/kStrings.h"

namespace KAction {

using KJson::Json;

namespace {

// Members of a command that are no parameters.
bool isCommandField(std::string_view key) {
    // "target" is not in this list, so a loaded target is also kept among the parameters.
    return kStrings::eq(key, "cmd") || kStrings::eq(key, "enabled");
}

bool isBlank(std::string_view text) {
    return kStrings::Trim(text).empty();
}

} // namespace

std::string TKCommand::getdic(std::string_view key, std::string_view def) const {
    return KDic::getdic(&params, key, def);
}

std::string TKCommand::getdic(std::string_view key, const char* def) const {
    return KDic::getdic(&params, key, def);
}

int TKCommand::getdic(std::string_view key, int def) const {
    return KDic::getdic(&params, key, def);
}

float TKCommand::getdic(std::string_view key, float def) const {
    return KDic::getdic(&params, key, def);
}

bool TKCommand::getdic(std::string_view key, bool def) const {
    return KDic::getdic(&params, key, def);
}

TKAction::TKAction(kit::meta::Object* owner, std::string_view actionName) : name(actionName), parent(owner) {}

TKCommand& TKAction::AddCmd(std::string_view cmd, std::string_view target) {
    auto command = std::make_unique<TKCommand>();
    command->cmd = cmd;
    command->target = target;
    command->parent = this;
    commands.push_back(std::move(command));
    return *commands.back();
}

void TKAction::LoadAction(std::string_view key, const Json& js) {
    // The list is cleared first, so loading again replaces the commands instead of appending to
    // them.
    Clear();
    name = key;
    enabled = KJson::getJs(js, "enabled", true);
    const Json* list = KJson::FindMember(js, "commands");
    if (!list || !(list->is_array() || list->is_object()))
        return;
    for (const auto& [member, item] : list->items()) {
        if (!item.is_object())
            continue;
        // An array's items are keyed by their index; only an object's members name their word.
        const std::string word = list->is_object() && !isBlank(member) ? member : KJson::getJs(item, "cmd", "");
        const std::string target = KJson::getJs(item, "target", "");
        if (isBlank(word) || isBlank(target))
            continue;
        TKCommand& command = AddCmd(word, target);
        command.enabled = KJson::getJs(item, "enabled", true);
        for (const auto& [paramKey, value] : item.items())
            if (!isCommandField(paramKey))
                command.params.set(paramKey, KJson::ValueText(value));
    }
}

void TKAction::SaveAction(Json& js) const {
    if (enabled && commands.empty())
        return;
    // A js that is neither an object nor null is left untouched.
    if (!js.is_object() && !js.is_null())
        return;
    Json action = Json::object();
    if (!enabled)
        action["enabled"] = false;
    if (!commands.empty()) {
        Json list = Json::array();
        for (const auto& command : commands) {
            Json item = Json::object();
            item["cmd"] = command->cmd;
            item["target"] = command->target;
            if (!command->enabled)
                item["enabled"] = false;
            KJson::ActionDicToJson(item, command->params);
            list.push_back(std::move(item));
        }
        action["commands"] = std::move(list);
    }
    // Any member already under this name is replaced.
    js[name] = std::move(action);
}

} // namespace KAction
