/*
 * Uploads each checked batch row to the gallery on the worker thread. RunBatchUpload walks the
 * job's rows and reports overall progress, skipping rows without a title, folder or descriptor,
 * and hands each remaining row to a RowUpload. RowUpload packs the folder into a zip in the cache
 * folder, copies the preview and thumbnail beside it, uploads all three through the host, then
 * posts the item's fields; ParseGalleryReply turns each server reply into a status and a rest.
 * Cancelling clears job.running, which both the row loop and each row's step reports check, and
 * every report goes out through the BatchUploadReports callbacks.
 */
#include "workshop/BatchUploadWorker.h"
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KJson.h"
#include "shared/kStrings.h"
#include "kit/base/Rounding.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace Lumivo {

namespace {

// The string's bytes are taken as UTF-8, so a folder name outside ASCII is not read in the narrow
// locale encoding.
std::filesystem::path fsPath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// Failures go into the error_code and are ignored: a file that is absent or locked is left as it
// is.
void removeFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(fsPath(path), ec);
}

// A file that cannot be measured counts as 0 bytes rather than throwing.
std::uintmax_t fileBytes(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(fsPath(path), ec);
    return ec ? 0 : bytes;
}

// One checked row's upload; the error text of the step that failed, or nothing. Cancelling
// between steps ends it quietly.
class RowUpload {
public:
    RowUpload(BatchUploadJob& job, GalleryUploadHost& host, const BatchUploadReports& reports, int index)
        : m_job(job), m_host(host), m_reports(reports), m_index(index) {}

    // Stops with the row red on the first failing step, also one failing while the run cancels.
    void run(const std::string& title, const std::string& folder, const std::string& descriptor) {
        // The three cache files share one base name made from the title, and a row deletes them
        // before packing and again after it succeeds.
        const std::string name = KFiles::KMakeFileName(title);
        m_zip = m_job.cacheFolder + name + ".zip";
        m_preview = m_job.cacheFolder + name + ".jpg";
        m_thumb = m_job.cacheFolder + name + "_thumb.jpg";
        // An empty error means either success or a quiet cancel, and the row then keeps its last
        // report; any other text turns the row red at 0%.
        if (const std::string error = steps(title, folder, descriptor, name); !error.empty())
            m_reports.rowState(m_index, 0, error, TFrmBatchUploadQuorvel::kRed);
    }

private:
    std::string steps(const std::string& title, const std::string& folder, const std::string& descriptor,
                      const std::string& name) {
        // The result of this first show is not checked, so a run cancelled just before still packs
        // and copies, and only stops at the 30% step.
        show(5, "[5%]Packing Files...");
        FileIO::CreateDirectoryTree(m_job.cacheFolder);
        // Deleting first keeps a zip left from an earlier run from passing the existence check
        // below when packing writes none.
        deleteFiles();
        if (!m_host.PackFolder(folder, m_zip) || !FileIO::FileExists(m_zip))
            return "Error:Pack Failed";
        // Bytes to megabytes: 3,145,728 bytes gives 3.0. The same text goes on the row and into
        // the "filesize" field.
        const std::string size =
            kStrings::GetFineSizeWithUnitM(static_cast<float>(fileBytes(m_zip)) / 1024 / 1024, "0");
        if (!KFiles::CopyOneFile(folder + "preview.jpg", m_preview))
            return "Error:Preview Copy Failed";
        if (!KFiles::CopyOneFile(folder + "preview_thumb.jpg", m_thumb))
            return "Error:Preview Thumb Copy Failed";
        if (!FileIO::FileExists(m_zip) || !FileIO::FileExists(m_preview) || !FileIO::FileExists(m_thumb))
            return "Error:File not found";
        // A false show means the run was cancelled, so an empty error ends the row without marking
        // it red and leaves the cache files in place.
        if (!show(30, "[30%][" + size + "]Uploading Zip File..."))
            return {};
        // The rest of each upload reply, the text after '|', is sent back below as that file's
        // path field.
        const GalleryReply pack = upload(m_zip);
        if (!pack.ok())
            return "Error:Pack Upload Failed";
        if (!show(70, "[50%]Uploading Preview..."))
            return {};
        const GalleryReply preview = upload(m_preview);
        if (!preview.ok())
            return "Error:Preview Upload Failed";
        if (!show(80, "[60%]Uploading Preview Thumb..."))
            return {};
        const GalleryReply thumb = upload(m_thumb);
        if (!thumb.ok())
            return "Error:Preview Thumb Upload Failed";
        if (!show(90, "[70%]Uploading Information..."))
            return {};
        std::vector<std::string> fields = {
            "title=" + title,
            "tid=" + m_job.tid,
            "file_path=" + pack.rest,
            "preview_path=" + preview.rest,
            "preview_thumb_path=" + thumb.rest,
            "filename=" + name,
            "filesize=" + size,
            "keywords=" + KFiles::KMakeKeywords(title),
            "rating=" + std::to_string(m_job.rating),
        };
        // For asset themes the uploader and the description come from the descriptor's
        // "information" object, and a blank author falls back to the title.
        if (m_job.isAssetTheme) {
            const std::string author = KJson::GetJsonValueFromFile(descriptor, "information.author", "");
            fields.push_back("uploader=" + GalleryUploader(author, title));
            fields.push_back("description=" + KJson::GetJsonValueFromFile(descriptor, "information.description", ""));
        } else {
            fields.push_back("uploader=unknown");
        }
        // The server's rest is appended to the error, so its message shows on the row.
        const GalleryReply item = ParseGalleryReply(m_host.PostFields(m_job.galleryUrl + "/download/reg/add_item.php", fields));
        if (!item.ok())
            return "Error:Write DB Failed=" + item.rest;
        m_reports.rowState(m_index, 100, "[100%]Successful!", TFrmBatchUploadQuorvel::kGreen);
        deleteFiles();
        return {};
    }

