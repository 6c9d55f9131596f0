/*
 * Loads strings.json once into G_StringResJson and walks it by path. Child looks a name up in an
 * object by exact key first and then by the first key kStrings::eq accepts; in an array the whole
 * name must parse as a decimal index in range.
 */
#include "shared/KStringRes.h"

#include "shared/FileIO.h"
#include "shared/TextCodec.h"
#include "shared/kStrings.h"
#include "shared/uCfg.h"

#include <charconv>
#include <optional>

namespace KStringRes {

namespace {

std::optional<KJson::Json> G_StringResJson;

const KJson::Json* Child(const KJson::Json& node, std::string_view name) {
    if (node.is_object()) {
        const auto exact = node.find(std::string(name));
        if (exact != node.end())
            return &*exact;
        for (const auto& [key, value] : node.items())
            if (kStrings::eq(key, name))
                return &value;
        return nullptr;
    }
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    // from_chars into an unsigned type rejects a leading "-", and the end check rejects trailing
    // text such as "2x".
    if (node.is_array() && error == std::errc() && end == name.data() + name.size() && index < node.size())
        return &node[index];
    return nullptr;
}

} // namespace

bool InitStringResJson() {
    // Checked on every call, even with the tree cached: once the file is gone, lookups answer
    // nullptr.
    if (!FileIO::FileExists(uCfg::G_StringResPath))
        return false;
    if (!G_StringResJson) {
        const auto bytes = FileIO::ReadBytes(uCfg::G_StringResPath);
        if (!bytes)
            return false;
        // Parsed without exceptions; a discarded result leaves G_StringResJson empty, so the next
        // call parses again.
        auto tree = KJson::Json::parse(TextCodec::DecodeText(*bytes), nullptr, false);
        if (tree.is_discarded())
            return false;
        G_StringResJson = std::move(tree);
    }
    return true;
}

const KJson::Json* JsFromRes(std::string_view path) {
    if (!InitStringResJson())
        return nullptr;
    const KJson::Json* node = &*G_StringResJson;
    std::size_t start = 0;
    // "start <= size" lets the last name after the final separator be read; it ends with start at
    // size + 1. Empty names from leading or doubled separators are skipped, so "/menu..2" walks
    // like "menu.2": key "menu", then element 2.
    while (node && start <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("./", start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (!name.empty())
            node = Child(*node, name);
        start = end + 1;
    }
    return node;
}

} // namespace KStringRes
