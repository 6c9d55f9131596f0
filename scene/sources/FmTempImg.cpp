/*
 * Holds the image pickers used by setting pages and a checkerboard to preview them on. TFmTempBase
 * turns paths between absolute and relative to the current theme folder. TFmTempImg keeps the
 * picture's relative path, shows it in an edit field and previews the file when it exists. A
 * picture chosen from outside the theme folder is first copied in with CopyIntoThemeFolder.
 * TFmTempImgCap adds an "Icon" caption, a narrower preview and a start folder for the file dialog.
 */
#include "scene/sources/FmTempImg.h"

#include "scene/sources/FmSettingPageBase.h"

#include "shared/FileIO.h"
#include "shared/KFiles.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/kStrings.h"
#include "shared/uKdSimpleImage.h"

#include "kit/gfx/Canvas.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Form.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"

#include <algorithm>

namespace uKdDataSource {

namespace {

using kit::Align;

constexpr float kRowHeight = 30;
constexpr float kSquare = 8; // the checkerboard's squares, dips
constexpr float kCapPreviewWidth = 140;

// The background a picture's transparent parts show through.
class TCheckerboard final : public kit::Control {
protected:
    // Paints white first, then grey squares every other cell. Each row starts one square further
    // in than the one before, so for row y=8, int(8/8)%2 is 1 and x starts at 8. Squares at the
    // right and bottom edges are cut at the control's size.
    void paint(kit::Canvas& canvas) override {
        kit::Brush light;
        light.color = kit::MakeColor(255, 255, 255);
        kit::Brush dark;
        dark.color = kit::MakeColor(204, 204, 204);
        canvas.fillRect(localRect(), light, paintOpacity());
        for (float y = 0; y < height(); y += kSquare)
            for (float x = (static_cast<int>(y / kSquare) % 2) * kSquare; x < width(); x += 2 * kSquare)
                canvas.fillRect(kit::RectF{x, y, std::min(x + kSquare, width()), std::min(y + kSquare, height())},
                                dark, paintOpacity());
    }
};

// What the platform's picture codecs read.
const kit::FileFilter kPictureFilter{"Images", "*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.tif;*.tiff;*.ico"};

// Compares whole file contents byte for byte. A file that cannot be read counts as different.
bool SameContent(std::string_view a, std::string_view b) {
    const auto left = FileIO::ReadBytes(a);
    const auto right = FileIO::ReadBytes(b);
    return left && right && *left == *right;
}

} // namespace

// --- TFmTempBase

TFmTempBase::TFmTempBase() {
    setSize({kDesignWidth, kDesignHeight});
}

std::string TFmTempBase::RootPath() const {
    // With no theme folder the result is empty, not a bare delimiter.
    return KPath::curRootPath.empty() ? std::string() : FileIO::WithTrailingDelimiter(KPath::curRootPath);
}

std::string TFmTempBase::FullPath(std::string_view path) const {
    // An absolute path is passed through unchanged. A relative one is resolved by KPath.
    return FileIO::IsAbsolutePath(path) ? std::string(path) : KPath::kfullPath(path);
}

std::string TFmTempBase::ShortPath(std::string_view path) const {
    return KPath::kshortPath(path);
}

std::string CopyIntoThemeFolder(std::string_view file, std::string_view rootPath) {
    // The target takes the source file's name inside the theme folder.
    std::string target = std::string(rootPath) + KPath::ExtractFileName(file);
    if (FileIO::FileExists(target)) {
        if (SameContent(file, target))
            return target;
        // Never over a different file of the theme's (its preview, another icon).
        target = KFiles::GetNoOverlapFilename(target);
    }
    // A failed copy gives an empty string, and the caller then keeps the original path.
    return KFiles::CopyOneFile(file, target) ? target : std::string();
}

// --- TFmTempImg

TFmTempImg::TFmTempImg(kit::Dialogs& dialogs) : m_dialogs(dialogs) {
    setName("FmTempImg");
    lyPath = &addPlaced<kit::Layout>({.name = "lyPath", .align = Align::Top, .size = {0, kRowHeight}});
    sbtImport = &lyPath->addPlaced<kit::Button>(
        {.name = "sbtImport", .align = Align::Right, .size = {64, 0}, .margins = {4, 4, 0, 4}, .text = "select"});
    sbtImport->onClick = [this](kit::Control&) { sbtImportClick(); };
    sbtClear = &lyPath->addPlaced<kit::Button>(
        {.name = "sbtClear", .align = Align::Right, .size = {64, 0}, .margins = {4, 4, 0, 4}, .text = "Clear"});
    sbtClear->onClick = [this](kit::Control&) { sbtClearClick(); };
    sbtClear->setVisible(false);
    edtSrcClear = &lyPath->addPlaced<kit::Button>(
        {.name = "edtSrcClear", .align = Align::Right, .size = {22, 0}, .margins = {0, 4, 0, 4}});
    // The programs' close glyph, or a multiplication sign where the program has no glyphs.
    edtSrcClear->setPictureOrText("close", "\xC3\x97");
    edtSrcClear->onClick = [this](kit::Control&) { sbtClearClick(); };
    edtSrc = &lyPath->addPlaced<kit::Edit>({.name = "edtSrc", .align = Align::Client, .margins = {0, 4, 0, 4}});
    // Runs on every edit. SetSrc writes the text back with Notify::No, so the handler does not
    // loop.
    edtSrc->onChangeTracking = [this](kit::Control&) { SetSrc(edtSrc->text()); };

    Rectangle1 = &addPlaced<TCheckerboard>({.name = "Rectangle1", .align = Align::Client, .margins = {0, 4, 0, 0}});
    img = &Rectangle1->addPlaced<uKdSimpleImage::TKdSimpleImage>({.name = "img", .align = Align::Client});
    img->setWrapMode(uKdSimpleImage::TkdImageWrapMode::Fit);
    img->onClick = [this](kit::Control&) { sbtImportClick(); };
    // Called with the class name because a constructor cannot reach a derived override.
    // TFmTempImgCap sets its own caption for that reason.
    TFmTempImg::refreshLang();
}

void TFmTempImg::SetSrc(std::string_view value) {
    // The path is stored relative to the theme folder when it lies inside it.
    FSrc = ShortPath(value);
    edtSrc->setText(FSrc, kit::Notify::No);
    const std::string full = FullSrc();
    try {
        // A blank or missing file clears the preview. A file that fails to load is ignored, and
        // the path stays set while OnSrcChanged still fires.
        img->setSrc(!kStrings::Trim(full).empty() && FileIO::FileExists(full) ? full : std::string());
    } catch (...) {
    }
    if (OnSrcChanged)
        OnSrcChanged(*this);
}

void TFmTempImg::sbtImportClick() {
    kit::FileRequest request;
    request.filters = {kPictureFilter};
    request.initialFolder = InitialFolder();
    // The dialog is owned by the hosting form's window when the frame sits on one.
    if (auto* form = dynamic_cast<kit::Form*>(host()))
        request.owner = form->window().handle();
    const std::optional<std::string> chosen = m_dialogs.openFile(request);
    // A cancelled dialog or a vanished file leaves the picture as it was.
    if (!chosen || !FileIO::FileExists(*chosen))
        return;
    std::string path = *chosen;
    const std::string root = RootPath();
    // A file already under the theme folder is used where it is.
    if (!kStrings::SameBeginStr(path, root)) {
        const std::string copy = CopyIntoThemeFolder(path, root);
        if (!copy.empty())
            path = copy;
    }
    SetSrc(path);
}

void TFmTempImg::refreshLang() {
    sbtImport->setText(KLang::lang("select"));
    sbtClear->setText(KLang::lang("Clear"));
}

// --- TFmTempImgCap

TFmTempImgCap::TFmTempImgCap(kit::Dialogs& dialogs) : TFmTempImg(dialogs) {
    setName("FmTempImgCap");
    // As wide as the pages' captions: the path lines up with the fields above it.
    lbIcon = &lyPath->addPlaced<kit::Label>({.name = "lbIcon",
                                             .align = Align::Left,
                                             .size = {TFmSettingPageBase::kCaptionWidth, 0},
                                             .margins = {0, 4, 4, 4},
                                             .text = "Icon"});
    // The preview becomes a fixed 140-dip column on the right instead of filling the frame.
    Rectangle1->setAlign(Align::Right);
    Rectangle1->setWidth(kCapPreviewWidth);
    lbIcon->setText(KLang::lang("Icon"));
}

void TFmTempImgCap::refreshLang() {
    TFmTempImg::refreshLang();
    lbIcon->setText(KLang::lang("Icon"));
}

std::string TFmTempImgCap::InitialFolder() const {
    const std::string root = RootPath();
    if (root.empty())
        return {};
    // The result is empty when there is no theme folder or it has no "Icons" folder, so the dialog
    // falls back to the system's choice.
    const std::string icons = root + "Icons";
    return FileIO::DirectoryExists(icons) ? icons : std::string();
}

} // namespace uKdDataSource
