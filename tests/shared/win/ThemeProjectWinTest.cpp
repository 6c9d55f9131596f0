// The theme project's Windows side: the preview thumbnail through GDI+, and instance folders
// deleted through the shell only where the verdict allows.
#include "shared/win/KGraphicBmp.h"
// Everything below needs the declarations of windows.h.
#include "tests/shared/TempFolder.h"
#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/ThemeProject.h"
#include "base/win/GdiplusSession.h"
#include "shared/win/SerialWorker.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace ThemeProject;

namespace {

// What the designer does after "makePreview": a fresh thumbnail of the renderer's picture.
TEST(ThemeProjectWin, PreviewThumbnailIs300PixelsWide) {
    const Win::GdiplusSession gdiplus;
    TempFolder folder;
    const std::string project = FileIO::WithTrailingDelimiter(folder.path());
    EXPECT_FALSE(MakePreviewThumb(project)) << "no preview yet";
    EXPECT_FALSE(FileIO::PathExists(project + "preview_thumb.jpg"));

    const KGraphic::BitmapPtr preview = KGraphic::NewBitmap({1280, 720});
    ASSERT_TRUE(preview && KGraphic::SaveBitmap(*preview, project + "preview.jpg"));
    ASSERT_TRUE(MakePreviewThumb(project));
    KGraphic::BitmapPtr thumb;
    ASSERT_TRUE(KGraphic::safeBmpLoadFile(thumb, PreviewPicture(project), false));
    EXPECT_EQ(PreviewPicture(project), project + "preview_thumb.jpg");
    EXPECT_EQ(thumb->GetWidth(), 300u);
    EXPECT_EQ(thumb->GetHeight(), 169u);
}

// The form's removal, carried out: whatever an instance's "path" says, only its own copy below
// Res\ goes to the recycle bin.
TEST(ThemeProjectWin, RemovingInstancesDeletesOnlyTheirOwnCopies) {
    TempFolder folder;
    const std::string project = FileIO::WithTrailingDelimiter(folder / "Theme");
    const std::string victim = folder / "victim";
    ASSERT_TRUE(FileIO::WriteBytesAtomic(victim + "\\keep.txt", "keep"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "Res\\fire\\item.json", "{}"));
    ASSERT_TRUE(FileIO::WriteBytesAtomic(project + "Res\\keep.txt", "keep"));
    const char* keys[] = {"particle1", "particle2", "particle3", "particle4", "particle5"};
    const std::string paths[] = {"..\\victim\\", "Res\\..\\..\\victim", victim, "Res\\", "Res\\fire\\"};
    Json tree = Json::object();
    for (std::size_t i = 0; i < std::size(keys); ++i)
        tree["effects"]["particles"][keys[i]] = {{"path", paths[i]}};
    for (const char* key : keys) {
        const Removal removal = RemoveInstance(tree, project, EffectGroup::Particles, key);
        EXPECT_TRUE(removal.removed) << key;
        if (removal.verdict == FolderVerdict::Delete)
            KFiles::myRemoveDir_Thread(removal.folderToDelete);
    }
    ASSERT_TRUE(Win::ShellWorker().waitIdleFor(std::chrono::seconds(10)));
    EXPECT_EQ(FileIO::ReadBytes(victim + "\\keep.txt"), "keep");
    EXPECT_EQ(FileIO::ReadBytes(project + "Res\\keep.txt"), "keep");
    EXPECT_FALSE(FileIO::PathExists(project + "Res\\fire"));
}

} // namespace