    // Shows the step on the row; false once the run was cancelled.
    bool show(int percent, std::string text) {
        // Reads the atomic flag that the main thread clears in cancel or in the form's destructor.
        if (!m_job.running)
            return false;
        m_reports.rowState(m_index, percent, std::move(text), TFrmBatchUploadQuorvel::kGrey);
        return true;
    }

    GalleryReply upload(const std::string& file) {
        return ParseGalleryReply(m_host.UploadFile(m_job.app, file, m_job.galleryUrl + "/download/reg/add_file.php"));
    }

    void deleteFiles() {
        removeFile(m_zip);
        removeFile(m_preview);
        removeFile(m_thumb);
    }

    BatchUploadJob& m_job;
    GalleryUploadHost& m_host;
    const BatchUploadReports& m_reports;
    int m_index;
    std::string m_zip;
    std::string m_preview;
    std::string m_thumb;
};

// "[percent%  counter/total]".
std::string counted(long percent, int counter, int total) {
    std::string text = "[";
    text.append(std::to_string(percent)).append("%  ").append(std::to_string(counter));
    text.append("/").append(std::to_string(total)).append("]");
    return text;
}

} // namespace

// Splits at the first '|': "ok|/files/a.zip" gives status "ok" and rest "/files/a.zip". A reply
// without '|' is all status with an empty rest, so ok() holds only when the whole reply is "ok".
GalleryReply ParseGalleryReply(std::string_view reply) {
    const std::size_t bar = reply.find('|');
    if (bar == std::string_view::npos)
        return {std::string(reply), {}};
    return {std::string(reply.substr(0, bar)), std::string(reply.substr(bar + 1))};
}

bool GalleryReply::ok() const { return kStrings::eq(status, "ok"); }

// A trimmed author wins. Otherwise the title's text after its first "by" is trimmed and used:
// "Rain by Studio" gives "Studio", and "Hobby Lane" gives "Lane" because the letters match inside
// the word. Without either, the result is empty.
std::string GalleryUploader(std::string_view author, std::string_view title) {
    std::string uploader = kStrings::Trim(author);
    if (uploader.empty()) {
        if (const std::size_t by = title.find("by"); by != std::string_view::npos)
            uploader = kStrings::Trim(title.substr(by + 2));
    }
    return uploader;
}

void RunBatchUpload(BatchUploadJob& job, GalleryUploadHost& host, const BatchUploadReports& reports) {
    const int count = static_cast<int>(job.rows.size());
    int counter = 0;
    int i = 0;
    // Once running is cleared the loop stops before the next row, and i then names the first row
    // that was not begun.
    for (; i < count && job.running; ++i) {
        // Clears the busy mark that showRowState set on the previous row; for a skipped or
        // unchecked row the post changes nothing visible.
        if (i > 0)
            reports.busyOff(i - 1);
        const BatchUploadJob::Row& row = job.rows[static_cast<std::size_t>(i)];
        if (!row.checked)
            continue;
        ++counter;
        // The percent follows the row's position, not the checked count: row 3 of 8 gives
        // roundHalfEven(37.5), which is 38.
        const long percent = static_cast<long>(kit::roundHalfEven(100.0 * (i + 1) / count));
        std::string text = counted(percent, counter, job.total);
        text.append("  Uploading ").append(row.title).append(" ...");
        reports.overall(static_cast<float>(percent), std::move(text));
        // A row that fails these checks still counts toward counter but gets no row report at all.
        const std::string title = kStrings::Trim(row.title);
        const std::string descriptor = row.folder + job.descriptorName;
        if (title.empty() || !FileIO::DirectoryExists(row.folder) || !FileIO::FileExists(descriptor))
            continue;
        RowUpload(job, host, reports, i).run(title, row.folder, descriptor);
    }
    // The row the run stopped on: the last one, or the one it was cancelled on.
    if (i > 0)
        reports.busyOff(i - 1);
    // The bar goes to 100 even after a cancel, and counter then holds the checked rows reached
    // before the stop.
    reports.overall(100, counted(100, counter, job.total).append(" Finished"));
    // Cleared before ended is posted, so isRunning is already false while runEnded waits in the
    // queue, and a click in that gap neither cancels nor starts.
    job.running = false;
    reports.ended();
}

} // namespace Lumivo
