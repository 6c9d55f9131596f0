// Actions and their commands: what a scene runs when an event fires. An action is a named list of
// commands; a command is a word, the name of the scene object that carries it out, an enabled flag
// and text parameters. Plain data: the host finds the targets and runs the commands.
#pragma once

#include "scene/runtime/UKIntf.h"
#include "shared/KDic.h"
#include "shared/KJson.h"

#include "kit/meta/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KAction {

class TKAction;

class TKCommand {
public:
    TKCommand() = default;
    TKCommand(const TKCommand&) = delete;
    TKCommand& operator=(const TKCommand&) = delete;

    // The parameter under key, or def when it is missing, the key is empty or the text does not
    // convert (kstrtoint rounds "12.6" to 13).
    std::string getdic(std::string_view key, std::string_view def) const;
    std::string getdic(std::string_view key, const char* def) const;
    int getdic(std::string_view key, int def) const;
    float getdic(std::string_view key, float def) const;
    bool getdic(std::string_view key, bool def) const;

    std::string cmd;
    bool enabled = true;
    // For the host: whether the target animates this command (IKCMDIntf::IsAnimationCmd).
    bool isAnimateCmd = false;
    // Loaded commands also hold their "target" here.
    KDic::Dictionary params;
    TKAction* parent = nullptr; // not owned
    std::string target;
    // For the host: the target's command interface once it has looked it up (not owned).
    UKIntf::IKCMDIntf* targetIntf = nullptr;
};

class TKAction {
public:
    // owner: what keeps the action (not owned), or nullptr.
    TKAction(kit::meta::Object* owner, std::string_view name);
    TKAction(const TKAction&) = delete;
    TKAction& operator=(const TKAction&) = delete;

    // A new enabled command appended; the target is not copied into its parameters.
    TKCommand& AddCmd(std::string_view cmd, std::string_view target);
    void Clear() { commands.clear(); }
    int getCount() const { return static_cast<int>(commands.size()); }

    // The action from its JSON object, stored under key in its parent:
    //     "onClick": { "enabled": false, "commands": [ { "cmd": "hide", "target": "logo",
    //                                                   "duration": "0.5" } ] }
    // "commands" may also be an object whose members are named by their command word. Commands
    // without a word or target (blank after trimming) are skipped; every member of a command but
    // "cmd" and "enabled" is a parameter, as text. Whatever does not fit is skipped.
    void LoadAction(std::string_view key, const KJson::Json& js);
    // Adds the action to js under its name. Nothing for an enabled action without commands;
    // a disabled one is always written, so that it stays disabled when loaded again.
    void SaveAction(KJson::Json& js) const;

    std::string name;
    bool enabled = false; // LoadAction sets it, true unless the JSON says otherwise
    std::vector<std::unique_ptr<TKCommand>> commands;
    kit::meta::Object* parent = nullptr; // the owner given at construction, not owned
};

// The actions a host keeps, in the order they were loaded.
using TKActionList = std::vector<std::unique_ptr<TKAction>>;

} // namespace KAction
