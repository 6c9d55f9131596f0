// Typed reads and writes of members of a JSON tree with default elision, one-call reads of a
// value from a JSON text or file, and the loading and saving of JSON files.
//
// Conventions:
// - Nodes are passed by reference; a node that is not an object (null, array, scalar) has no
//   members, so readers give the default and writers do nothing (a null node becomes an
//   object when a member is added). An empty or blank name makes every call do nothing and
//   give the default.
// - Member names are found exactly first, then compared with kStrings::eq (trimmed, A-Z
//   case-insensitive), so "Volume" finds and replaces an existing "volume".
// - A value read as text: strings as they are, whole numbers in decimal, other numbers in
//   their shortest round-trip form with ".", Booleans "true"/"false", null as "", objects and
//   arrays as compact JSON.
// - Writers delete a member whose new value equals the default (Booleans are always written),
//   so readers must pass the same default as the writer.
// - Paths are member names joined by "."; an array element is written "[index]" after its
//   array's name ("items[0].name", "grid[1][2]").
#pragma once

#include "shared/IndexedOrderedMap.h"
#include "shared/KDic.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace KJson {

// Members keep their order through parsing, editing and saving, and are found by name in constant
// time however many an object has.
using Json = nlohmann::basic_json<IndexedOrderedMap>;

// --- Reading
std::string ValueText(const Json& value);
// The direct member name, or nullptr.
const Json* FindMember(const Json& node, std::string_view name);
Json* FindMember(Json& node, std::string_view name);
// The value at a dotted path, or nullptr.
const Json* FindPath(const Json& node, std::string_view path);

std::string getJs(const Json& node, std::string_view name, std::string_view def);
std::string getJs(const Json& node, std::string_view name, const char* def);
int getJs(const Json& node, std::string_view name, int def);
float getJs(const Json& node, std::string_view name, float def);
bool getJs(const Json& node, std::string_view name, bool def);
std::string getJsp(const Json& node, std::string_view path, std::string_view def);
// The value at the path as rounded whole-number text; a value that is not a number comes back
// unchanged.
std::string getJspRound(const Json& node, std::string_view path, std::string_view def);

// --- Writing with default elision
void setJs(Json& node, std::string_view name, std::string_view value, std::string_view def);
// Keeps literals away from the Boolean form.
void setJs(Json& node, std::string_view name, const char* value, const char* def);
void setJs(Json& node, std::string_view name, int value, int def);
// Stored as a JSON string: 15 significant digits of the single-precision value, ".". An
// infinity or NaN is not written: the member keeps what it held.
void setJs(Json& node, std::string_view name, float value, float def);
// Always written; def has no effect.
void setJs(Json& node, std::string_view name, bool value, bool def);
// A double would silently pick the Integer form; pass a float.
void setJs(Json& node, std::string_view name, double value, double def) = delete;

// The text the float setter stores: "0.300000011920929", "0.25", "1.5", "1e+20".
std::string FloatText(float value);

void DelJs(Json& node, std::string_view name);

// baseName followed by the first number from 1 to 99999 that names no direct member of node (as
// FindMember finds them); baseName itself when node is null or not an object, or all are taken.
std::string GetNoOverlapJsonName(const Json* node, std::string_view baseName);

// Adds the command parameters other than "target" and "enabled" as JSON strings, in the
// dictionary's order. A member already present keeps its value: a JSON object holds one
// member per name, and readers always saw the first one.
void ActionDicToJson(Json& node, const KDic::Dictionary& dic);

// The trimmed text of the top-level member name of jsonText; def when it does not parse.
std::string GetJsonValue(std::string_view jsonText, std::string_view name, std::string_view def);
// The value at the dotted path of the file's tree; def when the file is missing or does not
// load.
std::string GetJsonValueFromFile(std::string_view file, std::string_view path, std::string_view def);

// --- Parsing and files
// Deeper nesting is refused: deep trees overflow the stack when they are copied or written.
inline constexpr int kMaxDepth = 512;

struct ParseResult {
    std::optional<Json> tree; // nothing when the text does not parse
    std::string error;        // the parser's message when it does not
};
// Never throws.
ParseResult Parse(std::string_view text);

enum class LoadStatus { Loaded, Missing, Unreadable, Invalid };

// A JSON file as loaded: a file that exists but could not be read or parsed is never saved
// over, so the user's file survives a broken edit.
class Document {
public:
    // Decodes by the byte-order mark (UTF-8 with or without it, UTF-16 LE/BE). A missing
    // file gives an empty object that may be saved; a file larger than maxBytes is not read and
    // counts as unreadable.
    static Document load(std::string_view path,
                         std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
    // As load gives it for a file at path holding these bytes.
    static Document fromBytes(std::string_view path, std::string_view bytes);

    LoadStatus status() const { return m_status; }
    bool loaded() const { return m_status == LoadStatus::Loaded; }
    const std::string& error() const { return m_error; } // parser or read message
    const std::string& path() const { return m_path; }
    Json& tree() { return m_tree; }
    const Json& tree() const { return m_tree; }

    // False when the file could not be read or parsed at load, or the write failed.
    bool save() const;

private:
    std::string m_path;
    LoadStatus m_status = LoadStatus::Missing;
    std::string m_error;
    Json m_tree = Json::object();
};

// The file's bytes for a tree: UTF-8 with byte-order mark, 2-space indent, CR LF line ends.
std::string FileText(const Json& tree);
// Writes FileText atomically; false when the write failed.
bool SaveFile(std::string_view path, const Json& tree);

} // namespace KJson
