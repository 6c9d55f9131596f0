// The manager's host with the engine's upload window, in this process against the loopback
// gallery: one window for every request, shown with the engine's settings and the themes asked
// for, a request during a run leaves the rows the run reports on, and the window's end does not
// wait for a slow transfer.
#include "tests/engine/win/ManagerWindowFixture.h"
#include "shared/FileIO.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lumivo::ManagerHost;
using Lumivo::TFrmBatchUploadQuorvel;

constexpr char kAddFile[] = "/download/reg/add_file.php";

std::vector<std::string> Titles(const TFrmBatchUploadQuorvel& upload) {
    std::vector<std::string> titles;
    for (const Lumivo::UploadRow* row : upload.rows())
        titles.push_back(row->text());
    return titles;
}

class GalleryUploadWindowTest : public ManagerWindowTest {
protected:
    void SetUp() override { ASSERT_TRUE(FakeServices::Reset()) << "run without the web services stand-in"; }

    std::string theme(const std::string& name) {
        const std::string folder = root / ("Themes/" + name) + "\\";
        FileIO::WriteBytesAtomic(folder + "theme.json", "{}");
        FileIO::WriteBytesAtomic(folder + "preview.jpg", "preview");
        FileIO::WriteBytesAtomic(folder + "preview_thumb.jpg", "thumb");
        return folder;
    }

    Lumivo::ManagerHostWin host{engine(), services, dialogs};
};

TEST_F(GalleryUploadWindowTest, EveryRequestShowsTheOneWindowRefilledUnlessARunIsInProgress) {
    const std::string sea = theme("Sea");
    const std::string lake = theme("Lake");
    host.UploadToGallery({{"Sea", sea}, {"Lake", lake}});
    TFrmBatchUploadQuorvel& window = upload.window();
    EXPECT_TRUE(window.form().isVisible());
    EXPECT_EQ(window.Tid, "11");
    EXPECT_EQ(window.hostAppName, "Lumivo");
    EXPECT_TRUE(window.isAssetTheme);
    EXPECT_EQ(Titles(window), (std::vector<std::string>{"Sea", "Lake"}));

    window.form().close();
    EXPECT_FALSE(window.form().isVisible());
    window.isAssetTheme = false;
    host.UploadToGallery({{"Lake", lake}});
    EXPECT_EQ(&upload.window(), &window);
    EXPECT_TRUE(window.form().isVisible());
    EXPECT_TRUE(window.isAssetTheme);
    ASSERT_EQ(Titles(window), (std::vector<std::string>{"Lake"}));
    EXPECT_EQ(window.rows()[0]->tagString(), lake);

    // The package's upload holds the run while another request comes.
    ASSERT_TRUE(FakeServices::AddRule("service", kAddFile, {{{"delay", 1500}}}));
    window.btBeginUploadClick();
    ASSERT_TRUE(window.isRunning());
    host.UploadToGallery({{"Sea", sea}});
    EXPECT_EQ(Titles(window), (std::vector<std::string>{"Lake"}));
    EXPECT_TRUE(dispatcher.yieldUntil([&] { return window.buttonText() == "Start Upload"; }, 15000));
    EXPECT_EQ(window.rows()[0]->stateText(), "[100%]Successful!");
}

// The engine ending (the window and its host going) stops the package's transfer, which the
// gallery answers a byte every half second: nothing waits for the reply's 20 seconds.
TEST_F(GalleryUploadWindowTest, ItsEndStopsATransferInProgress) {
    const std::string sea = theme("Sea");
    ASSERT_TRUE(FakeServices::AddRule("service", kAddFile,
                                      {{{"body", "ok|upload/Sea.zip"}, {"size", 40}, {"throttle", 2}}}));
    auto ending = std::make_unique<Lumivo::GalleryUploadWindow>(
        services, FakeServices::SiteOrClosed("service"), root.path() + "\\");
    TFrmBatchUploadQuorvel& window = ending->window();
    window.Fill({{"Sea", sea}});
    window.btBeginUploadClick();
    ASSERT_EQ(FakeServices::WaitRequests(kAddFile, 1, 15000).size(), 1u) << "the package was not sent";

    const auto before = std::chrono::steady_clock::now();
    ending.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5))
        << "the window's end waited for the transfer";
}

} // namespace
