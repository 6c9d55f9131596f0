// The batch upload window's controls, its list and the run's start, cancel and end; the worker's
// steps are in BatchUploadWorker.cpp.
#include "workshop/FrmBatchUploadQuorvel.h"

#include "workshop/BatchUploadWorker.h"
#include "shared/FileIO.h"
#include "workshop/ManagerStyles.h"
#include "kit/time/Dispatcher.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/NumberBox.h"
#include "kit/widgets/ProgressBar.h"
#include "kit/widgets/Text.h"
#include "shared/uKdSimpleImage.h"

#include <cctype>
#include <cmath>
#include <utility>

namespace Lumivo {

namespace {

using kit::Align;

constexpr int kFormWidth = 880;
constexpr int kFormHeight = 600;
constexpr float kCardSize = 200;
constexpr float kBarHeight = 40;
// Keys are compared with the upper-case letter codes, whatever the shift state.
constexpr int kKeyA = 'A';
constexpr int kKeyX = 'X';

constexpr kit::Insets kMargins = {4, 6, 4, 6};

} // namespace

// ---- rows

UploadRow::UploadRow(std::string title, std::string folder)
    : ProgressItem(ManagerStyles::kUploadCardStyle, TFrmBatchUploadQuorvel::kGrey) {
    // The folder is kept as the item's tag string. start reads it back as the row's folder and
    // styleApplied builds the thumbnail path from it, so it must end with a delimiter.
    setText(title);
    setTagString(folder);
    // Every new row starts checked.
    setChecked(true);
}

void UploadRow::setBusy(bool busy) {
    m_busy = busy;
    pushState();
}

// The style resources are looked up again each time a style is applied, and any of them may be
// missing, which is why every use is null-checked. The image shows the folder's preview_thumb.jpg,
// the same file the worker copies.
void UploadRow::styleApplied() {
    m_img = dynamic_cast<uKdSimpleImage::TKdSimpleImage*>(findStyleResource(ManagerStyles::kImg));
    m_busyMark = findStyleResource(ManagerStyles::kBusy);
    m_frame = findStyleResource(ManagerStyles::kFrame);
    if (m_img)
        m_img->setSrc(tagString() + "preview_thumb.jpg");
    ProgressItem::styleApplied();
}

// Only the selected row shows its frame; updateFrames calls this for every row on each list
// change.
void UploadRow::showFrame() {
    if (m_frame)
        m_frame->setVisible(isSelected());
}

// Runs the base state push first, then the busy mark and the frame, so both follow every state
// change.
void UploadRow::pushState() {
    ProgressItem::pushState();
    if (m_busyMark)
        m_busyMark->setVisible(m_busy);
    showFrame();
}

// ---- the form

struct TFrmBatchUploadQuorvel::Impl {
    Impl(TFrmBatchUploadQuorvel& self, kit::Form& form, GalleryUploadHost& host, std::string galleryUrl,
         std::string workRoot)
        : self(self), form(form), host(host), galleryUrl(std::move(galleryUrl)), workRoot(std::move(workRoot)) {}

    void buildControls();
    void listKeyDown(kit::KeyEvent& e);
    void start();
    void cancel();
    UploadRow* row(int index) const { return static_cast<UploadRow*>(lboxUpload->item(index)); }
    void updateFrames();

    // What the worker reports, on the main thread.
    void showRowState(int index, int percent, const std::string& text, kit::AlphaColor color);
    void hideBusy(int index);
    void showOverall(float percent, const std::string& text);
    void runEnded();

