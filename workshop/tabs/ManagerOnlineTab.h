// The manager's Online tab: the gallery's pages (of the kind's category) in the web view, its
// search, and the packages its pages offer, downloaded by the program with a row each in the
// download list and installed into the kind's folder.
#pragma once

#include "shared/DownloadRow.h"
#include "kit/time/Timer.h"

#include <string>
#include <string_view>

namespace kit {
class BusyIndicator;
class Control;
class Edit;
class ListBox;
class SpeedButton;
class TabItem;
class WebView;
} // namespace kit

namespace Lumivo {

class DownloadCard;
class ManagerForm;

class ManagerOnlineTab {
public:
    explicit ManagerOnlineTab(ManagerForm& owner);
    ManagerOnlineTab(const ManagerOnlineTab&) = delete;
    ManagerOnlineTab& operator=(const ManagerOnlineTab&) = delete;

    void build(kit::TabItem& page);
    void RefreshLang();

    // The first page opens as the form is made, in a browser kept 1 x 1 until a page has loaded.
    void prepareOnline();
    void onlineTabSelected();
    // Downloads still running, which closing the window would cancel.
    int runningDownloads() const;

    kit::TabItem& page() { return *m_page; }

private:
    void buildToolBar(kit::Control& bar);

    std::string categoryPage(std::string_view tid) const;
    void GoByTID(const std::string& tid);
    std::string searchText() const;
    void updateSearchButtons();
    void runSearch();
    void clearSearch();
    void updateHistoryButtons();
    void pageStarted();
    void pageFinished();
    void pageFinishedIndicator();
    void showBrowser();
    void beforeFileDownload(const std::string& url, bool& cancel);
    void StartDownFile(const std::string& url);
    void downloadFinished(DownloadCard& row, const DownloadRow::Outcome& outcome);
    void OnItemBtCloseClick(DownloadCard& row);
    void removeDownloadRowLater(DownloadCard& row);
    int UpdateTiOnlineText();

    ManagerForm& m_owner;
    kit::Timer tmWbShow; // after a page loaded, the browser takes its place

    // Controls: not owned, in the form's tree.
    kit::TabItem* m_page = nullptr;
    kit::Edit* m_edtSearchOnline = nullptr;
    kit::SpeedButton* m_btSearchOnline = nullptr;
    kit::SpeedButton* m_btClearOnline = nullptr;
    kit::SpeedButton* m_btBack = nullptr;
    kit::SpeedButton* m_btForward = nullptr;
    kit::SpeedButton* m_btHome = nullptr;
    kit::BusyIndicator* m_aniOnline = nullptr;
    kit::WebView* m_wb = nullptr;
    kit::ListBox* m_lboxDown = nullptr;

    std::string curTID; // the gallery category last browsed
    std::string m_searchHint;
};

} // namespace Lumivo
