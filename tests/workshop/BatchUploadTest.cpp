// The batch upload window on a headless form, with a host that records the packing and the
// transfers and answers them as scripted; the worker runs when the test lets it.
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "workshop/FrmBatchUploadQuorvel.h"
#include "kit/time/ManualClock.h"
#include "kit/time/ManualDispatcher.h"
#include "kit/time/ManualTimerService.h"
#include "kit/ui/HeadlessWindow.h"
#include "kit/widgets/ListBox.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Lumivo::TFrmBatchUploadQuorvel;
// Site root handed to the form; the expected upload and post URLs are built by appending the
// download/reg paths to it.
constexpr const char* kSite = "http://gallery.test";

// Gallery host that appends one line per call to calls, answers from replies or with a default
// success, and only queues background work until RunBackground runs it on the calling thread.
class ScriptedHost final : public Lumivo::GalleryUploadHost {
public:
    Lines calls;
    // A key that is absent gives the default success reply, so each case only scripts the one
    // transfer it makes fail.
    std::map<std::string, std::string> replies; // by the uploaded file's name, or the post's first field
    // PackFolder refuses this one folder and writes no package for it.
    std::string packFails; // the folder whose packing writes nothing
    // Lets a case act at a known point of the run: host.calls.size() counts the calls made so far,
    // including the current upload.
    std::function<void()> duringUpload; // runs inside each upload, as the main thread would meanwhile
    std::vector<std::function<void()>> background;

    bool PackFolder(const std::string& folder, const std::string& packFile) override {
        calls.push_back("Pack " + folder);
        // The comparison comes first, so the refused folder never reaches the write; any other
        // folder gets a small placeholder package that the following upload reads.
        return folder != packFails && FileIO::WriteBytesAtomic(packFile, "zip of " + folder);
    }
    std::string UploadFile(const std::string& app, const std::string& file, const std::string& url) override {
        // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, so a bare
        // name is kept whole; "/x/Cache/Lake.zip" becomes "Lake.zip".
        const std::string name = file.substr(file.find_last_of("\\/") + 1);
        calls.push_back("Upload " + app + " " + name + " " + url);
        if (duringUpload)
            duringUpload();
        const auto scripted = replies.find(name);
        // The default reply "OK|/files/<name>" carries the stored path after the bar, which the
        // form posts back as file_path, preview_path and preview_thumb_path.
        return scripted != replies.end() ? scripted->second : "OK|/files/" + name;
    }
    std::string PostFields(const std::string& url, const std::vector<std::string>& fields) override {
        std::string line = "Post " + url;
        for (const std::string& f : fields)
            line += "\n" + f;
        calls.push_back(line);
        // Posts are matched by their first field, such as "title=A", so a case can refuse one
        // item's post while every other item gets "ok|12".
        const auto scripted = replies.find(fields.empty() ? "" : fields.front());
        return scripted != replies.end() ? scripted->second : "ok|12";
    }
    // Nothing runs here, so a case can click, refill or destroy the form before the worker starts.
    void RunInBackground(std::function<void()> work) override { background.push_back(std::move(work)); }
    void RunBackground() {
        // The queue is moved out first, so work queued while this pass runs waits for a later call
        // instead of being appended to the vector being iterated.
        auto work = std::move(background);
        background.clear();
        for (auto& w : work)
            w();
    }
};

class BatchUploadTest : public ::testing::Test {
protected:
    // Each test gets a fresh form over the headless services and the scripted host, using the temp
    // folder (with a trailing delimiter) as its base folder.
    BatchUploadTest() {
        form = std::make_unique<TFrmBatchUploadQuorvel>(services, host, kSite, temp.path() + Delim());
        form->hostAppName = "Lumivo";
        form->Tid = "11";
    }

