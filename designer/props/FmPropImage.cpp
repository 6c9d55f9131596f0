// The picture property rows.
#include "designer/props/FmPropImage.h"

#include "designer/props/PropValueText.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Palette.h"
#include "kit/widgets/WidgetPaint.h"
#include "shared/FileIO.h"
#include "shared/PictureFile.h"
#include "shared/ThemeProject.h"

namespace Tessary {

namespace {

using kit::Align;
// The position boxes reuse this width. A 14-wide caption plus a 66-wide box makes each X or Y pair
// as wide as one button.
constexpr float kButtonWidth = 80;
constexpr float kFieldMargin = 2; // above and below the picture's field
constexpr float kCheckerCell = 8;
// Grey for the "No picture" text drawn in an empty field.
constexpr kit::AlphaColor kPlaceholderText = kit::MakeColor(110, 110, 110);
constexpr kit::AlphaColor kFieldFrame = kit::MakeColor(122, 122, 122); // as the entries' frames

// The picture's field: a framed box, chequered behind a cut-out's transparent parts, with a
// placeholder text while there is no picture.
void PaintPictureField(kit::Canvas& canvas, const kit::RectF& box, float opacity, bool empty,
                       const std::string& placeholder) {
    if (empty) {
        canvas.fillRect(kit::RoundRect(box), kit::solidBrush(kit::palette::kBox), opacity);
        kit::TextSettings centred;
        centred.horzAlign = kit::TextAlign::Center;
        centred.fontColor = kPlaceholderText;
        canvas.fillText(box, placeholder, centred, opacity);
    } else {
        kit::paintCheckerboard(canvas, box, opacity, kCheckerCell);
    }
    // The frame is inset by half a pixel so the one-pixel stroke falls on pixel centres inside the
    // box. For example, a box from 0 to 100 gives a frame from 0.5 to 99.5.
    const kit::RectF frame{box.left + 0.5f, box.top + 0.5f, box.right - 0.5f, box.bottom - 0.5f}; // inside the box
    canvas.drawRect(kit::RoundRect(frame), kit::solidStroke(kFieldFrame), opacity);
}

} // namespace

TFmPropGen_Image_From_Bg::TFmPropGen_Image_From_Bg(TFmAssetItem& owner, const PropServices& services)
    : TFmOptionItemBase(owner, services) {
    // 64 + 24 + 6 = 94: the picture, the button bar and the vertical margins.
    setHeight(kHeight);
    // The title stands beside the picture's top, not in the middle of the tall row.
    titleLabel().setAlign(Align::Left);
    titleLabel().margins().setTop(kFieldMargin);
    // The title is top-aligned with a top margin equal to kFieldMargin, so it lines up with the
    // top of the picture field.
    titleLabel().textSettings().setVertAlign(kit::TextAlign::Leading);
    m_column = &addPlaced<kit::Layout>(
        {.name = "layPicture", .align = Align::Client, .margins = {4, kFieldMargin, 4, kFieldMargin}});
    m_picture = &m_column->addPlaced<kit::Image>(
        {.name = "imgPicture", .align = Align::Top, .size = {0, kPictureHeight}});
    m_picture->setWrapMode(kit::ImageWrapMode::Fit);
    // The field is repainted on every paint. A null bitmap gives the placeholder, translated
    // through lang at paint time.
    m_picture->onPainting = [this](kit::Control& picture, kit::Canvas& canvas, const kit::RectF&) {
        PaintPictureField(canvas, picture.localRect(), picture.paintOpacity(), !m_picture->bitmap(),
                          lang("No picture"));
    };
    m_picture->setCursor(kit::Cursor::HandPoint);
    // Clicking opens the stored file, resolved against the project folder, in the shell. Clicking
    // does nothing while there is no value.
    m_picture->onClick = [this](kit::Control&) {
        if (!value().empty())
            this->services().shell.OpenWithShell(fullpath(value()));
    };
    auto& bar = m_column->addPlaced<kit::Layout>(
        {.name = "layButtons", .align = Align::Top, .size = {0, kButtonBarHeight}, .margins = {0, 4, 0, 0}});
    auto& generate = bar.addPlaced<kit::Button>(
        {.name = "btGenerate", .align = Align::Left, .size = {kButtonWidth, 0}, .margins = {0, 0, 4, 0}});
    generate.setText(lang("Generate"));
    generate.onClick = [this](kit::Control&) { btGenerateClick(); };
    auto& importButton =
        bar.addPlaced<kit::Button>({.name = "btImport", .align = Align::Left, .size = {kButtonWidth, 0}});
    importButton.setText(lang("Import"));
    importButton.onClick = [this](kit::Control&) { btImportClick(); };
}

// A painter still open for the row would call back into it: it is closed with the row.
TFmPropGen_Image_From_Bg::~TFmPropGen_Image_From_Bg() {
    // The painter is reset in the body, while the row is still whole. Its callbacks capture this
    // row, so they cannot reach a row already half destroyed.
    m_painter.reset();
}

void TFmPropGen_Image_From_Bg::SetupRow(const KJson::Json&) {
    ShowPicture();
}

void TFmPropGen_Image_From_Bg::ShowPicture() {
    // An empty value clears the bitmap, which brings back the placeholder field.
    m_picture->setBitmap(
        value().empty() ? nullptr : PictureFile::LoadSharedPicture(services().codec, fullpath(value())));
}

PainterRequest TFmPropGen_Image_From_Bg::MakeRequest(const BackgroundState& background,
                                                     bool reuseCurrentFile) const {
    PainterRequest request;
    request.backgroundFile = background.file;
    // By default the painter writes a file named from the instance key, and saveFile is that name
    // made full.
    request.fileName = PropValueText::PictureFileName(objName());
    request.saveFile = fullpath(request.fileName);
    // The current file is reused only if the value is set and the file exists. Its full path
    // becomes saveFile and is turned back into a project-relative fileName. A value pointing to a
    // deleted file falls back to the key's file name.
    if (reuseCurrentFile && !value().empty() && FileIO::FileExists(fullpath(value()))) {
        request.saveFile = fullpath(value());
        request.fileName = ThemeProject::ShortPath(projectFolder(), request.saveFile);
    }
    return request;
}

void TFmPropGen_Image_From_Bg::btGenerateClick() {
    // Without a background provider, a default BackgroundState is used and checked like any other.
    const BackgroundState background = services().background ? services().background() : BackgroundState{};
    if (!background.isImage) {
        kit::MessageRequest message;
        message.text = lang("Only Support Image Background");
        message.icon = kit::MessageIcon::Information;
        message.owner = ownerWindow();
        services().dialogs.message(message);
        return;
    }
    OpenPainter(MakeRequest(background, reusesPictureFile()));
}

void TFmPropGen_Image_From_Bg::OpenPainter(const PainterRequest& request) {
    // Only one painter is open per row. A second "Generate" just brings the open one to the front.
    if (m_painter) {
        m_painter->bringToFront();
        return;
    }
    // The first callback takes the written file as the new value. The second drops the pointer
    // when the painter closes, so the next "Generate" opens a new one.
    m_painter = services().shell.ShowMaskPainter(
        request, [this](const PainterResult& result) { TakePicture(result.fullPath); },
        [this] { m_painter.reset(); });
    // A null result means the painter window was not made. The user is told and m_painter stays
    // null.
    if (!m_painter) {
        kit::MessageRequest message;
        message.text = lang("The mask painter could not be opened");
        message.icon = kit::MessageIcon::Error;
        message.owner = ownerWindow();
        services().dialogs.message(message);
    }
}

void TFmPropGen_Image_From_Bg::btImportClick() {
    kit::FileRequest request;
    request.filters = kit::FileFilter::parse("Image file|*.jpg;*.png");
    request.initialFolder = projectFolder();
    request.owner = ownerWindow(); // modal to the designer: its window waits for the choice
    const kit::AliveToken alive = token();
    // The file dialog is modal, and the row may be freed before it returns. A cancelled dialog
    // gives no value and changes nothing.
    const std::optional<std::string> chosen = services().dialogs.openFile(request);
    if (!alive.isAlive() || !chosen)
        return;
    // The same rule as a background picked from outside the project.
    const std::optional<ThemeProject::ChosenBackground> copied =
        ThemeProject::ChooseBackgroundFile(projectFolder(), *chosen);
    // A file that could not be copied into the project leaves the value unchanged and reports the
    // chosen path.
    if (!copied) {
        kit::MessageRequest message;
        message.text = lang("Can not copy file") + ":\n" + *chosen;
        message.icon = kit::MessageIcon::Error;
        message.owner = ownerWindow();
        services().dialogs.message(message);
        return;
    }
    TakePicture(copied->file);
}

void TFmPropGen_Image_From_Bg::TakePicture(const std::string& fullPath) {
    // SetValue writes the relative path into "value" and sends it. ShowPicture then reloads the
    // field from that path.
    SetValue(ThemeProject::ShortPath(projectFolder(), fullPath));
    ShowPicture();
}

TFmPropGen_Image_From_Bg_Pos::TFmPropGen_Image_From_Bg_Pos(TFmAssetItem& owner, const PropServices& services)
    : TFmPropGen_Image_From_Bg(owner, services) {
    // 94 + 24 + 4 = 122: the base row plus the position bar and its top margin.
    setHeight(kHeight);
    auto& bar = column().addPlaced<kit::Layout>(
        {.name = "layPosition", .align = Align::Top, .size = {0, kButtonBarHeight}, .margins = {0, 4, 0, 0}});
    // Each pass adds a caption and a box, first for X and then for Y. The caption's first letter
    // picks which pointer keeps the box.
    for (const char* caption : {"X", "Y"}) {
        bar.addPlaced<kit::Label>({.align = Align::Left, .size = {14, 0}, .text = caption});
        auto& box = bar.addPlaced<TkdNumberBox>({.name = std::string("nbPos") + caption,
                                                 .align = Align::Left,
                                                 .size = {kButtonWidth - 14, 0},
                                                 .margins = {0, 0, 4, 0}});
        // The boxes only show "position". The row never writes it.
        box.setReadOnly(true);
        box.setViewOnDemand(true);
        box.setValueType(kit::NumberKind::Float);
        box.setDecimalDigits(1);
        box.setMin(-999999);
        box.setMax(999999);
        (caption[0] == 'X' ? m_posX : m_posY) = &box;
    }
}

void TFmPropGen_Image_From_Bg_Pos::SetupRow(const KJson::Json& descriptor) {
    TFmPropGen_Image_From_Bg::SetupRow(descriptor);
    // A descriptor without "position" shows 0 and 0.
    const auto position = PropValueText::ReadVector2(KJson::getJs(descriptor, "position", "0,0"));
    // Notify::No: showing the position raises no change event.
    m_posX->setValue(position[0], kit::Notify::No);
    m_posY->setValue(position[1], kit::Notify::No);
}

void TFmPropGen_Image_From_Bg_Pos::OpenPainter(const PainterRequest& request) {
    const kit::AliveToken alive = token();
    // The modal painter blocks until it closes, so m_painter is not used. Since reusesPictureFile
    // is false, the request always names the key's file. A cancelled run, or a row freed
    // meanwhile, changes nothing.
    const std::optional<PainterResult> result = services().shell.ShowMaskPainterModal(request);
    if (alive.isAlive() && result)
        TakePicture(result->fullPath);
}

} // namespace Tessary
