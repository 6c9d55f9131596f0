/*
 * Reads and writes members of an nlohmann JSON tree by name, with case-insensitive lookup, dotted
 * paths and writers that drop a member whose value equals the default. Parse runs the text through
 * CheckingSax first, to check depth and capture the error, and only then builds the tree.
 * Document::load reads and decodes a file and passes it to Parse. It records a status, and save
 * uses that status to refuse overwriting a file that could not be read or parsed. FileText and
 * SaveFile produce the BOM, CR LF text that is written.
 */
#include "shared/KJson.h"

#include "shared/FileIO.h"
#include "shared/TextCase.h"
#include "shared/TextCodec.h"
#include "shared/kStrings.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

namespace KJson {

namespace {

bool IsBlank(std::string_view name) {
    return kStrings::Trim(name).empty();
}

// Invalid UTF-8 in a string built by code becomes U+FFFD instead of throwing.
std::string Dump(const Json& value, int indent = -1) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Two names are equal under kStrings::eq exactly when their folded texts are.
std::string Folded(std::string_view name) {
    return TextCase::AsciiLower(kStrings::Trim(name));
}

// The folded names of an object's members, for testing many names against it at the cost of one.
std::unordered_set<std::string> FoldedNames(const Json& node) {
    std::unordered_set<std::string> names;
    names.reserve(node.size());
    for (const auto& [key, value] : node.items())
        names.insert(Folded(key));
    return names;
}

// An exact name first, so that "a" and "A" side by side stay apart; the object's index finds it.
template <typename J> auto MemberIt(J& node, std::string_view name) {
    // MemberIt returns end() when neither search matches. Being a template, one body serves both
    // the const and the mutable FindMember.
    if (const auto exact = node.find(name); exact != node.end())
        return exact;
    auto it = node.begin();
    for (; it != node.end(); ++it)
        if (kStrings::eq(it.key(), name))
            return it;
    return it;
}

template <typename J> J* Member(J& node, std::string_view name) {
    // A null node has no members when reading. Only the writers, through Put, turn it into an
    // object.
    if (!node.is_object() || IsBlank(name))
        return nullptr;
    const auto it = MemberIt(node, name);
    return it != node.end() ? &*it : nullptr;
}

// A null node may become an object; arrays and scalars take no members.
bool CanTakeMember(const Json& node, std::string_view name) {
    return (node.is_object() || node.is_null()) && !IsBlank(name);
}

void Put(Json& node, std::string_view name, Json value) {
    // An existing member is overwritten under its stored spelling, so writing "Volume" over
    // "volume" keeps the key "volume". A new member takes the name as given.
    if (Json* member = Member(node, name))
        *member = std::move(value);
    else
        node[std::string(name)] = std::move(value);
}

std::optional<std::size_t> ParseIndex(std::string_view text) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // from_chars into an unsigned type rejects a sign, and it reports overflow as an error. So
    // "-1", "1x", an empty text and indices too large for size_t all fail, while "01" reads as 1.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return index;
}

// One path segment: an optional member name followed by any number of "[index]".
const Json* Step(const Json& node, std::string_view segment) {
    const std::size_t bracket = segment.find('[');
    const std::string_view name = segment.substr(0, bracket);
    // An empty name leaves the current node in place. This lets a segment made only of "[1][2]",
    // or an empty segment, index the node itself.
    const Json* current = name.empty() ? &node : Member(node, name);
    std::string_view rest = bracket == std::string_view::npos ? std::string_view() : segment.substr(bracket);
    while (current && !rest.empty()) {
        const std::size_t close = rest.find(']');
        // A segment like "a[1]x" or "a[1" fails here rather than ignoring the trailing text.
        if (rest.front() != '[' || close == std::string_view::npos)
            return nullptr;
        const auto index = ParseIndex(rest.substr(1, close - 1));
        // A bad index, a non-array or an index out of range all end the walk with nullptr.
        current = index && current->is_array() && *index < current->size() ? &(*current)[*index] : nullptr;
        rest.remove_prefix(close + 1);
    }
    return current;
}

// Builds nothing: checks the nesting depth and keeps the parser's message, so that the tree
// is only built from text that is known to parse and to be shallow enough.
class CheckingSax : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t, const std::string&, const Json::exception& ex) override {
        m_error = ex.what();
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    bool enter() {
        // The depth is incremented before the test, so 512 levels of objects or arrays pass and
        // the 513th is refused.
        if (++m_depth <= kMaxDepth)
            return true;
        m_error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    bool leave() {
        --m_depth;
        return true;
    }

    int m_depth = 0;
    std::string m_error;
};

} // namespace

