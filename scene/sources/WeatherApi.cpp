/*
 * Builds the weather service's request addresses, checks what goes into them, and reads its
 * replies. Address joins site, path and query pairs without encoding anything, so each URL
 * function encodes its values, and the city key in the path, before handing them over. ParseJson
 * trims and parses a reply. LocationOf turns one JSON object into a TLocation, which ParseLocation
 * and ParseSearch keep only when its key passes IsValidCityKey.
 */
#include "scene/sources/WeatherApi.h"

#include "shared/KEncode.h"
#include "shared/KJson.h"
#include "shared/kStrings.h"

#include <cctype>
#include <initializer_list>
#include <utility>

namespace WeatherApi {

namespace {

constexpr std::size_t kMaxKeyLength = 64;

bool IsIpv4(std::string_view text) {
    int parts = 0;
    while (true) {
        std::size_t digits = 0;
        int value = 0;
        while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
            value = value * 10 + (text[digits] - '0');
            // Stopping at a fourth digit also keeps value from overflowing on a long run of
            // digits.
            if (++digits > 3)
                return false;
        }
        if (digits == 0 || value > 255 || (digits > 1 && text[0] == '0'))
            return false;
        ++parts;
        text.remove_prefix(digits);
        if (text.empty())
            return parts == 4;
        if (text[0] != '.' || parts == 4)
            return false;
        text.remove_prefix(1);
    }
}

// Groups of one to four hexadecimal digits between colons, at most one "::", and an IPv4 tail
// allowed in place of the last two groups.
bool IsIpv6(std::string_view text) {
    // Two characters cover "::". 45 characters fit six full groups, their colons and a dotted IPv4
    // tail written out in full.
    if (text.size() < 2 || text.size() > 45)
        return false;
    const std::size_t gap = text.find("::");
    // A second "::" after the first is refused, including an overlapping ":::".
    if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos)
        return false;
    int groups = 0;
    std::size_t start = 0;
    // Splits at each colon. Empty groups are allowed only where a "::" leaves them: at its first
    // colon, after it, and once more when it ends the text. So a lone leading or trailing colon
    // fails, as in ":1" or "1:".
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view group = text.substr(start, end - start);
        if (group.empty()) {
            const bool partOfGap = gap != std::string_view::npos && start >= gap && start <= gap + 2;
            if (!partOfGap)
                return false;
        } else if (end == text.size() && group.find('.') != std::string_view::npos) {
            if (!IsIpv4(group))
                return false;
            groups += 2;
        } else {
            if (group.size() > 4 ||
                group.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
                return false;
            ++groups;
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    // Without "::", exactly eight groups are needed; with it, fewer than eight, since the gap
    // stands for at least one group. "::1" counts one group and passes, while "1::2:3:4:5:6:7:8"
    // counts eight and fails.
    return gap == std::string_view::npos ? groups == 8 : groups < 8;
}

using Query = std::initializer_list<std::pair<std::string_view, std::string>>;

// Appends the pairs in order, the first after "?" and the rest after "&". An empty list leaves
// site plus path, as IpUrl uses.
std::string Address(std::string_view site, std::string_view path, Query query) {
    std::string url = std::string(site) + std::string(path);
    char separator = '?';
    for (const auto& [name, value] : query) {
        url += separator;
        url += name;
        url += '=';
        url += value;
        separator = '&';
    }
    return url;
}

std::string Encoded(std::string_view value) {
    return KEncode::PercentEncode(value);
}

std::optional<KJson::Json> ParseJson(std::string_view reply) {
    // Surrounding whitespace is trimmed before parsing; callers treat a missing tree as an
    // unreadable reply.
    return KJson::Parse(kStrings::Trim(reply)).tree;
}

// Members that are missing read as empty strings, and the key is trimmed. Country "C", area "A",
// city "N" give "C,A,N". An area equal to the city gives "C,N", and neither country nor area gives
// just "N".
TLocation LocationOf(const KJson::Json& node) {
    TLocation location;
    location.key = kStrings::Trim(KJson::getJs(node, "Key", ""));
    location.name = KJson::getJs(node, "LocalizedName", "");
    const std::string country = KJson::getJsp(node, "Country.LocalizedName", "");
    const std::string area = KJson::getJsp(node, "AdministrativeArea.LocalizedName", "");
    if (!country.empty())
        location.fullName += country + ",";
    if (!area.empty() && area != location.name)
        location.fullName += area + ",";
    location.fullName += location.name;
    return location;
}

} // namespace

bool IsValidCityKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength)
        return false;
    for (const char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

bool IsValidIp(std::string_view text) {
    return IsIpv4(text) || IsIpv6(text);
}

std::string FormEncode(std::string_view text) {
    // Each byte is encoded on its own, so a multi-byte UTF-8 character becomes one percent
    // sequence per byte; only the space becomes "+".
    std::string out;
    for (const char c : text)
        out += c == ' ' ? std::string("+") : KEncode::PercentEncode(std::string_view(&c, 1));
    return out;
}

std::string IpUrl(std::string_view productService) {
    return Address(productService, "/weather/ip.php", {});
}

std::string CityOfIpUrl(std::string_view weatherApi, std::string_view ip, std::string_view lang) {
    return Address(
        weatherApi, "/locations/v1/cities/ipaddress.json",
        {{"q", Encoded(ip)}, {"details", "true"}, {"apikey", Encoded(kApiKey)}, {"language", Encoded(lang)}});
}

std::string ConditionsUrl(std::string_view weatherApi, std::string_view cityKey, std::string_view lang) {
    return Address(weatherApi, "/currentconditions/v1/" + Encoded(cityKey) + ".json",
                   {{"apikey", Encoded(kApiKey)}, {"details", "true"}, {"language", Encoded(lang)}});
}

std::string ForecastUrl(std::string_view weatherApi, std::string_view cityKey, std::string_view lang) {
    return Address(
        weatherApi, "/forecasts/v1/daily/15day/" + Encoded(cityKey) + ".json",
        {{"apikey", Encoded(kApiKey)}, {"details", "true"}, {"language", Encoded(lang)}, {"metric", "true"}});
}

std::string SearchUrl(std::string_view weatherApi, std::string_view text, std::string_view lang) {
    // The search text uses form encoding, with "+" for blanks, where the other values use plain
    // percent encoding.
    return Address(weatherApi, "/locations/v1/cities/autocomplete.json",
                   {{"apikey", Encoded(kApiKey)}, {"q", FormEncode(text)}, {"language", Encoded(lang)}});
}

std::optional<TLocation> ParseLocation(std::string_view reply, std::string* why) {
    // why is written only on failure and only when it is not null.
    const auto tree = ParseJson(reply);
    if (!tree || !tree->is_object()) {
        if (why)
            *why = "parse location json faild: ";
        return std::nullopt;
    }
    TLocation location = LocationOf(*tree);
    // The key is checked after reading, so a blank key and a key with other characters leave
    // different texts in why.
    if (!IsValidCityKey(location.key)) {
        if (why)
            *why = location.key.empty() ? "the cityCode from json is blank: "
                                        : "the cityCode from json is not valid: ";
        return std::nullopt;
    }
    return location;
}

std::optional<std::vector<TLocation>> ParseSearch(std::string_view reply) {
    // Elements that are not objects, or whose key fails IsValidCityKey, are dropped without
    // notice. An empty array, or one where every element is dropped, gives an empty vector rather
    // than nothing.
    const auto tree = ParseJson(reply);
    if (!tree || !tree->is_array())
        return std::nullopt;
    std::vector<TLocation> found;
    for (const KJson::Json& element : *tree) {
        if (!element.is_object())
            continue;
        TLocation location = LocationOf(element);
        if (IsValidCityKey(location.key))
            found.push_back(std::move(location));
    }
    return found;
}

bool IsConditionsReply(std::string_view reply) {
    const auto tree = ParseJson(reply);
    return tree && tree->is_array() && !tree->empty() && tree->front().is_object();
}

bool IsForecastReply(std::string_view reply) {
    const auto tree = ParseJson(reply);
    if (!tree || !tree->is_object())
        return false;
    // A null result is taken as a reply without the member.
    const KJson::Json* days = KJson::FindMember(*tree, "DailyForecasts");
    return days && days->is_array() && !days->empty() && days->front().is_object();
}

std::string LangOfLocale(int localeId) {
    // A linear search in which the first matching row wins. Several identifiers share one
    // language: 1028, 3076, 4100 and 5124 all give "zh-tw". An identifier in no row gives "en".
    static constexpr std::pair<int, std::string_view> kLangs[] = {
        {1026, "bg"},  {1027, "ca"},    {1028, "zh-tw"}, {3076, "zh-tw"}, {4100, "zh-tw"}, {5124, "zh-tw"},
        {1029, "cs"},  {1030, "da"},    {1032, "el"},    {1034, "es"},    {2058, "es"},    {4106, "es"},
        {5130, "es"},  {6154, "es"},    {7178, "es"},    {8202, "es"},    {9226, "es"},    {10250, "es"},
        {11274, "es"}, {12298, "es"},   {13322, "es"},   {14346, "es"},   {15370, "es"},   {16394, "es"},
        {17418, "es"}, {18442, "es"},   {19466, "es"},   {20490, "es"},   {1035, "fi"},    {1037, "he"},
        {1038, "hu"},  {1040, "it"},    {2064, "it"},    {1041, "ja"},    {1042, "ko"},    {1043, "nl"},
        {2067, "nl"},  {1044, "no"},    {2068, "no"},    {1045, "pl"},    {1046, "pt-br"}, {1048, "ro"},
        {2072, "ro"},  {1049, "ru"},    {2073, "ru"},    {1050, "hr"},    {1051, "sk"},    {1053, "sv"},
        {2077, "sv"},  {1054, "th"},    {1055, "tr"},    {1057, "id"},    {1058, "uk"},    {1060, "sl"},
        {1061, "et"},  {1062, "lv"},    {1063, "lt"},    {1066, "vi"},    {1081, "hi"},    {1087, "kk"},
        {1124, "ph"},  {2052, "zh-cn"}, {2070, "pt"},    {2074, "sr"},    {3098, "sr"},    {3079, "de"},
        {5121, "ar"},  {7180, "fr"},    {9228, "fr"},    {10252, "fr"},   {11276, "fr"},   {12300, "fr"},
        {13324, "fr"}, {14348, "fr"},
    };
    for (const auto& [id, lang] : kLangs)
        if (id == localeId)
            return std::string(lang);
    return "en";
}

} // namespace WeatherApi
