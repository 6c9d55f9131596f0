// The batch upload window: publishes checked theme or asset folders to the web gallery. For each
// checked row a worker packs the folder, uploads the package, the preview and the thumbnail, and
// posts the item's description. The form is portable, on the kit; the packing, the transfers and
// the worker thread come from a GalleryUploadHost, which the programs implement on Windows and
// tests script. The engine and the designer both use it.
#pragma once

#include "kit/base/Liveness.h"
#include "kit/ui/Form.h"
#include "workshop/ProgressItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace uKdSimpleImage {
class TKdSimpleImage;
} // namespace uKdSimpleImage

namespace Lumivo {

// Everything below but RunInBackground is called on the worker thread.
class GalleryUploadHost {
public:
    virtual ~GalleryUploadHost() = default;
    // Packs the folder (entries named from its parent) into exactly packFile; false when no
    // package was written.
    virtual bool PackFolder(const std::string& folder, const std::string& packFile) = 0;
    // Multipart upload of the file; the reply text, or "Error|" and the reason when the request
    // failed (no connection, a broken transfer, a non-2xx status).
    virtual std::string UploadFile(const std::string& app, const std::string& file, const std::string& url) = 0;
    // Posts the "name=value" fields in order; the reply as UploadFile's.
    virtual std::string PostFields(const std::string& url, const std::vector<std::string>& fields) = 0;
    // Runs work off the main thread; what it hands back comes through the dispatcher.
    virtual void RunInBackground(std::function<void()> work) = 0;
};

// The gallery's reply: the status before the first "|" and the rest after it.
struct GalleryReply {
    std::string status;
    std::string rest;
    bool ok() const;
};
GalleryReply ParseGalleryReply(std::string_view reply);

// The uploader of an item: the descriptor's author, else the text after the first "by" of the
// title.
std::string GalleryUploader(std::string_view author, std::string_view title);

// A row of the list: a folder to upload, with its progress and state text shown on the card.
class UploadRow final : public ProgressItem {
public:
    UploadRow(std::string title, std::string folder);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The selection frame follows the selection.
    void showFrame();

protected:
    void styleApplied() override;
    void pushState() override;

private:
    bool m_busy = false;
    // Parts of the style: not owned, found again whenever it is built.
    uKdSimpleImage::TKdSimpleImage* m_img = nullptr;
    kit::Control* m_busyMark = nullptr;
    kit::Control* m_frame = nullptr;
};

class TFrmBatchUploadQuorvel {
public:
    static constexpr kit::AlphaColor kGrey = 0xFFC0C0C0;
    static constexpr kit::AlphaColor kRed = 0xFFFF0000;
    static constexpr kit::AlphaColor kGreen = 0xFF00FF00;

    // galleryUrl: the gallery site without a trailing "/"; workRoot: the temporary folder with
    // its trailing delimiter. Everything passed in outlives the form.
    TFrmBatchUploadQuorvel(kit::FormServices& services, GalleryUploadHost& host, std::string galleryUrl,
                           std::string workRoot);
    ~TFrmBatchUploadQuorvel();
    TFrmBatchUploadQuorvel(const TFrmBatchUploadQuorvel&) = delete;
    TFrmBatchUploadQuorvel& operator=(const TFrmBatchUploadQuorvel&) = delete;

    kit::Form& form() { return *m_form; }

    std::string hostAppName;
    bool isAssetTheme = true;
    std::string Tid;

    struct Source {
        std::string title;
        std::string folder; // with its trailing delimiter
    };
    // Empties the list and adds these rows, checked. Nothing changes while a run's worker goes
    // (cancelling included): it reports on the rows by their place in the list.
    void Fill(const std::vector<Source>& rows);
    // Empties the list and adds one row (the designer's).
    void AddToListBox(const std::string& title, const std::string& folder);
    // Starts a run, or cancels the one running.
    void btBeginUploadClick();
    bool isRunning() const;

    // For tests: the controls' states.
    std::vector<UploadRow*> rows() const;
    std::string percentText() const;
    float progress() const;
    std::string buttonText() const;
    bool buttonEnabled() const;
    void setRating(double rating);

private:
    struct Impl;
    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Lumivo