    TFrmBatchUploadQuorvel& self;
    kit::Form& form;
    GalleryUploadHost& host;
    std::string galleryUrl;
    std::string workRoot;
    kit::ProgressBar* pbar = nullptr;
    kit::Label* lbPercent = nullptr;
    kit::Button* btBeginUpload = nullptr;
    kit::NumberBox* spRating = nullptr;
    kit::ListBox* lboxUpload = nullptr;
    std::shared_ptr<BatchUploadJob> job; // the run in progress, null between runs
    kit::Liveness alive;                 // posts from the worker do nothing once the form is gone
};

// The rating box allows 1 to 5 and starts at 4, the same default the job holds.
void TFrmBatchUploadQuorvel::Impl::buildControls() {
    form.setCaption("Batch Upload to Quorvel");
    form.setBounds({0, 0, kFormWidth, kFormHeight});
    form.setFill(kit::MakeColor(240, 240, 240));
    auto& bar = form.root().addPlaced<kit::Layout>(
        {.name = "barTop", .align = Align::Top, .size = {0, kBarHeight}, .margins = kMargins});
    btBeginUpload = &bar.addPlaced<kit::Button>({.name = "btBeginUpload",
                                                 .align = Align::Right,
                                                 .size = {120, 28},
                                                 .margins = kMargins,
                                                 .text = "Start Upload"});
    // The click goes to the public btBeginUploadClick, which decides between start and cancel.
    btBeginUpload->onClick = [this](kit::Control&) { self.btBeginUploadClick(); };
    spRating = &bar.addPlaced<kit::NumberBox>(
        {.name = "spRating", .align = Align::Right, .size = {60, 28}, .margins = kMargins});
    spRating->setMin(1);
    spRating->setMax(5);
    spRating->setValue(4);
    bar.addPlaced<kit::Label>(
        {.name = "lbRating", .align = Align::Right, .size = {50, 28}, .margins = kMargins, .text = "Rating"});
    pbar = &bar.addPlaced<kit::ProgressBar>(
        {.name = "pbar", .align = Align::Left, .size = {240, 12}, .margins = kMargins});
    pbar->setMax(100);
    lbPercent = &bar.addPlaced<kit::Label>(
        {.name = "lbPercent", .align = Align::Client, .size = {0, 28}, .margins = kMargins, .text = "0%"});
    auto& list = form.root().addPlaced<kit::ListBox>(
        {.name = "lboxUpload", .align = Align::Client, .margins = kMargins});
    lboxUpload = &list;
    list.setItemWidth(kCardSize);
    list.setItemHeight(kCardSize);
    list.setShowCheckboxes(true);
    list.setItemStyle(ManagerStyles::kUploadCardStyle);
    // Each selection change refreshes every row's frame, so only the selected row keeps one.
    list.onChange = [this](kit::ListBox&) { updateFrames(); };
    list.onKeyDown = [this](kit::Control&, kit::KeyEvent& e) { listKeyDown(e); };
}

void TFrmBatchUploadQuorvel::Impl::updateFrames() {
    for (int i = 0; i < lboxUpload->count(); ++i)
        row(i)->showFrame();
}

// Ctrl+A checks every row, Alt+A unchecks every row, Ctrl+X inverts the checks.
void TFrmBatchUploadQuorvel::Impl::listKeyDown(kit::KeyEvent& e) {
    // Ctrl with Alt, or neither, matches no case and returns without setting handled, so the list
    // handles the key itself.
    const bool ctrl = e.shift.contains(kit::ShiftKey::Ctrl);
    const bool alt = e.shift.contains(kit::ShiftKey::Alt);
    std::function<bool(bool)> change;
    if (e.key == kKeyA && ctrl && !alt)
        change = [](bool) { return true; };
    else if (e.key == kKeyA && alt && !ctrl)
        change = [](bool) { return false; };
    else if (e.key == kKeyX && ctrl && !alt)
        change = [](bool checked) { return !checked; };
    else
        return;
    for (kit::ListBoxItem* item : lboxUpload->items())
        item->setChecked(change(item->isChecked()));
    e.handled = true;
}

// A fresh job is built for each run, as a snapshot of the form's settings and rows.
void TFrmBatchUploadQuorvel::Impl::start() {
    job = std::make_shared<BatchUploadJob>();
    job->app = self.hostAppName;
    // The host app name is lower-cased byte by byte through std::tolower before it is sent with
    // every file upload.
    for (char& c : job->app)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    job->tid = self.Tid;
    // Asset themes are checked for theme.json and other items for item.json; the worker skips a
    // row whose folder lacks that file.
    job->descriptorName = self.isAssetTheme ? "theme.json" : "item.json";
    job->isAssetTheme = self.isAssetTheme;
    // The rating is truncated: a value of 4.7 is sent as 4.
    job->rating = static_cast<int>(std::trunc(spRating->value()));
    job->galleryUrl = galleryUrl;
    // Gives workRoot + "Quorvel/Cache/" with the platform's delimiter, so workRoot must end with a
    // delimiter.
    job->cacheFolder = workRoot + "Quorvel" + FileIO::PathDelimiter() + "Cache" + FileIO::PathDelimiter();
    for (const kit::ListBoxItem* item : lboxUpload->items()) {
        // Rows are copied as text, tag and check state, so the worker never touches a list item,
        // and the row indexes it reports match the list's positions.
        job->rows.push_back({item->text(), item->tagString(), item->isChecked()});
        job->total += item->isChecked() ? 1 : 0;
    }
    btBeginUpload->setText("Cancel");
    // The list is disabled so checks and order stay as they were copied while the worker runs.
    lboxUpload->setEnabled(false);
    // Every row is reset to grey, 0% and not busy before the worker's first report.
    for (int i = 0; i < lboxUpload->count(); ++i) {
        row(i)->setBusy(false);
        row(i)->setState(0, "", TFrmBatchUploadQuorvel::kGrey);
    }
    lbPercent->setText("[1%] Preparing to upload ...");
    BatchUploadReports reports;
    // Each report posts a task with this token, so the Impl methods run on the main thread and any
    // task still queued is dropped once the destructor ends the liveness.
    const kit::AliveToken token = alive.token();
    kit::Dispatcher& dispatcher = form.services().dispatcher;
    auto post = [token, &dispatcher](std::function<void()> task) { dispatcher.post(token, std::move(task)); };
    reports.rowState = [this, post](int index, int percent, std::string text, kit::AlphaColor color) {
        post([this, index, percent, text = std::move(text), color] { showRowState(index, percent, text, color); });
    };
    reports.busyOff = [this, post](int index) { post([this, index] { hideBusy(index); }); };
    reports.overall = [this, post](float percent, std::string text) {
        post([this, percent, text = std::move(text)] { showOverall(percent, text); });
    };
    reports.ended = [this, post] { post([this] { runEnded(); }); };
    // The worker holds the job through its own shared_ptr copy, so the job outlives both
    // runEnded's reset and the form.
    host.RunInBackground([job = job, &host = host, reports = std::move(reports)] { RunBatchUpload(*job, host, reports); });
}

// Only a run still in progress can be cancelled. The worker sees the cleared flag at its next
// check, and the button stays disabled until runEnded enables it again.
void TFrmBatchUploadQuorvel::Impl::cancel() {
    if (!job || !job->running)
        return;
    job->running = false;
    lboxUpload->setEnabled(false);
    btBeginUpload->setText("Cancelling...");
    btBeginUpload->setEnabled(false);
}

// Selecting and scrolling keeps the row being uploaded in view; a null row is ignored.
void TFrmBatchUploadQuorvel::Impl::showRowState(int index, int percent, const std::string& text,
                                                kit::AlphaColor color) {
    UploadRow* r = row(index);
    if (!r)
        return;
    lboxUpload->setItemIndex(index);
    lboxUpload->scrollToItem(*r);
    r->setBusy(true);
    r->setState(percent, text, color);
}

void TFrmBatchUploadQuorvel::Impl::hideBusy(int index) {
    if (UploadRow* r = row(index))
        r->setBusy(false);
}

void TFrmBatchUploadQuorvel::Impl::showOverall(float percent, const std::string& text) {
    pbar->setValue(percent);
    lbPercent->setText(text);
}

// Dropping the job is what allows the next start and lets Fill change the list again.
void TFrmBatchUploadQuorvel::Impl::runEnded() {
    job.reset();
    btBeginUpload->setText("Start Upload");
    btBeginUpload->setEnabled(true);
    lboxUpload->setEnabled(true);
}

TFrmBatchUploadQuorvel::TFrmBatchUploadQuorvel(kit::FormServices& services, GalleryUploadHost& host,
                                               std::string galleryUrl, std::string workRoot)
    : m_form(std::make_unique<kit::Form>(services, "FMTFrmBatchUploadQuorvel")),
      m_impl(std::make_unique<Impl>(*this, *m_form, host, std::move(galleryUrl), std::move(workRoot))) {
    m_impl->buildControls();
}

// Stops the worker at its next check and ends the liveness so its later posts do nothing; it does
// not wait for the worker to finish.
TFrmBatchUploadQuorvel::~TFrmBatchUploadQuorvel() {
    if (m_impl->job)
        m_impl->job->running = false;
    m_impl->alive.end();
}

// Ignored while a job exists, whether running or waiting for runEnded; otherwise the whole list is
// replaced.
void TFrmBatchUploadQuorvel::Fill(const std::vector<Source>& rows) {
    if (m_impl->job)
        return;
    kit::ListBox& list = *m_impl->lboxUpload;
    list.beginUpdate();
    list.clear();
    for (const Source& source : rows)
        list.addItem(std::make_unique<UploadRow>(source.title, source.folder));
    list.endUpdate();
}

// Because Fill clears the list, each call leaves a list of just this one row.
void TFrmBatchUploadQuorvel::AddToListBox(const std::string& title, const std::string& folder) {
    Fill({{title, folder}});
}

// While a cancelled run waits for its end, the job still exists but is not running, so a click
// does nothing.
void TFrmBatchUploadQuorvel::btBeginUploadClick() {
    if (isRunning())
        m_impl->cancel();
    else if (!m_impl->job)
        m_impl->start();
}

bool TFrmBatchUploadQuorvel::isRunning() const { return m_impl->job && m_impl->job->running; }

std::vector<UploadRow*> TFrmBatchUploadQuorvel::rows() const {
    std::vector<UploadRow*> out;
    for (int i = 0; i < m_impl->lboxUpload->count(); ++i)
        out.push_back(m_impl->row(i));
    return out;
}

std::string TFrmBatchUploadQuorvel::percentText() const { return m_impl->lbPercent->text(); }
float TFrmBatchUploadQuorvel::progress() const { return m_impl->pbar->value(); }
std::string TFrmBatchUploadQuorvel::buttonText() const { return m_impl->btBeginUpload->text(); }
bool TFrmBatchUploadQuorvel::buttonEnabled() const { return m_impl->btBeginUpload->isEnabled(); }
void TFrmBatchUploadQuorvel::setRating(double rating) { m_impl->spRating->setValue(rating); }

} // namespace Lumivo
