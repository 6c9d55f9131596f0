// The weather source's names for the service's condition numbers: the condition name that picks
// an image and an event, the coarse icon and the detailed icon.
#pragma once

#include <string>
#include <string_view>

namespace WeatherIcons {

// The condition ("sun", "cloudy", "rain", ... "na"); at night "sun" is "moon" and "cloudy"
// "moon_cloudy". The number is the reply's text ("6", "07").
std::string ConditionName(std::string_view number, bool isDay);
// Fewer kinds ("sun", "cloudy", "fog", ...); at night 7 is "moon_cloudy".
std::string CoarseIcon(std::string_view number, bool isDay);
// The most kinds ("partlycloudy", "rain_sun", ...), by the text after one leading "0".
std::string DetailedIcon(std::string_view number);

} // namespace WeatherIcons
