// The parameter set of a scene command: an ordered text-to-text dictionary, and its typed
// readers with a default.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KDic {

// Keys are unique and compared exactly; pairs enumerate in the order they were first set.
class Dictionary {
public:
    using Pair = std::pair<std::string, std::string>;

    // Replaces the value of an existing key in its place, else appends the pair.
    void set(std::string_view key, std::string_view value);
    // The value stored under key, or nullptr.
    const std::string* find(std::string_view key) const;
    void clear() { m_pairs.clear(); }

    std::size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    std::vector<Pair>::const_iterator begin() const { return m_pairs.begin(); }
    std::vector<Pair>::const_iterator end() const { return m_pairs.end(); }

private:
    std::vector<Pair> m_pairs;
};

// A missing dictionary (nullptr), an empty key or an absent key give the default; a value
// that does not convert gives the default too.
std::string getdic(const Dictionary* dic, std::string_view key, std::string_view def);
std::string getdic(const Dictionary* dic, std::string_view key, const char* def);
int getdic(const Dictionary* dic, std::string_view key, int def);
float getdic(const Dictionary* dic, std::string_view key, float def);
bool getdic(const Dictionary* dic, std::string_view key, bool def);

} // namespace KDic
