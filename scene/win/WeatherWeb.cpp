#include "scene/win/WeatherWeb.h"

#include "scene/win/HttpFetch.h"
#include "shared/ServiceHosts.h"

#include <utility>

namespace WeatherWeb {

uKdWeatherData::TWeatherWeb OverSites(std::string weatherApi, std::string productService) {
    uKdWeatherData::TWeatherWeb web;
    // A complete 2xx reply or nothing: an error page never counts as weather.
    web.get = [](const std::string& url) { return HttpFetch::MakeFetcher()->fetch(url); };
    web.weatherApi = std::move(weatherApi);
    web.productService = std::move(productService);
    return web;
}

uKdWeatherData::TWeatherWeb OfProgram() {
    const ServiceHosts::Sites& sites = ServiceHosts::Current();
    return OverSites(sites.weatherApi, sites.productService);
}

} // namespace WeatherWeb
