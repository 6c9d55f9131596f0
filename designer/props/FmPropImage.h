// The picture property rows: a picture cut out of the theme's background by the mask painter
// ("Generate") or imported, stored as its path relative to the project folder.
#pragma once

#include "designer/props/FmOptionItemBase.h"
#include "designer/props/kdNumberBox.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/Image.h"

#include <memory>

namespace Tessary {

// "image_from_bg": the painter opens as a normal window, once per row (brought to the front when
// open), and writes into the row's picture file when it has one, else into key + ".png". The
// value is the file the painter really wrote. The painter is closed when the row goes.
class TFmPropGen_Image_From_Bg : public TFmOptionItemBase {
public:
    static constexpr float kPictureHeight = 64;
    static constexpr float kButtonBarHeight = 24;
    static constexpr float kHeight = kPictureHeight + kButtonBarHeight + 6;

    TFmPropGen_Image_From_Bg(TFmAssetItem& owner, const PropServices& services);
    ~TFmPropGen_Image_From_Bg() override;

    kit::Image& picture() { return *m_picture; }
    void btGenerateClick();
    // A file dialog in the project folder; a file from elsewhere is copied in under its own name,
    // or under a free name when a different file of that name is there.
    void btImportClick();
    bool isPainterOpen() const { return m_painter != nullptr; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;
    // The painter's request: the background and the file to write.
    PainterRequest MakeRequest(const BackgroundState& background, bool reuseCurrentFile) const;
    virtual void OpenPainter(const PainterRequest& request);
    // Whether the painter writes into the row's current picture file when there is one.
    virtual bool reusesPictureFile() const { return true; }
    // The written or imported file (full path) becomes the value, written, sent and shown.
    void TakePicture(const std::string& fullPath);
    kit::Control& column() { return *m_column; }

private:
    void ShowPicture();

    kit::Control* m_column = nullptr;
    kit::Image* m_picture = nullptr;
    std::unique_ptr<MaskPainterWindow> m_painter;
};

// "image_from_bg_pos": the painter runs modally and always writes key + ".png"; the read-only
// boxes X and Y show the descriptor's "position".
class TFmPropGen_Image_From_Bg_Pos : public TFmPropGen_Image_From_Bg {
public:
    static constexpr float kHeight = TFmPropGen_Image_From_Bg::kHeight + kButtonBarHeight + 4;

    TFmPropGen_Image_From_Bg_Pos(TFmAssetItem& owner, const PropServices& services);
    TkdNumberBox& posX() { return *m_posX; }
    TkdNumberBox& posY() { return *m_posY; }

protected:
    void SetupRow(const KJson::Json& descriptor) override;
    void OpenPainter(const PainterRequest& request) override;
    bool reusesPictureFile() const override { return false; }

private:
    TkdNumberBox* m_posX = nullptr;
    TkdNumberBox* m_posY = nullptr;
};

} // namespace Tessary
