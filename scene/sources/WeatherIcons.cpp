/*
 * Maps the service's condition numbers, given as reply text, to condition and icon names. Each
 * public function hands Lookup an ordered list of rows. Lookup returns the name of the first row
 * holding the number, and "na" when the text yields no number or no row holds it, as for 9 or 10.
 * ConditionName and CoarseIcon then adjust the result for night, while DetailedIcon first filters
 * the text itself.
 */
#include "scene/sources/WeatherIcons.h"

#include "shared/kStrings.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace WeatherIcons {

namespace {

struct Row {
    std::initializer_list<int> numbers;
    std::string_view name;
};

std::optional<int> NumberOf(std::string_view text) {
    return kStrings::ReadWholeNumber(text);
}

bool In(int n, std::initializer_list<int> numbers) {
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
}

std::string Lookup(std::optional<int> number, std::initializer_list<Row> rows) {
    if (number)
        for (const Row& row : rows)
            if (In(*number, row.numbers))
                return std::string(row.name);
    return "na";
}

} // namespace

std::string ConditionName(std::string_view number, bool isDay) {
    std::string name = Lookup(NumberOf(number), {
                                                    {{1, 2, 30}, "sun"},
                                                    {{3}, "sun_cloudy"},
                                                    {{4, 6, 7, 8, 31}, "cloudy"},
                                                    {{5}, "haze"},
                                                    {{11}, "fog"},
                                                    {{12, 13, 14, 18, 39, 40, 41}, "rain"},
                                                    {{15, 16, 17, 42}, "lightning"},
                                                    {{19, 20, 21, 22, 23, 24, 25, 26, 29, 43, 44}, "snow"},
                                                    {{32}, "wind"},
                                                    {{33, 34}, "moon"},
                                                    {{35, 36, 37, 38}, "moon_cloudy"},
                                                });
    // The night swap works on the looked-up name. Every number mapping to "sun" (1, 2, 30) becomes
    // "moon", and every one mapping to "cloudy" (4, 6, 7, 8, 31) becomes "moon_cloudy". Other
    // names, such as "sun_cloudy" for 3, stay as they are at night.
    if (!isDay && name == "sun")
        return "moon";
    if (!isDay && name == "cloudy")
        return "moon_cloudy";
    return name;
}

std::string CoarseIcon(std::string_view number, bool isDay) {
    const std::optional<int> n = NumberOf(number);
    // At night only 7 changes here; 6 and the other cloudy numbers still give "cloudy", and 1
    // still gives "sun".
    if (!isDay && n == 7)
        return "moon_cloudy";
    // This table merges kinds: 3 counts as cloudy here but as sun_cloudy in ConditionName, 32 as
    // cloudy here but as wind there, and 5 and 11 both give fog.
    return Lookup(n, {
                         {{1, 2, 30}, "sun"},
                         {{3, 4, 6, 7, 8, 31, 32}, "cloudy"},
                         {{5, 11}, "fog"},
                         {{12, 13, 14, 18, 39, 40, 41}, "rain"},
                         {{15, 16, 17, 42}, "lightning"},
                         {{19, 20, 21, 22, 23, 24, 25, 26, 29, 43, 44}, "snow"},
                         {{33, 34}, "moon"},
                         {{35, 36, 37, 38}, "moon_cloudy"},
                     });
}

// By the text, not its value: "007" keeps a leading "0" and names nothing.
std::string DetailedIcon(std::string_view number) {
    // One leading "0" is dropped, then the rest must be digits and must not start with "0". "07"
    // becomes "7" and gives "cloudy". "007" leaves "07" and gives "na", as does "0", which leaves
    // nothing.
    std::string_view text = number;
    if (text.starts_with('0'))
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos ||
        text.starts_with('0'))
        return "na";
    return Lookup(NumberOf(text), {
                                      {{1, 2, 30, 31}, "sun"},
                                      {{3, 4, 6}, "partlycloudy"},
                                      {{5}, "sun_haze"},
                                      {{7, 8}, "cloudy"},
                                      {{11}, "fog"},
                                      {{12, 18}, "rain"},
                                      {{13, 39, 40}, "rain_clouds"},
                                      {{14}, "rain_sun"},
                                      {{15, 16, 17, 41, 42}, "lightning"},
                                      {{19, 20, 21}, "flurries"},
                                      {{22, 23, 43, 44}, "snow"},
                                      {{24}, "ice"},
                                      {{25, 26}, "hail"},
                                      {{29}, "rain_snow"},
                                      {{32}, "wind"},
                                      {{33, 34}, "moon"},
                                      {{35, 36, 38}, "moon_partlycomboclouds"},
                                      {{37}, "moon_haze"},
                                  });
}

} // namespace WeatherIcons
