#include "shared/ServiceHosts.h"

#include "shared/FileIO.h"
#include "shared/IniFile.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"

namespace ServiceHosts {

namespace {

constexpr std::string_view kSection = "Hosts";

void Override(const IniFile& ini, std::string_view key, std::string& site) {
    std::string value = kStrings::Trim(ini.ReadString(kSection, key).value_or(""));
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    if (!value.empty())
        site = value;
}

} // namespace

Sites Defaults() {
    return {"https://service.lumivo.app", "https://gallery.lumivo.app", "https://update.lumivo.app",
            "https://update.lumivo.cn", "https://dataservice.accuweather.com"};
}

Sites Parse(std::string_view iniText) {
    Sites sites = Defaults();
    const IniFile ini = IniFile::Read(iniText).ini;
    Override(ini, "ProductService", sites.productService);
    Override(ini, "Gallery", sites.gallery);
    Override(ini, "UpdateIntl", sites.updateIntl);
    Override(ini, "UpdateCn", sites.updateCn);
    Override(ini, "WeatherApi", sites.weatherApi);
    return sites;
}

Sites Read(const std::string& folder) {
    if (folder.empty())
        return Defaults();
    const auto text = FileIO::ReadBytes(FileIO::WithTrailingDelimiter(folder) + kFileName);
    return text ? Parse(*text) : Defaults();
}

const Sites& Current() {
    static const Sites sites = Read(KPath::AppPath);
    return sites;
}

} // namespace ServiceHosts
