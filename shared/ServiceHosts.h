// The sites of the web services the programs talk to: built-in addresses, each replaceable by an
// optional "services.ini" beside the executable, section [Hosts] (a test setup points them at its
// loopback server; shipped builds have no such file).
#pragma once

#include <string>
#include <string_view>

namespace ServiceHosts {

inline constexpr char kFileName[] = "services.ini";

// Each a site such as "https://gallery.lumivo.app": scheme and host (and port), no trailing "/".
struct Sites {
    std::string productService; // key ProductService: the IP echo
    std::string gallery;        // key Gallery: browsing, package downloads and uploads
    std::string updateIntl;     // key UpdateIntl: the update check outside China
    std::string updateCn;       // key UpdateCn: the update check in China
    std::string weatherApi;     // key WeatherApi: the weather data of the weather source
};

Sites Defaults();
// The [Hosts] keys of a services.ini text over the defaults; an empty value keeps its default.
Sites Parse(std::string_view iniText);
// folder + "services.ini", or the defaults when there is none.
Sites Read(const std::string& folder);
// The running program's sites, read beside it (KPath::AppPath) on first use.
const Sites& Current();

} // namespace ServiceHosts
