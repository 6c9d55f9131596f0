// A row of the gallery's download list: the package's title, its progress and state text, and a
// close button that cancels a running download or dismisses an ended one. The row owns its
// download, so freeing the row stops it.
#pragma once

#include "workshop/tabs/ManagerTabsHost.h"
#include "workshop/ProgressItem.h"
#include "kit/time/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Lumivo {

class DownloadCard final : public ProgressItem {
public:
    static constexpr kit::AlphaColor kStateColor = 0xFFC0C0C0;
    static constexpr kit::AlphaColor kErrorColor = 0xFFFF5050;

    // Text is the title, TagString the local file the body goes to.
    DownloadCard(std::string title, std::string localFile);

    void setProgress(std::int64_t read, std::int64_t length);
    void setState(std::string_view text, kit::AlphaColor color = kStateColor);
    void setCloseShown(bool shown);
    bool isCloseShown() const { return m_closeShown; }

    // The close button was clicked.
    std::function<void(DownloadCard&)> onClose;

    // The download while it runs; freeing it cancels.
    std::unique_ptr<ManagerTabsHost::GalleryDownload> download;
    bool isRunning() const { return download != nullptr; }
    // Removes the row a while after its package was installed.
    std::unique_ptr<kit::Timer> removal;

protected:
    void styleApplied() override;
    void pushState() override;

private:
    bool m_closeShown = true;
    kit::Control* m_close = nullptr; // a part of the style; null until it is built
};

} // namespace Lumivo
