/*
 * Tests how the service sites are chosen: the built-in defaults, the [Hosts] section of an ini
 * text through Parse, and the services.ini file in a folder through Read. Each key overrides only
 * its own site. Keys in other sections and empty values leave the default in place, and a trailing
 * "/" is dropped from any value that is given.
 */
#include "shared/ServiceHosts.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using ServiceHosts::Sites;

// Compares the five sites one by one, so a failure shows which fields the test printed.
bool Same(const Sites& a, const Sites& b) {
    return a.productService == b.productService && a.gallery == b.gallery && a.updateIntl == b.updateIntl &&
           a.updateCn == b.updateCn && a.weatherApi == b.weatherApi;
}

} // namespace

TEST(ServiceHosts, TheDefaultsAreSitesWithoutATrailingSlash) {
    const Sites sites = ServiceHosts::Defaults();
    for (const std::string& site :
         {sites.productService, sites.gallery, sites.updateIntl, sites.updateCn, sites.weatherApi}) {
        EXPECT_EQ(site.rfind("https://", 0), 0u) << site;
        EXPECT_NE(site.back(), '/') << site;
    }
}

TEST(ServiceHosts, EachKeyOfHostsReplacesItsOwnSiteOnly) {
    // Covers a lower-case key with blanks around "=", a trailing "/", CRLF line ends, an empty
    // ProductService that keeps its default, and an UpdateIntl under [Other] that is ignored.
    const Sites sites = ServiceHosts::Parse("[Hosts]\r\ngallery = http://127.0.0.1:18080/\r\n"
                                            "UpdateCn=http://127.0.0.1:18085\r\nProductService=\r\n"
                                            "WeatherApi=http://127.0.0.1:18086\r\n"
                                            "[Other]\r\nUpdateIntl=http://elsewhere\r\n");
    // The expected result is the defaults with only the three overridden sites changed.
    Sites expected = ServiceHosts::Defaults();
    expected.gallery = "http://127.0.0.1:18080";
    expected.updateCn = "http://127.0.0.1:18085";
    expected.weatherApi = "http://127.0.0.1:18086";
    EXPECT_TRUE(Same(sites, expected)) << sites.gallery << " " << sites.updateCn << " " << sites.productService
                                       << " " << sites.updateIntl;
}

TEST(ServiceHosts, ReadsTheFileBesideTheProgramOrGivesTheDefaults) {
    TempFolder folder;
    // A folder without services.ini gives the defaults, and so does an empty folder text (next
    // line).
    EXPECT_TRUE(Same(ServiceHosts::Read(folder.path()), ServiceHosts::Defaults()));
    EXPECT_TRUE(Same(ServiceHosts::Read(""), ServiceHosts::Defaults()));

    // The file starts with a UTF-8 byte order mark and uses bare "\n" line ends; both must still
    // be read.
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "services.ini",
                                         "\xEF\xBB\xBF[Hosts]\nProductService=http://127.0.0.1:9\nUpdateIntl=http://127.0.0.1:10\n"));
    const Sites sites = ServiceHosts::Read(folder.path());
    EXPECT_EQ(sites.productService, "http://127.0.0.1:9");
    EXPECT_EQ(sites.updateIntl, "http://127.0.0.1:10");
    EXPECT_EQ(sites.gallery, ServiceHosts::Defaults().gallery);
}