    static std::string Delim() { return std::string(1, FileIO::PathDelimiter()); }
    // A theme folder with its descriptor (unless descriptor is empty) and both pictures.
    std::string Folder(const std::string& name, const std::string& descriptor = "{}",
                       const std::string& descriptorName = "theme.json") {
        // The folder sits at themes/<name>/ under the temp folder and is returned with a trailing
        // delimiter; the form appends file names directly to it.
        const std::string folder = temp / ("themes/" + name) + Delim();
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "preview.jpg", "preview"));
        EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + "preview_thumb.jpg", "thumb"));
        // An empty descriptor leaves the folder without one, which the Bare and Theme rows rely
        // on.
        if (!descriptor.empty()) {
            EXPECT_TRUE(FileIO::WriteBytesAtomic(folder + descriptorName, descriptor));
        }
        return folder;
    }
    // Starts the run, runs the queued worker to its end, then delivers what it queued on the
    // dispatcher; the final row texts and the button state only appear after that last step.
    void Run() {
        form->btBeginUploadClick();
        host.RunBackground();
        dispatcher.processPending();
    }
    // All rows share one list box, reached through the first row; at(0) throws if there are no
    // rows, and the cast throws std::bad_cast if the control is not a ListBox.
    kit::ListBox& List() { return dynamic_cast<kit::ListBox&>(*form->rows().at(0)->listBox()); }
    Lines RowTexts() {
        Lines texts;
        for (const Lumivo::UploadRow* row : form->rows())
            texts.push_back(row->stateText());
        return texts;
    }
    // Packages are built under <base>/Quorvel/Cache/; a finished run leaves no package there.
    std::string Cache() { return temp.path() + Delim() + "Quorvel" + Delim() + "Cache" + Delim(); }

    // Members are built in declaration order (clock, timers, dispatcher, services, host, form) and
    // destroyed in reverse, so the form goes before the host and services it was given.
    TempFolder temp;
    // The manual clock starts at 1000 and only moves when a test moves it.
    kit::ManualClock clock{1000};
    kit::ManualTimerService timers{clock};
    kit::ManualDispatcher dispatcher{timers};
    kit::HeadlessWindowFactory windows;
    kit::FormServices services{windows, clock, dispatcher, {}};
    ScriptedHost host;
    std::unique_ptr<TFrmBatchUploadQuorvel> form;
};

TEST_F(BatchUploadTest, FillsCheckedRowsAndTheKeysCheckUncheckAndInvert) {
    EXPECT_EQ(form->form().caption(), "Batch Upload to Quorvel");
    // Fill checks every row and keeps each folder as the row's tag string.
    form->Fill({{"One", "/a/"}, {"Two", "/b/"}, {"Three", "/c/"}});
    ASSERT_EQ(form->rows().size(), 3u);
    EXPECT_EQ(form->rows()[1]->tagString(), "/b/");
    const auto checks = [this] {
        std::string marks;
        for (const Lumivo::UploadRow* row : form->rows())
            marks += row->isChecked() ? 'x' : '-';
        return marks;
    };
    EXPECT_EQ(checks(), "xxx");
    List().setFocus();
    kit::HeadlessWindow& window = kit::HeadlessWindow::of(form->form());
    // With the list focused, Alt+A clears every check, Ctrl+X inverts them (one checked of three
    // becomes "x-x"), and Ctrl+A checks all.
    window.keyDown('A', {kit::ShiftKey::Alt});
    EXPECT_EQ(checks(), "---");
    form->rows()[1]->setChecked(true);
    window.keyDown('X', {kit::ShiftKey::Ctrl});
    EXPECT_EQ(checks(), "x-x");
    window.keyDown('A', {kit::ShiftKey::Ctrl});
    EXPECT_EQ(checks(), "xxx");

    // AddToListBox replaces the rows, leaving only the one it adds.
    form->AddToListBox("Solo", "/s/");
    ASSERT_EQ(form->rows().size(), 1u);
    EXPECT_EQ(form->rows()[0]->text(), "Solo");
}