std::string ValueText(const Json& value) {
    // Strings are returned without the quotes that Dump would add.
    if (value.is_string())
        return value.get_ref<const std::string&>();
    if (value.is_null())
        return {};
    return Dump(value);
}

const Json* FindMember(const Json& node, std::string_view name) {
    return Member(node, name);
}

Json* FindMember(Json& node, std::string_view name) {
    return Member(node, name);
}

const Json* FindPath(const Json& node, std::string_view path) {
    if (IsBlank(path))
        return nullptr;
    const Json* current = &node;
    std::size_t start = 0;
    // Because of the <=, a path that ends in "." gets a final empty segment, and Step returns the
    // same node for it. So "a." finds what "a" finds. "items[0].name" is walked as "items[0]" and
    // then "name".
    while (current && start <= path.size()) {
        const std::size_t end = std::min(path.find('.', start), path.size());
        current = Step(*current, path.substr(start, end - start));
        start = end + 1;
    }
    return current;
}

std::string getJs(const Json& node, std::string_view name, std::string_view def) {
    const Json* member = FindMember(node, name);
    return member ? ValueText(*member) : std::string(def);
}

std::string getJs(const Json& node, std::string_view name, const char* def) {
    return getJs(node, name, std::string_view(def ? def : ""));
}

int getJs(const Json& node, std::string_view name, int def) {
    const Json* member = FindMember(node, name);
    // Going through text, the number 12 and the string "12" both read as 12. When the text does
    // not convert, it is up to kstrtoint to return def.
    return member ? kStrings::kstrtoint(ValueText(*member), def) : def;
}

float getJs(const Json& node, std::string_view name, float def) {
    const Json* member = FindMember(node, name);
    return member ? kStrings::kstrtofloat(ValueText(*member), def) : def;
}

bool getJs(const Json& node, std::string_view name, bool def) {
    const Json* member = FindMember(node, name);
    return member ? kStrings::kstrtobool(ValueText(*member), def) : def;
}

std::string getJsp(const Json& node, std::string_view path, std::string_view def) {
    const Json* value = FindPath(node, path);
    return value ? ValueText(*value) : std::string(def);
}

std::string getJspRound(const Json& node, std::string_view path, std::string_view def) {
    return kStrings::roundStr(getJsp(node, path, def));
}

void setJs(Json& node, std::string_view name, std::string_view value, std::string_view def) {
    if (!CanTakeMember(node, name))
        return;
    if (value == def)
        DelJs(node, name);
    else
        Put(node, name, Json(std::string(value)));
}

void setJs(Json& node, std::string_view name, const char* value, const char* def) {
    setJs(node, name, std::string_view(value ? value : ""), std::string_view(def ? def : ""));
}

void setJs(Json& node, std::string_view name, int value, int def) {
    if (!CanTakeMember(node, name))
        return;
    if (value == def) {
        DelJs(node, name);
        return;
    }
    // A member the document holds as text stays text, so a hand-written file keeps its form.
    const Json* member = FindMember(node, name);
    // Other members are stored as JSON numbers.
    Put(node, name, member && member->is_string() ? Json(std::to_string(value)) : Json(value));
}

void setJs(Json& node, std::string_view name, float value, float def) {
    if (!CanTakeMember(node, name) || !std::isfinite(value))
        return; // infinities and NaN have no text that reads back
    // Only finite values get this far, so a NaN never reaches the comparison.
    if (value == def)
        DelJs(node, name);
    else
        Put(node, name, Json(FloatText(value)));
}

void setJs(Json& node, std::string_view name, bool value, bool) {
    if (CanTakeMember(node, name))
        Put(node, name, Json(value));
}

