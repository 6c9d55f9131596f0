// The image-picker frames of setting pages: a picture chosen from a file, kept as a path
// relative to the current theme's folder, with a preview.
#pragma once

#include "kit/ui/Control.h"

#include <functional>
#include <string>
#include <string_view>

namespace kit {
class Button;
class Dialogs;
class Edit;
class Label;
class Layout;
} // namespace kit

namespace uKdSimpleImage {
class TKdSimpleImage;
}

namespace uKdDataSource {

// The theme-folder conversions the pickers share. Main thread only.
class TFmTempBase : public kit::Control {
public:
    static constexpr float kDesignWidth = 280;
    static constexpr float kDesignHeight = 240;

    TFmTempBase();

    // The current theme's folder (KPath::curRootPath), ending in a delimiter; empty without one.
    std::string RootPath() const;
    // A path relative to the theme folder made absolute, and back.
    std::string FullPath(std::string_view path) const;
    std::string ShortPath(std::string_view path) const;
    virtual void refreshLang() {}
};

// The file to use for a picture picked from outside the theme folder: a copy in the folder, named
// as the file, or, where a different file of that name is already there, under a free name
// ("name(1).png"); a file with the same content there is used as it is. Nothing when the copy
// could not be made.
std::string CopyIntoThemeFolder(std::string_view file, std::string_view rootPath);

class TFmTempImg : public TFmTempBase {
public:
    // dialogs: asks for the file; outlives the frame.
    explicit TFmTempImg(kit::Dialogs& dialogs);

    // The picture as a path relative to the theme folder (as typed when it lies outside).
    const std::string& Src() const { return FSrc; }
    // Shows the path and previews the file when it exists, then OnSrcChanged.
    void SetSrc(std::string_view value);
    std::string FullSrc() const { return FullPath(FSrc); }

    // "select" (or a click on the preview): a picture from a file; one from outside the theme
    // folder is copied in first.
    void sbtImportClick();
    void sbtClearClick() { SetSrc(""); }
    void refreshLang() override;

    std::function<void(TFmTempImg& sender)> OnSrcChanged;

protected:
    // Where the file dialog opens; empty: the system's choice.
    virtual std::string InitialFolder() const { return {}; }

    kit::Layout* lyPath = nullptr; // the path row: owned by the tree, as the controls below
    kit::Control* Rectangle1 = nullptr;
    uKdSimpleImage::TKdSimpleImage* img = nullptr;
    kit::Button* sbtImport = nullptr;
    kit::Edit* edtSrc = nullptr;
    kit::Button* edtSrcClear = nullptr;
    kit::Button* sbtClear = nullptr;

private:
    kit::Dialogs& m_dialogs;
    std::string FSrc;
};

// The picker with the caption "Icon" left of its path; the dialog opens in the theme's "Icons"
// folder when there is one.
class TFmTempImgCap : public TFmTempImg {
public:
    explicit TFmTempImgCap(kit::Dialogs& dialogs);
    void refreshLang() override;

protected:
    std::string InitialFolder() const override;

    kit::Label* lbIcon = nullptr;
};

} // namespace uKdDataSource
