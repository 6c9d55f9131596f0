// The mask painter: the theme's background under a darkening overlay that the user erases over
// the part to keep; Apply writes the kept part as a picture with transparency and reports it.
#pragma once

#include "designer/FrmToolWinBase.h"
#include "designer/MaskPainting.h"
#include "kit/gfx/ImageCodec.h"
#include "kit/time/TimerService.h"
#include "kit/ui/Dialogs.h"

#include <functional>
#include <memory>
#include <string>

namespace Tessary {

class MaskPaintView;

class TfrmGenImgFromBg : public TFrmToolWinBase {
public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;
    static constexpr int kMinPenSize = 1;
    static constexpr int kMaxPenSize = 1000;

    // background: full path of the theme's background picture (none or unreadable: nothing to
    // paint on, and Apply is off). The services outlive the form.
    TfrmGenImgFromBg(kit::FormServices& services, kit::Dialogs& dialogs, const kit::ImageCodec& codec,
                     kit::TimerService& timers, const std::string& background);
    ~TfrmGenImgFromBg() override;

    std::string bmpSaveFilePath; // the picture to write
    std::string fileName;        // the same, relative to the project folder
    int ImgPosX = 0;             // where the last cut-out's kept pixels start (picture pixels)
    int ImgPosY = 0;
    // After each picture written: file name, full path, position Y, position X.
    std::function<void(const std::string&, const std::string&, int, int)> OnGenratedFile;
    bool isIniting = false;

    void refreshLang() override;
    // Before the window shows: an earlier result at bmpSaveFilePath is loaded back.
    void FormShow();

    MaskPainting& painting() { return m_painting; }
    MaskPaintView& view();
    int penSize() const;
    void SetPenSize(int size);
    void setFillMode(bool fill);
    void Undo();
    void Redo();
    // Asks first; on OK everything is covered again.
    void Clear();
    // Writes the cut-out and reports it; false when there is no background or the file could
    // not be written (said to the user).
    bool Apply();
    // Apply, then close.
    void Done();

private:
    struct Impl;
    MaskPainting m_painting;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Tessary
