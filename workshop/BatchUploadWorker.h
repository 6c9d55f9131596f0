// The batch upload's worker: for each checked row, the packing, the three uploads and the item's
// description, in order; it reports through callbacks that post to the main thread.
#pragma once

#include "workshop/FrmBatchUploadQuorvel.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace Lumivo {

// A run's inputs, taken on the main thread when it starts; running is cleared there to cancel.
struct BatchUploadJob {
    struct Row {
        std::string title;
        std::string folder;
        bool checked = false;
    };
    std::vector<Row> rows;
    int total = 0; // checked rows
    std::string app;
    std::string tid;
    std::string descriptorName;
    bool isAssetTheme = true;
    int rating = 4;
    std::string galleryUrl;
    std::string cacheFolder;
    std::atomic<bool> running{true};
};

struct BatchUploadReports {
    std::function<void(int row, int percent, std::string text, kit::AlphaColor color)> rowState;
    std::function<void(int row)> busyOff;
    std::function<void(float percent, std::string text)> overall;
    std::function<void()> ended;
};

// Runs on the worker thread; ends with reports.ended.
void RunBatchUpload(BatchUploadJob& job, GalleryUploadHost& host, const BatchUploadReports& reports);

} // namespace Lumivo
