/*
 * Tests KZip::CommonUnPack on Windows. The fixture installs a presenter that records each message
 * with its style and returns a set answer. It builds deflated packages in a temp folder with
 * ZipArchive::Writer. CommonUnPack answers "false" on failure and "" on success, and shows a
 * message only when its last argument is true.
 */
#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "tests/shared/ZipTestFiles.h"
#include "shared/KUtils.h"
#include "shared/KZip.h"

#include <gtest/gtest.h>

using namespace ZipTestFiles;

namespace {

// Unlike a last-only record, this keeps every message and style in order, so a test can check that
// exactly one was shown.
class AnsweringPresenter : public KUtils::MsgBoxPresenter {
public:
    int show(const KUtils::MsgBoxRequest& request) override {
        shown.emplace_back(request.text);
        styles.push_back(request.style);
        return answer;
    }
    std::vector<std::string> shown;
    std::vector<std::uint32_t> styles;
    int answer = IDOK;
};

class KZipWin : public testing::Test {
protected:
    void SetUp() override { KUtils::SetMsgBoxPresenter(&presenter); }
    void TearDown() override { KUtils::SetMsgBoxPresenter(nullptr); }

    // Every entry is deflated into root/package.zip, so a second call overwrites the first
    // package.
    std::string package(const Tree& tree) {
        ZipArchive::Writer writer;
        for (const auto& [name, content] : tree)
            writer.addFile(name, content, ZipArchive::Method::Deflate);
        const std::string path = root / "package.zip";
        WriteFile(Native(path), *writer.finish());
        return path;
    }

    AnsweringPresenter presenter;
    TempFolder root;
};

} // namespace

TEST_F(KZipWin, BrokenPackageAnswersFalseAndShowsTheMessageOnlyWhenAsked) {
    // The bytes start with a zip local-header signature but the rest is not a valid archive.
    WriteFile(Native(root / "broken.zip"), "PK\x03\x04 not really");
    EXPECT_EQ(KZip::CommonUnPack(root / "dest", root / "broken.zip", "", "", false, false), "false");
    EXPECT_TRUE(presenter.shown.empty());

    EXPECT_EQ(KZip::CommonUnPack(root / "dest", root / "broken.zip", "", "", false, true), "false");
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"UnCompress package failed."});
    EXPECT_EQ(presenter.styles.at(0) & MB_ICONMASK, static_cast<std::uint32_t>(MB_ICONINFORMATION));
    // A failed unpack leaves no destination folder behind.
    EXPECT_FALSE(std::filesystem::exists(Native(root / "dest")));
}

// The check file exists already, so the presenter is asked, and IDCANCEL must stop the whole
// unpack. img/a.png, which had no conflict, is not written either.
TEST_F(KZipWin, CancelledOverwriteExtractsNothing) {
    const std::string zip = package({{"theme.json", "new"}, {"img/a.png", "png"}});
    WriteTree(root / "dest", {{"theme.json", "old"}});
    presenter.answer = IDCANCEL;
    EXPECT_EQ(KZip::CommonUnPack(root / "dest", zip, "theme.json", "Overwrite?", true, true), "false");
    EXPECT_EQ(presenter.shown,
              std::vector<std::string>{"Overwrite?\n \"" + (root / "dest\\theme.json") + "\""});
    EXPECT_EQ(ReadTree(root / "dest"), (Tree{{"theme.json", "old"}}));
}

// With no check file and messages off, everything is extracted without a question. FilesOnly
// leaves out folder entries before comparing.
TEST_F(KZipWin, ThemeManagerUnpacksSilently) {
    const std::string zip = package({{"theme.json", "{}"}, {"img/a.png", "png"}});
    EXPECT_EQ(KZip::CommonUnPack(root / "dest", zip, "", "", false, false), "");
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(FilesOnly(ReadTree(root / "dest")), (Tree{{"theme.json", "{}"}, {"img/a.png", "png"}}));
}