TEST_F(BatchUploadTest, UploadsEachCheckedRowInOrderAndPostsItsFields) {
    const std::string sunset = Folder("Sunset", R"({"information":{"author":"","description":"Warm sky"}})");
    const std::string skipped = Folder("Skipped");
    // Without a descriptor this row makes no host call and keeps an empty state text, but it still
    // counts among the checked rows in the progress label.
    const std::string bare = Folder("Bare", "");
    const std::string lake = Folder("Lake", R"({"information":{"author":" Ann ","description":""}})");
    form->Fill({{"Sunset by Fox", sunset}, {"Skipped", skipped}, {"Bare", bare}, {"Lake", lake}});
    // An unchecked row is passed over without a call, and it is not counted in the progress label.
    form->rows()[1]->setChecked(false);
    form->setRating(3);
    Lines labels;
    // Delivering pending updates inside each upload lets labels capture the progress text as the
    // worker sets it.
    host.duringUpload = [&] {
        dispatcher.processPending();
        labels.push_back(form->percentText());
    };
    form->btBeginUploadClick();
    EXPECT_EQ(form->buttonText(), "Cancel");
    // Before the worker runs, the label already shows the preparing text at 1%.
    EXPECT_EQ(form->percentText(), "[1%] Preparing to upload ...");
    host.RunBackground();
    dispatcher.processPending();

    const std::string file = std::string(kSite) + "/download/reg/add_file.php";
    const std::string item = std::string(kSite) + "/download/reg/add_item.php";
    // "Sunset by Fox" becomes Sunset_by_Fox in file names and "Sunset,by,Fox" as keywords; with an
    // empty author the uploader is Fox, while Lake's author " Ann " is trimmed to Ann.
    EXPECT_EQ(host.calls, (Lines{
                              "Pack " + sunset,
                              "Upload lumivo Sunset_by_Fox.zip " + file,
                              "Upload lumivo Sunset_by_Fox.jpg " + file,
                              "Upload lumivo Sunset_by_Fox_thumb.jpg " + file,
                              "Post " + item + "\ntitle=Sunset by Fox\ntid=11\nfile_path=/files/Sunset_by_Fox.zip"
                                               "\npreview_path=/files/Sunset_by_Fox.jpg"
                                               "\npreview_thumb_path=/files/Sunset_by_Fox_thumb.jpg"
                                               "\nfilename=Sunset_by_Fox\nfilesize=0.0M\nkeywords=Sunset,by,Fox"
                                               "\nrating=3\nuploader=Fox\ndescription=Warm sky",
                              "Pack " + lake,
                              "Upload lumivo Lake.zip " + file,
                              "Upload lumivo Lake.jpg " + file,
                              "Upload lumivo Lake_thumb.jpg " + file,
                              "Post " + item + "\ntitle=Lake\ntid=11\nfile_path=/files/Lake.zip"
                                               "\npreview_path=/files/Lake.jpg\npreview_thumb_path=/files/Lake_thumb.jpg"
                                               "\nfilename=Lake\nfilesize=0.0M\nkeywords=Lake\nrating=3"
                                               "\nuploader=Ann\ndescription=",
                          }));
    // Counted among the checked rows, moved along all of them.
    EXPECT_EQ(labels.at(0), "[25%  1/3]  Uploading Sunset by Fox ...");
    // Lake is the fourth of four rows, so 4/4 gives 100% while its count is 3 of 3 checked rows;
    // Sunset, the first of four, gave 25%.
    EXPECT_EQ(labels.at(3), "[100%  3/3]  Uploading Lake ...");
    // The Bare row keeps an empty text, just like the unchecked one.
    EXPECT_EQ(RowTexts(), (Lines{"[100%]Successful!", "", "", "[100%]Successful!"}));
    EXPECT_EQ(form->rows()[0]->stateColor(), TFrmBatchUploadQuorvel::kGreen);
    EXPECT_EQ(form->rows()[0]->percent(), 100);
    EXPECT_FALSE(form->rows()[3]->isBusy());
    EXPECT_EQ(form->percentText(), "[100%  3/3] Finished");
    EXPECT_EQ(form->progress(), 100);
    EXPECT_EQ(form->buttonText(), "Start Upload");
    EXPECT_TRUE(form->buttonEnabled());
    EXPECT_FALSE(form->isRunning());
    EXPECT_FALSE(FileIO::FileExists(Cache() + "Lake.zip"));
}

