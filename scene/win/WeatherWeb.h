// The weather source's web in the programs: WinHTTP through the foundation's client, and the
// sites of ServiceHosts (services.ini beside the program may point them elsewhere).
#pragma once

#include "scene/sources/uKdWeatherData.h"

namespace WeatherWeb {

// The program calls uKdWeatherData::SetProgramWeb(WeatherWeb::OfProgram()) once at start.
uKdWeatherData::TWeatherWeb OfProgram();
// The same over the given sites (tests: the loopback services).
uKdWeatherData::TWeatherWeb OverSites(std::string weatherApi, std::string productService);

} // namespace WeatherWeb
