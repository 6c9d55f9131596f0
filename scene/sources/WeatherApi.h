// The weather web API as the weather source uses it: the addresses of its requests, the checks
// on what goes into them, and the reading of its locations and the shape of its replies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WeatherApi {

// The program's key of the service.
inline constexpr std::string_view kApiKey = "Qw7Hn2Bv9Kp4Xz6Lm1Tc8Rj3Fy5Gd0Es";

// A location key names cache files and goes into an address's path: letters, digits, "-" and
// "_" only (at most 64), so that none can name another folder or another request.
bool IsValidCityKey(std::string_view key);
// An address as the IP echo gives it: IPv4 in dotted decimal, or IPv6 in hexadecimal groups.
bool IsValidIp(std::string_view text);
// A query value as a form encodes it: blanks as "+", all but letters, digits and "-._~"
// percent-encoded.
std::string FormEncode(std::string_view text);

// Sites are scheme and host without a trailing "/"; every value put in is encoded.
std::string IpUrl(std::string_view productService);
std::string CityOfIpUrl(std::string_view weatherApi, std::string_view ip, std::string_view lang);
std::string ConditionsUrl(std::string_view weatherApi, std::string_view cityKey, std::string_view lang);
std::string ForecastUrl(std::string_view weatherApi, std::string_view cityKey, std::string_view lang);
std::string SearchUrl(std::string_view weatherApi, std::string_view text, std::string_view lang);

struct TLocation {
    std::string key;      // valid by IsValidCityKey
    std::string name;     // the city's name
    std::string fullName; // country, ",", area (when not the city's own name), ",", city
};

// A location object; nothing when the reply is no JSON object or its key is blank or not valid.
// why tells which, for the diagnostic line.
std::optional<TLocation> ParseLocation(std::string_view reply, std::string* why = nullptr);
// The locations of a search reply with a valid key, in order; nothing when it is no JSON array.
std::optional<std::vector<TLocation>> ParseSearch(std::string_view reply);

// The shapes the publication reads: current conditions are an array whose first element is an
// object; a forecast is an object whose "DailyForecasts" array starts with an object. Any other
// reply (an error page, a message object) is a failed request.
bool IsConditionsReply(std::string_view reply);
bool IsForecastReply(std::string_view reply);

// The service's language for the system's default locale identifier; "en" for any other.
std::string LangOfLocale(int localeId);

} // namespace WeatherApi