// A failing step marks its own row red and the run goes on with the next row.
// The overall percent is rounded by the system's rule: the first of eight rows is 12.5 %.
TEST_F(BatchUploadTest, OverallPercentRoundsItsTiesToEven) {
    std::vector<TFrmBatchUploadQuorvel::Source> rows = {{"One", Folder("One")}};
    for (int i = 0; i < 7; ++i)
        rows.emplace_back("Missing", temp / "missing" + Delim());
    form->Fill(rows);
    std::string label;
    host.duringUpload = [&] {
        dispatcher.processPending();
        // Overwritten at each upload, so label keeps the text seen during the last upload of the
        // run.
        label = form->percentText();
    };
    Run();
    EXPECT_EQ(label, "[12%  1/8]  Uploading One ...");
}

TEST_F(BatchUploadTest, AFailedStepShowsItsErrorOnItsRowAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::function<void(ScriptedHost&, const std::string& folder)> fault;
        std::string text;
    };
    const Case cases[] = {
        {"pack", [](ScriptedHost& h, const std::string& f) { h.packFails = f; }, "Error:Pack Failed"},
        {"no preview", [](ScriptedHost&, const std::string& f) {
             const std::string preview = f + "preview.jpg";
             // The path goes through std::u8string so that its bytes are read as UTF-8 rather than
             // in the narrow system encoding.
             std::filesystem::remove(std::filesystem::path(std::u8string(preview.begin(), preview.end())));
         },
         "Error:Preview Copy Failed"},
        {"package refused", [](ScriptedHost& h, const std::string&) { h.replies["A.zip"] = "Error|HTTP 500"; },
         "Error:Pack Upload Failed"},
        {"broken preview transfer", [](ScriptedHost& h, const std::string&) { h.replies["A.jpg"] = "Error|broken"; },
         "Error:Preview Upload Failed"},
        {"thumb without a bar", [](ScriptedHost& h, const std::string&) { h.replies["A_thumb.jpg"] = "denied"; },
         "Error:Preview Thumb Upload Failed"},
        {"item refused", [](ScriptedHost& h, const std::string&) { h.replies["title=A"] = "fail|title taken"; },
         "Error:Write DB Failed=title taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh host clears the calls, replies and hooks left by the previous case
        // while keeping the object the form holds.
        host = ScriptedHost{};
        const std::string a = Folder("A");
        const std::string b = Folder("B");
        form->Fill({{"A", a}, {"B", b}});
        // The fault is applied after A's folder exists, so the "no preview" case can delete a file
        // that Folder has just written.
        c.fault(host, a);
        Run();
        // A's failure does not stop the run: B still succeeds, and A's text names the step that
        // failed, followed by any reason the server gave after the bar.
        EXPECT_EQ(RowTexts(), (Lines{c.text, "[100%]Successful!"}));
        EXPECT_EQ(form->rows()[0]->stateColor(), TFrmBatchUploadQuorvel::kRed);
        EXPECT_EQ(form->rows()[0]->percent(), 0);
        // The theme folders are removed, so the next case's Folder call starts from an empty tree.
        FileIO::RemoveTree(temp / "themes");
    }
}

TEST_F(BatchUploadTest, AssetFoldersAreDescribedByItemJsonAndUploadedByUnknown) {
    // With isAssetTheme false, the descriptor read is item.json; the Theme folder, which only has
    // theme.json, is then passed over without a call.
    form->isAssetTheme = false;
    const std::string asset = Folder("Gem", R"({"information":{"author":"Ann"}})", "item.json");
    const std::string theme = Folder("Theme");
    form->Fill({{"Gem", asset}, {"Theme", theme}});
    Run();
    ASSERT_EQ(host.calls.size(), 5u);
    // The rating defaults to 4 when setRating is never called, and the uploader is "unknown" even
    // though item.json names an author.
    EXPECT_EQ(host.calls[4].substr(host.calls[4].find("\nrating=")), "\nrating=4\nuploader=unknown");
    EXPECT_EQ(RowTexts(), (Lines{"[100%]Successful!", ""}));
}