std::string FloatText(float value) {
    char buffer[64];
    // A precision of 15 on the widened value shows the float's binary error, as in the header's
    // 0.3 example, while exact values such as 0.25 stay short. 64 bytes holds any such text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

void DelJs(Json& node, std::string_view name) {
    if (!node.is_object() || IsBlank(name))
        return;
    // When both an exact and a case-folded match exist, only the exact one is removed.
    const auto it = MemberIt(node, name);
    if (it != node.end())
        node.erase(it);
}

std::string GetNoOverlapJsonName(const Json* node, std::string_view baseName) {
    constexpr int kLastNumber = 99999;
    if (!node || !node->is_object())
        return std::string(baseName);
    // The member names are folded once, then each candidate is tested against that set. With
    // members "Item1" and "item2", baseName "item" gives "item3".
    const std::unordered_set<std::string> taken = FoldedNames(*node);
    for (int n = 1; n <= kLastNumber; ++n) {
        std::string name = std::string(baseName) + std::to_string(n);
        if (!taken.contains(Folded(name)))
            return name;
    }
    return std::string(baseName);
}

void ActionDicToJson(Json& node, const KDic::Dictionary& dic) {
    if (!node.is_object() && !node.is_null())
        return;
    std::unordered_set<std::string> taken = FoldedNames(node); // none for a null node
    for (const auto& [key, value] : dic) {
        if (kStrings::eq(key, "target") || kStrings::eq(key, "enabled") || IsBlank(key))
            continue;
        // insert reports false for a name that is already taken, whether by the node or by an
        // earlier dictionary key that differs only in case, and that value is skipped. On a null
        // node, the first assignment makes it an object.
        if (taken.insert(Folded(key)).second)
            node[key] = value;
    }
}

std::string GetJsonValue(std::string_view jsonText, std::string_view name, std::string_view def) {
    const ParseResult parsed = Parse(jsonText);
    const Json* member = parsed.tree ? FindMember(*parsed.tree, name) : nullptr;
    return member ? kStrings::Trim(ValueText(*member)) : std::string(def);
}

std::string GetJsonValueFromFile(std::string_view file, std::string_view path, std::string_view def) {
    // Document::load of a missing file would give an empty tree and no value anyway; this check
    // returns def before any load is attempted.
    if (!FileIO::FileExists(file))
        return std::string(def);
    const Document document = Document::load(file);
    const Json* value = document.loaded() ? FindPath(document.tree(), path) : nullptr;
    return value ? ValueText(*value) : std::string(def);
}

ParseResult Parse(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    CheckingSax check;
    // Parsing first without building means a text that is too deep or malformed never allocates a
    // tree. The check's message becomes the error.
    if (!Json::sax_parse(first, last, &check))
        return {std::nullopt, check.error()};
    // The second parse is given no callback, and false turns off exceptions, so parse errors do
    // not throw from here.
    return {Json::parse(first, last, nullptr, false), {}};
}

Document Document::load(std::string_view path, std::uint64_t maxBytes) {
    Document document;
    document.m_path = path;
    // A missing file is returned with status Missing and an empty object as its tree, and save may
    // later create the file.
    if (!FileIO::PathExists(path))
        return document;
    // When FileSize gives no value, the size limit is skipped and the read itself decides.
    if (const auto size = FileIO::FileSize(path); size && *size > maxBytes) {
        document.m_status = LoadStatus::Unreadable;
        document.m_error = document.m_path + " has " + std::to_string(*size) + " bytes, more than the " +
                           std::to_string(maxBytes) + " read";
        return document;
    }
    const auto bytes = FileIO::ReadBytes(path);
    if (!bytes) {
        document.m_status = LoadStatus::Unreadable;
        document.m_error = "cannot read " + document.m_path;
        return document;
    }
    return fromBytes(path, *bytes);
}

Document Document::fromBytes(std::string_view path, std::string_view bytes) {
    Document document;
    document.m_path = path;
    ParseResult parsed = Parse(TextCodec::DecodeText(bytes));
    if (!parsed.tree) {
        document.m_status = LoadStatus::Invalid;
        document.m_error = std::move(parsed.error);
        return document;
    }
    document.m_tree = std::move(*parsed.tree);
    document.m_status = LoadStatus::Loaded;
    return document;
}

bool Document::save() const {
    // Unreadable and Invalid documents return false without writing, so the file on disk is left
    // untouched.
    const bool mayWrite = m_status == LoadStatus::Loaded || m_status == LoadStatus::Missing;
    return mayWrite && SaveFile(m_path, m_tree);
}

std::string FileText(const Json& tree) {
    const std::string text = Dump(tree, 2);
    std::string out(TextCodec::kUtf8Bom);
    // One CR is added per LF. Reserving an eighth more than the text length guesses at the number
    // of lines, and the extra 2 bytes are for the final CR LF.
    out.reserve(out.size() + text.size() + text.size() / 8 + 2);
    // Strings are escaped, so every line feed of the dump is a line end.
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    out += "\r\n";
    return out;
}

bool SaveFile(std::string_view path, const Json& tree) {
    return FileIO::WriteBytesAtomic(path, FileText(tree));
}

} // namespace KJson
