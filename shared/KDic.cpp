/*
 * Implements the parameter dictionary as a vector of pairs searched linearly. Every typed getdic
 * reader goes through one shared lookup, then parses the stored text with the kStrings converters,
 * handing them the caller's default.
 */
#include "shared/KDic.h"

#include "shared/kStrings.h"

#include <algorithm>

namespace KDic {

namespace {

const std::string* Lookup(const Dictionary* dic, std::string_view key) {
    // An empty key never matches, even one stored by set, so getdic with "" always gives the
    // default.
    return dic && !key.empty() ? dic->find(key) : nullptr;
}

} // namespace

void Dictionary::set(std::string_view key, std::string_view value) {
    const auto it =
        std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) { return p.first == key; });
    if (it != m_pairs.end())
        it->second = value;
    else
        m_pairs.emplace_back(key, value);
}

const std::string* Dictionary::find(std::string_view key) const {
    const auto it =
        std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) { return p.first == key; });
    return it != m_pairs.end() ? &it->second : nullptr;
}

std::string getdic(const Dictionary* dic, std::string_view key, std::string_view def) {
    const std::string* value = Lookup(dic, key);
    return value ? *value : std::string(def);
}

std::string getdic(const Dictionary* dic, std::string_view key, const char* def) {
    // A null def counts as an empty default.
    return getdic(dic, key, std::string_view(def ? def : ""));
}

int getdic(const Dictionary* dic, std::string_view key, int def) {
    const std::string* value = Lookup(dic, key);
    // The converter also receives def, which is what it gives back when the text does not parse.
    return value ? kStrings::kstrtoint(*value, def) : def;
}

float getdic(const Dictionary* dic, std::string_view key, float def) {
    const std::string* value = Lookup(dic, key);
    return value ? kStrings::kstrtofloat(*value, def) : def;
}

bool getdic(const Dictionary* dic, std::string_view key, bool def) {
    const std::string* value = Lookup(dic, key);
    return value ? kStrings::kstrtobool(*value, def) : def;
}

} // namespace KDic