// Closing only hides the window: the run goes on, and the button cancels it between steps.
TEST_F(BatchUploadTest, ClosingHidesTheWindowWhileItsRunGoesOnAndCancelStopsBeforeTheNextStep) {
    form->Fill({{"A", Folder("A")}, {"B", Folder("B")}});
    form->form().show();
    host.duringUpload = [this] {
        // Two calls means A's pack and A's package upload; closing here checks that the run
        // continues after the window is hidden.
        if (host.calls.size() == 2) {
            form->form().close();
            EXPECT_FALSE(form->form().isVisible());
            EXPECT_TRUE(form->isRunning());
        }
        // Seven calls means A's five calls plus B's pack and package upload, so the click cancels
        // inside B's first transfer.
        if (host.calls.size() == 7)
            form->btBeginUploadClick();
    };
    form->btBeginUploadClick();
    host.RunBackground();
    // Until the dispatcher delivers the worker's end, the button stays disabled and shows the
    // cancelling text.
    EXPECT_EQ(form->buttonText(), "Cancelling...");
    EXPECT_FALSE(form->buttonEnabled());
    dispatcher.processPending();
    EXPECT_EQ(host.calls.size(), 7u); // A whole, then B's package; nothing after it
    // B keeps the last state text it was given before the cancel and is never marked failed.
    EXPECT_EQ(RowTexts(), (Lines{"[100%]Successful!", "[30%][0.0M]Uploading Zip File..."}));
    EXPECT_EQ(form->buttonText(), "Start Upload");
    EXPECT_TRUE(form->buttonEnabled());

    // A new run after the cancelled one goes through.
    host.duringUpload = nullptr;
    Run();
    EXPECT_EQ(RowTexts(), (Lines{"[100%]Successful!", "[100%]Successful!"}));
}

// Cancelled on a row between others, the run leaves that row still, not only the last one.
TEST_F(BatchUploadTest, CancellingOnAMiddleRowLeavesNoRowBusy) {
    form->Fill({{"A", Folder("A")}, {"B", Folder("B")}, {"C", Folder("C")}});
    std::vector<bool> busyWhileUploading;
    host.duringUpload = [this, &busyWhileUploading] {
        dispatcher.processPending();
        if (host.calls.size() == 7) { // B's package
            // A has finished and B is in progress, so only B should be busy at the moment of the
            // cancel.
            busyWhileUploading = {form->rows()[0]->isBusy(), form->rows()[1]->isBusy()};
            form->btBeginUploadClick();
        }
    };
    form->btBeginUploadClick();
    host.RunBackground();
    dispatcher.processPending();

    EXPECT_EQ(busyWhileUploading, (std::vector<bool>{false, true}));
    EXPECT_EQ(RowTexts(), (Lines{"[100%]Successful!", "[30%][0.0M]Uploading Zip File...", ""}));
    // The finished label counts the two rows the run reached out of three checked rows.
    EXPECT_EQ(form->percentText(), "[100%  2/3] Finished");
    for (const Lumivo::UploadRow* row : form->rows())
        EXPECT_FALSE(row->isBusy()) << row->text();
}

// The worker reports on rows by their place: a refill while it goes, cancelling included, would
// put its texts on other folders.
TEST_F(BatchUploadTest, TheRowsOfARunStayUntilItsWorkerEnds) {
    form->Fill({{"A", Folder("A")}});
    form->btBeginUploadClick();
    form->Fill({{"B", Folder("B")}});
    // The second click cancels the run, so the form reports not running, but the queued worker
    // still holds the old rows.
    form->btBeginUploadClick(); // cancels; the worker has not stopped yet
    EXPECT_FALSE(form->isRunning());
    // While that worker has not ended, Fill is ignored and the rows stay as they were.
    form->Fill({{"B", Folder("B")}});
    ASSERT_EQ(form->rows().size(), 1u);
    EXPECT_EQ(form->rows()[0]->text(), "A");

    host.RunBackground();
    dispatcher.processPending();
    // Once the worker has ended and its updates are delivered, Fill replaces the rows again.
    form->Fill({{"B", Folder("B")}});
    ASSERT_EQ(form->rows().size(), 1u);
    EXPECT_EQ(form->rows()[0]->text(), "B");
}

TEST_F(BatchUploadTest, AWorkerOutlivingItsWindowDoesNothingAndReportsNowhere) {
    form->Fill({{"A", Folder("A")}});
    form->btBeginUploadClick();
    // The form is destroyed while its worker is still queued; the worker must then make no host
    // call and touch no destroyed row.
    form.reset();
    host.RunBackground();
    dispatcher.processPending();
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
